// Flip-flops and the clock gate in a whole run (stop time 110).
//   gc     Gate on clk, enable One: ZERO at 17 (XXX 13); the pulse that
//          rises at 40 passes: XXX 53, ONE 57; it falls at 69: XXX 82, ZERO 86
//   qHeld  Dff with constant inputs (set ONE): XXX at 13 and no more, since
//          the first evaluation ignores set and reset
//   qD     Dff clocked by gc with D One: XXX 13, ONE 74 (gc rose at 57)
//   q, qp  Jkff clocked by gc with J and K One, reset until 29: XXX 13, then
//          q ZERO / qp ONE at 27; the rise at 57 finds Q ZERO, so the fall
//          at 86 sets: XXX 99, q ONE / qp ZERO at 103
#include "Schmtc.h"
#include "Signal.h"
#include "Sim.h"
#include "ssiPh1.h"

void simnet() {
    Signal clk(1, "clk");
    Signal rst(1, "rst");
    Signal gc(1, "gc");
    Signal qHeld(1, "qHeld");
    Signal qD(1, "qD");
    Signal q(1, "q");
    Signal qp(1, "qp");

    Clock(SD("1a", 0), clk, 20, 21, 60, Zero);  // ZERO 10, ONE 40, ZERO 69, ONE 118
    PowerOn(SD("2a", 0), rst, 20, One);  // ONE 10, XXX 24, ZERO 29
    Gate(SD("1b", 0), (One, clk), gc);
    Dff(SD("2b", 0), (One, Zero, Zero, Zero), qHeld);  // S, D, C, R
    Dff(SD("3b", 0), (Zero, One, gc, Zero), qD);
    Jkff(SD("4b", 0), (Zero, One, gc, One, rst), (q, qp));  // S, J, C, K, R -> Q, QP

    Probe(SD("1c", 0), gc, "", 0, nullptr);
    Probe(SD("2c", 0), qHeld, "", 0, nullptr);
    Probe(SD("3c", 0), qD, "", 0, nullptr);
    Probe(SD("4c", 0), q, "", 0, nullptr);
    Probe(SD("5c", 0), qp, "", 0, nullptr);
}
