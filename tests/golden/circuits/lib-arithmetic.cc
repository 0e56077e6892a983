// Adders and incrementers on constant inputs, each output watched by a
// probe. Every output is UNINITIALIZED at first, so each shows XXX at 13
// and, when its level is defined, that level at 17.
//   sum2 = 3 + 1 on two wires: ZERO ZERO, the carry is lost
//   sum3 = A (ONE, XXX, ZERO) + B (ONE, ONE, ZERO), element 0 first:
//          ZERO, XXX, ONE; B and the carry in decide bit 1's carry
//   inc4 = 7 + 1 on four wires: ZERO ZERO ZERO ONE
//   inc2 = three inputs (XXX, ZERO, ONE) onto two outputs: XXX, then ONE
//          because the carry is taken to go on past the XXX; input 2 unused
#include "Schmtc.h"
#include "Signal.h"
#include "Sim.h"
#include "ssiPh1.h"

void simnet() {
    Signal xx(1, XXX, 1, "xx");
    Signal sum2(2, "sum2");
    Signal sum3(3, "sum3");
    Signal inc4(4, "inc4");
    Signal inc2(2, "inc2");

    Adder(SD("1a", 0), ((Zero, One), (One, One)), sum2);
    Adder(SD("2a", 0), ((Zero, One, One), (Zero, xx, One)), sum3);
    Increment(SD("3a", 0), (Zero, One, One, One), inc4);
    Increment(SD("4a", 0), (One, Zero, xx), inc2);

    Probe(SD("1b", 0), sum2, "", 0, nullptr);
    Probe(SD("2b", 0), sum3, "", 0, nullptr);
    Probe(SD("3b", 0), inc4, "", 0, nullptr);
    Probe(SD("4b", 0), inc2, "", 0, nullptr);
}
