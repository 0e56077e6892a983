// bench-deep-nesting: a chain of macro boxes nested TESSAREL_DEPTH deep
// (default 8000), one inverter in the innermost. Every designation and
// every component keeps its own position text, so the texts add up to about
// 3 x depth^2 characters; everything else the run does must grow no faster
// than they do. Run it headless and time it:
//   TESSAREL_DEPTH=20000 /usr/bin/time -f "%U %S %M" build/bench/bench-deep-nesting -X
#include <cstdlib>

#include "Schmtc.h"
#include "Signal.h"
#include "Sim.h"
#include "ssiPh1.h"

static void nest(const SD& sd, const Signal& in, const Signal& out, int depth) {
    Module(sd, "M", in, out);
    if (depth == 0) {
        Not(SD(sd, "aa", 0), in, out);
        return;
    }
    nest(SD(sd, "aa", 0), in, out, depth - 1);
}

void simnet() {
    const char* depth = std::getenv("TESSAREL_DEPTH");
    Signal a(1, "a"), b(1, "b");
    Switch(SD("1a", 0), a, 'a', Zero, "");
    nest(SD("1b", 0), a, b, depth ? std::atoi(depth) : 8000);
    ProbeH(SD("1c", 0), b, "b");
}
