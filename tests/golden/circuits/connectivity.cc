// Inputs that nothing drives. Reported: both inputs of gate G1 read the same
// undriven wire u; the true input t of the Iand; u again as data input 3 of the
// Mux; select wire s[1], which no switch drives. Not reported: constants (Zero,
// One, the mask bundle k), and m, whose only driver is the macro box.
#include "Schmtc.h"
#include "Signal.h"
#include "Sim.h"
#include "ssiPh1.h"

void simnet() {
    Signal u(1, "u");      // 2
    Signal t(1, "t");      // 3
    Signal m(1, "m");      // 4
    Signal o1(1, "o1");    // 5
    Signal o2(1, "o2");    // 6
    Signal o3(1, "o3");    // 7
    Signal s(2, "s");      // 8, 9
    Signal o4(1, "o4");    // 10
    Signal k(1, 1u, "k");  // 11
    Signal o5(1, "o5");    // 12

    And((SD("1a", 0), "G1"), (u, u), o1);         // component 0
    Iand(SD("1b", 0), t, m, o2);                  // 1
    Module(SD("2a", 0), "Box", o1, m);            // 2
    Or(SD("1c", 0), (One, Zero, o2), o3);         // 3
    Switch(SD("3a", 0), s[0], 'k', Zero, "");     // 4
    Mux(SD("3b", 0), s, (u, One, o3, Zero), o4);  // 5
    Probe(SD("4a", 0), o4, "", 0, nullptr);       // 6
    Not(SD("4b", 0), k, o5);                      // 7
}
