// The gates on constant inputs, including the constant levels HIZ and XXX,
// each output watched by a probe. A definite result shows XXX at 7 and the
// level at 10; HIZ arrives at 10 alone; an XXX result shows at 7 only; an
// UNINITIALIZED result queues nothing. The vector And splits six inputs into
// three pairs, placed from output 2 down to output 0.
#include "Schmtc.h"
#include "Signal.h"
#include "Sim.h"
#include "ssiPh1.h"

void simnet() {
    Signal hz(1, HIZ, 1, "hz");
    Signal xx(1, XXX, 1, "xx");
    Signal oAnd(1, "and");
    Signal oOr(1, "or");
    Signal oNand(1, "nand");
    Signal oXor(1, "xor");
    Signal oXnor(1, "xnor");
    Signal oIand(1, "iand");
    Signal oIand2(1, "iand2");
    Signal oCinor(1, "cinor");
    Signal oMlc(1, "mlc");
    Signal v(3, "v");

    And(SD("1a", 0), (One, hz), oAnd);            // HIZ
    Or(SD("1b", 0), (Zero, hz), oOr);             // HIZ
    Nand(SD("1c", 0), (One, hz), oNand);          // XXX
    Xor(SD("2a", 0), (One, One, One), oXor);      // ONE
    Xnor(SD("2b", 0), (One, xx), oXnor);          // XXX
    Iand(SD("2c", 0), One, Zero, oIand);          // ONE
    Iand(SD("3a", 0), One, xx, oIand2);           // UNINITIALIZED
    CiNor(SD("3b", 0), Zero, One, oCinor);        // ONE
    MultiLevelCompare(SD("3c", 0), (hz, hz), oMlc);  // ONE
    // v[2] = One & One, v[1] = One & Zero, v[0] = Zero & Zero
    And(SD("4a", 0), (One, One, One, Zero, Zero, Zero), v);

    Probe(SD("5a", 0), oAnd, "", 0, nullptr);
    Probe(SD("5b", 0), oOr, "", 0, nullptr);
    Probe(SD("5c", 0), oNand, "", 0, nullptr);
    Probe(SD("6a", 0), oXor, "", 0, nullptr);
    Probe(SD("6b", 0), oXnor, "", 0, nullptr);
    Probe(SD("6c", 0), oIand, "", 0, nullptr);
    Probe(SD("7a", 0), oIand2, "", 0, nullptr);
    Probe(SD("7b", 0), oCinor, "", 0, nullptr);
    Probe(SD("7c", 0), oMlc, "", 0, nullptr);
    Probe(SD("8a", 0), v, "", 0, nullptr);
}
