// Two probes on one switched wire: "outer" at the top level, "inner" inside a
// macro box, one level deeper. At the starting display level only the outer
// probe is shown, so only it reports.
#include "Schmtc.h"
#include "Signal.h"
#include "Sim.h"
#include "ssiPh1.h"

static void Watch(const SD& coord, const Signal& in) {
    Module(coord, "Watch", in, Signal(0, "UnNamed"));
    Probe(SD(coord, "aa", 0), in, "inner", 0, nullptr);
}

void simnet() {
    Signal s(1, "s");

    Switch(SD("1a", 0), s, 's', Zero, "");
    Watch(SD("1b", 0), s);
    Probe(SD("1c", 0), s, "outer", 0, nullptr);
}
