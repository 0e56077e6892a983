// Probe labels and placement. Without a label a probe is named after its wire
// (k[2], k[1], k[0], placed highest first; Zero); with one it carries the label
// (top). ProbeH over q places q[0] in sub-cell 1z and q[1] in 1y, at the level
// of its own designation. Constant wires show their level from the very first
// drawing; the two switched wires start UNINITIALIZED and settle at ONE by 10.
#include "Schmtc.h"
#include "Signal.h"
#include "Sim.h"
#include "ssiPh1.h"

void simnet() {
    Signal k(3, 5u, "k");  // ONE, ZERO, ONE from index 0
    Signal q(2, "q");

    Switch(SD("1a", 0), q, 'a', One, "");
    Probe(SD("1b", 0), k, "", 0, nullptr);
    ProbeH(SD("2b", 0), q, "q");
    Probe(SD("3b", 0), Zero, "", 0, nullptr);
    Probe(SD("3c", 0), q[1], "top", 0, nullptr);
}
