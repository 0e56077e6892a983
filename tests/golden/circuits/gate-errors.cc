// Connections that a gate, stimulus or probe cannot take, one per run, chosen
// by user flag 0 (-u 0 N). Each is placed at "2b.aa" after one sound gate; the
// process must stop at the faulty placement with exit status 1.
//   1  And without output         6  Not, two inputs onto one output
//   2  And, 5 inputs onto 2       7  Nand without output
//   3  And rows of 3, 2 and 3     8  MultiLevelCompare with one input
//   4  Or without output          9  Iand without output
//   5  Or row: 1 and 4 onto 3    10  Switch without output
//                                11  Clock without a start level
//                                12  Stop without input
//                                13  partitioned Probe without its size list
#include "Schmtc.h"
#include "Signal.h"
#include "Sim.h"
#include "ssiPh1.h"

void simnet() {
    Signal x(1, "x");
    Signal y(1, "y");
    Signal v2(2, "v2");
    Signal v3(3, "v3");
    Signal w3(3, "w3");
    Signal v4(4, "v4");
    Signal v5(5, "v5");
    Signal none(0, "none");
    SD outer("2b", 0);
    SD at(outer, "aa", 0);

    And(SD("1a", 0), (x, y), v2[0]);  // sound: registers and reports nothing

    switch (userRunTimeFlag[0]) {
    case 1: And(at, (x, y), none); break;
    case 2: And(at, v5, v2); break;
    case 3: And(at, v3, v2, w3); break;
    case 4: Or(at, (x, y), none); break;
    case 5: Or(at, x, v4, v3); break;
    case 6: Not(at, v2, x); break;
    case 7: Nand(at, (x, y), none); break;
    case 8: MultiLevelCompare(at, x, y); break;
    case 9: Iand(at, x, v2, none); break;
    case 10: Switch(at, none, 'k', Zero, ""); break;
    case 11: Clock(at, x, 10, 0, 20, none); break;
    case 12: Stop(at, none); break;
    case 13: Probe(at, v3, "", 1, nullptr); break;
    default: break;
    }
}
