// A power-on step with time 0: its second request (XXX at 4, ONE at 9) would
// land before its first one settles at 10. The XXX is moved silently to 11;
// the ONE is reported as a TIME WARP and moved to 12.
#include "Schmtc.h"
#include "Signal.h"
#include "Sim.h"
#include "ssiPh1.h"

void simnet() {
    Signal p(1, "p");

    PowerOn(SD("1a", 0), p, 0, Zero);
    Probe(SD("1b", 0), p, "", 0, nullptr);
}
