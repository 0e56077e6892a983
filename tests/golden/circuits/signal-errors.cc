// Misuse of wire bundles, one kind per run, chosen by user flag 0 (-u 0 N):
//   1  subscript past the end of a bundle            -> exit 1
//   2  negative subscript of a bundle with no name   -> exit 1
//   3  a range (-) whose right side is two wires     -> exit 1
//   4  negative replication count                    -> exit 1
//   5  slices with bad ranges: reported, the description goes on; a
//      nameless bundle's wire is recorded as "Annon".
//   6  assignment between bundles: reported, the description goes on, and
//      the run ends after it with the fatal-diagnostic line -> exit 1
#include "Schmtc.h"
#include "Signal.h"
#include "Sim.h"
#include "ssiPh1.h"

void simnet() {
    switch (userRunTimeFlag[0]) {
    case 1: {
        Signal q(4, "q");
        q[4];
        break;
    }
    case 2: {
        Signal n(2, nullptr);
        n[-1];
        break;
    }
    case 3: {
        Signal q(4, "q");
        q[3] - (q[1], q[0]);
        break;
    }
    case 4: {
        Signal q(4, "q");
        -2 * q;
        break;
    }
    case 5: {
        Signal a(1, "a");
        Signal b(1, "b");
        Signal q(4, "q");
        Signal n(1, nullptr);
        Probe(SD("1a", 0), a, "", 0, nullptr);
        // Both slices are out of range: reported, empty, so no probe is placed.
        Probe(SD("1b", 0), q.sub(4, 0), "", 0, nullptr);
        Probe(SD("1c", 0), q.sub(-1, 2), "", 0, nullptr);
        Probe(SD("2a", 0), n, "", 0, nullptr);
        break;
    }
    case 6: {
        Signal a(1, "a");
        Signal b(1, "b");
// The assignment is the mistake this case shows; its compile-time warning
// is wanted by descriptions, not here.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
        a = b;  // reported; a keeps its own wire and name
#pragma GCC diagnostic pop
        Probe(SD("1a", 0), a, "", 0, nullptr);
        break;
    }
    default:
        break;
    }
}
