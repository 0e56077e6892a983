// An inverter: a switch in (key i), its inverse out, and a probe on out.
#include "Tessarel.h"

void simnet() {
    Signal in(1, "in"), out(1, "out");
    Switch(SD("1a", 0), in, 'i', Zero, "");  // key i toggles it; starts at ZERO
    // Your inverter goes in cell 1b, from in to out.

    Probe(SD("1c", 0), out, "", 0, 0);
}
