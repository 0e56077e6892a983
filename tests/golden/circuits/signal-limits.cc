// Bundles longer than one bundle may be (16777216 wires), one kind per run,
// chosen by user flag 0 (-u 0 N); each ends the process with exit status 1
// before anything is allocated:
//   1  a length of -1, which the unsigned parameter makes 4294967295
//   2  70000 copies of a 70000-wire bundle: 4900000000 wires, beyond an int
//   3  two bundles of 16000000 wires concatenated (each made by replication,
//      which creates no wires)
#include "Schmtc.h"
#include "Signal.h"
#include "Sim.h"
#include "ssiPh1.h"

void simnet() {
    switch (userRunTimeFlag[0]) {
    case 1: {
        Signal x(static_cast<unsigned int>(-1), "x");
        break;
    }
    case 2: {
        Signal y(70000, "y");
        70000 * y;
        break;
    }
    case 3: {
        Signal q(1, "q");
        Signal big = 16000000 * q;
        (big, big);
        break;
    }
    default: break;
    }
}
