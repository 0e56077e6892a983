// inverter -- the answer that inverter.test is written against: a switch,
// an inverter and a probe.
//
// Key i toggles the switch in (cell 1a), which starts at ZERO. The probe
// out (1c) shows its inverse: ONE from time 20, then the opposite of in
// 10 time units after each change of in. Check a test script against a
// circuit you know is right before you grade a class with it:
//
//   ./inverter -X --test=inverter.test

#include "Tessarel.h"

void simnet() {
    Signal in(1, "in"), out(1, "out");
    Switch(SD("1a", 0), in, 'i', Zero, "");  // key i toggles it; starts at ZERO
    Not(SD("1b", 0), in, out);
    Probe(SD("1c", 0), out, "", 0, 0);
}
