// A Stop on the clock of clock.cc: the XXX on its input at 7 and 19 does
// nothing; the first ONE, at 24, ends the run after that pass.
#include "Schmtc.h"
#include "Signal.h"
#include "Sim.h"
#include "ssiPh1.h"

void simnet() {
    Signal ck(1, "ck");

    Clock(SD("1a", 0), ck, 20, 5, 50, Zero);
    Stop(SD("1b", 0), ck);
    Probe(SD("1c", 0), ck, "", 0, nullptr);
}
