// A partitioned probe: eight constant wires w (0x5A: wires 1, 3, 4 and 6 are
// ONE) in groups of 3 and then 1, the last size repeating, so a Space
// separates w[7..5] from w[4] and then every wire from the next: eight
// probes and five spaces, all in cell 1a in number order. Without a display
// only the probes report, highest wire first, twice at time 0.
#include "Schmtc.h"
#include "Signal.h"
#include "Sim.h"
#include "ssiPh1.h"

void simnet() {
    Signal w(8, 0x5Au, "w");
    const int sizes[2] = {3, 1};
    Probe(SD("1a", 0), w, "", 2, sizes);
}
