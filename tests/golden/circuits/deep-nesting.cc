// A chain of macro boxes nested 8000 deep, one inverter in the innermost:
// every designation and component holds its own position text, so the texts
// add up to about 190 MB, and a layout or capture that handled each text once
// per level (rather than once) would take minutes. The switch starts at ZERO,
// so the probe at the top level sees the inverter's ONE.
#include "Schmtc.h"
#include "Signal.h"
#include "Sim.h"
#include "ssiPh1.h"

static const int depth = 8000;

static void nest(const SD& sd, const Signal& in, const Signal& out, int level) {
    Module(sd, "M", in, out);
    if (level == 0) {
        Not(SD(sd, "aa", 0), in, out);
        return;
    }
    nest(SD(sd, "aa", 0), in, out, level - 1);
}

void simnet() {
    Signal a(1, "a"), b(1, "b");
    Switch(SD("1a", 0), a, 'a', Zero, "");
    nest(SD("1b", 0), a, b, depth);
    ProbeH(SD("1c", 0), b, "b");
}
