// A probe labelled u on s[0] while the bundle u is another wire: a script
// that names u cannot tell which is meant.
#include "Schmtc.h"
#include "Signal.h"
#include "Sim.h"
#include "ssiPh1.h"

void simnet() {
    Signal s(2, "s");
    Signal u(1, "u");

    Switch(SD("1a", 0), s, 'a', Zero, "");
    Switch(SD("2a", 0), u, 'u', Zero, "");
    Probe(SD("1b", 0), s[0], "u", 0, nullptr);
}
