// Two buffers with constant inputs drive w from time 0: A to ONE, B to ZERO.
// A asks first, while w is still UNINITIALIZED: it drives the wire to a
// level, so it becomes the owner. B then finds w scheduled ONE and owned by
// A: its request is refused with a line on standard output, and w settles
// at A's ONE.
#include "Schmtc.h"
#include "Signal.h"
#include "Sim.h"
#include "ssiPh1.h"

void simnet() {
    Signal w(1, "w");
    Probe(SD("1a", 0), w, "", 0, nullptr);  // component 0: neither buffer
    Tsb(SD("2a", 0), One, One, w);  // A
    Tsb(SD("2b", 0), Zero, One, w);  // B
}
