// A bundle of three switches and a clock that runs for ever, for scripts
// that check and set bundles. Switch gives the highest wire the first key:
// d[2] is c, d[1] is d, d[0] is e; all start at ZERO (XXX at 7, ZERO at 10).
#include "Schmtc.h"
#include "Signal.h"
#include "Sim.h"
#include "ssiPh1.h"

void simnet() {
    Signal d(3, "d");
    Signal clk(1, "clk");

    Switch(SD("1a", 0), d, 'c', Zero, "");
    Clock(SD("2a", 0), clk, 10, 0, 20, Zero);
}
