// A pulser (key p, start level ZERO, pulses of 30 time units) watched by a
// probe. It settles at ZERO by 10. Each press drives ONE (XXX 7 after the
// press, ONE at 10) and asks for ZERO again 30 later (XXX at 30 + 4, ZERO at
// 30 + 9): a pulse of ONE from 10 to 39 after every press, however often
// the key is pressed, unlike a switch.
#include "Schmtc.h"
#include "Signal.h"
#include "Sim.h"
#include "ssiPh1.h"

void simnet() {
    Signal pl(1, "pl");
    Pulser(SD("1a", 0), pl, 'p', 30, Zero);
    Probe(SD("1b", 0), pl, "", 0, nullptr);
}
