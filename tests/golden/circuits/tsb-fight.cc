// A tri-state buffer and a gate on one wire, both with constant inputs: the
// buffer (component 1) drives w to ONE, the Not (component 2) to ZERO. The
// connectivity check names both. In the first pass the buffer asks first
// (XXX at 7, ONE at 10); the Not's requests are measured against the ONE
// already asked for and would land before it, so they are moved just
// behind it: XXX at 11, unreported, and ZERO at 12 with a TIME WARP report.
// The Not asked last, so w settles at ZERO.
#include "Schmtc.h"
#include "Signal.h"
#include "Sim.h"
#include "ssiPh1.h"

void simnet() {
    Signal w(1, "w");
    Probe(SD("1a", 0), w, "", 0, nullptr);  // component 0
    Tsb(SD("2a", 0), One, One, w);          // 1
    Not(SD("2b", 0), One, w);               // 2
}
