// Ben's inverter -- wrong: an And gate of one input passes its input on
// unchanged, so out follows in instead of inverting it.
#include "Schmtc.h"
#include "Signal.h"
#include "Sim.h"
#include "addStCmp.h"
#include "ssiPh1.h"

void simnet() {
    Signal in(1, "in"), out(1, "out");
    Switch(SD("1a", 0), in, 'i', Zero, "");
    And(SD("1b", 0), in, out);
    Probe(SD("1c", 0), out, "", 0, 0);
}
