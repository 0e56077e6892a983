// A right inverter whose output bundle is named y, not out as the
// assignment asks.
#include "Schmtc.h"
#include "Signal.h"
#include "Sim.h"
#include "addStCmp.h"
#include "ssiPh1.h"

void simnet() {
    Signal in(1, "in"), y(1, "y");
    Switch(SD("1a", 0), in, 'i', Zero, "");
    Not(SD("1b", 0), in, y);
    Probe(SD("1c", 0), y, "", 0, 0);
}
