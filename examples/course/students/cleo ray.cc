// Cleo Ray's inverter -- does not compile: the Not gate drives Out, a
// bundle that was never declared (the bundle is out). The space in the file
// name is on purpose: the grader must cope with it.
#include "Schmtc.h"
#include "Signal.h"
#include "Sim.h"
#include "addStCmp.h"
#include "ssiPh1.h"

void simnet() {
    Signal in(1, "in"), out(1, "out");
    Switch(SD("1a", 0), in, 'i', Zero, "");
    Not(SD("1b", 0), in, Out);
    Probe(SD("1c", 0), out, "", 0, 0);
}
