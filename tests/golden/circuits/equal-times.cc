// Two changes of one wire due at the same time. A power-on step with time 6
// queues, in this order: XXX at 7, ZERO at 10 (its start level), then XXX at
// 10 and ONE at 15 (its turn). The queue hands out the two time-10 events in
// the order its merge rules give -- the later XXX first, then ZERO -- so the
// wire is ZERO, not XXX, after time 10.
#include "Schmtc.h"
#include "Signal.h"
#include "Sim.h"
#include "ssiPh1.h"

void simnet() {
    Signal p(1, "p");

    PowerOn(SD("1a", 0), p, 6, Zero);
    Probe(SD("1b", 0), p, "", 0, nullptr);
}
