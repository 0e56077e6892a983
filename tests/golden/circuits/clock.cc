// A free-running clock (off level ZERO, on for 20, first rise after offset 5,
// period 50), watched by a probe: XXX 7, ZERO 10, XXX 19, ONE 24, XXX 48,
// ZERO 53, XXX 87, ONE 92, ... It never stops by itself; run it with -T.
#include "Schmtc.h"
#include "Signal.h"
#include "Sim.h"
#include "ssiPh1.h"

void simnet() {
    Signal ck(1, "ck");

    Clock(SD("1a", 0), ck, 20, 5, 50, Zero);
    Probe(SD("1b", 0), ck, "", 0, nullptr);
}
