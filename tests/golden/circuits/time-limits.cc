// Times a circuit cannot have, chosen by user flag 0 (-u 0 N).
// Stimuli that would wait a negative time or longer than an int delay holds
// (2147483638, as their changes take 9 more) stop the description at the
// constructor with status 1; each is placed at "2b":
//   1  Clock, duration 2147483647          5  PowerOn, time -100
//   2  Clock, offset -1                    6  PowerOn, time 2147483639
//   3  Clock, duration 0, period 2^31 - 1  7  Pulser, duration -1
//   4  Clock, period 20 below duration 30  8  Clock, period INT_MIN
// The longest waits run to their end:
//   9  PowerOn at 1a, time 2147483638, start level ZERO, watched by a probe
//      at 1b: XXX 7, ZERO 10, XXX 2147483642, ONE 2147483647
// Changes that no time can hold end the run with status 1:
//  10  a pulser (key p, duration 2147483638) at 1a watched by a probe at 1b,
//      for a script that presses p twice at the latest time a script may have
//  11  a component of its own at 1a that asks for ONE with the delay -1
#include <climits>

#include "Component.h"
#include "Schmtc.h"
#include "Signal.h"
#include "Sim.h"
#include "ssiPh1.h"

static void backwards(int cind) { requestLevel(componentOutputs(cind)[0], ONE, -1, 5); }

void simnet() {
    SD at("2b", 0);
    switch (userRunTimeFlag[0]) {
    case 1: Clock(at, Signal(1, "ck"), 2147483647, 0, 2147483647, Zero); break;
    case 2: Clock(at, Signal(1, "ck"), 10, -1, 20, Zero); break;
    case 3: Clock(at, Signal(1, "ck"), 0, 0, 2147483647, Zero); break;
    case 4: Clock(at, Signal(1, "ck"), 30, 0, 20, Zero); break;
    case 5: PowerOn(at, Signal(1, "p"), -100, Zero); break;
    case 6: PowerOn(at, Signal(1, "p"), 2147483639, Zero); break;
    case 7: Pulser(at, Signal(1, "p"), 'p', -1, Zero); break;
    case 8: Clock(at, Signal(1, "ck"), 10, 0, INT_MIN, Zero); break;
    case 9: {
        Signal p(1, "p");
        PowerOn(SD("1a", 0), p, 2147483638, Zero);
        Probe(SD("1b", 0), p, "", 0, nullptr);
        break;
    }
    case 10: {
        Signal p(1, "p");
        Pulser(SD("1a", 0), p, 'p', 2147483638, Zero);
        Probe(SD("1b", 0), p, "", 0, nullptr);
        break;
    }
    case 11: {
        Signal b(1, "b");
        addStandardComponent(backwards, rectIcon, "Back", SD("1a", 0), noWires(), noWires(), b);
        break;
    }
    default: break;
    }
}
