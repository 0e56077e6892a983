// timing-counter -- the 4-bit counter of circuits/4-bit-counter.cc with a
// byte probe over its count (the four wires of the count and four constant
// ZERO wires above them), so that a timing diagram has a bus lane: its
// value reads 00, 01, 02 ... 0f between the counter's XXX phases. Run with
// -X it prints the counts as the counter does, and the probe's lines, and
// ends by itself at time 1220.

#include "Schmtc.h"
#include "Signal.h"
#include "Sim.h"
#include "ssiPh1.h"

void simnet() {
    Signal clk(1, "clk");
    Signal clearN(1, "clearN");
    Signal count(4, "count");
    Signal space(8, ' ', "space");
    Signal atFifteen(1, "atFifteen");

    Clock(SD("1a", 0), clk, 20, 21, 60, Zero);
    PowerOn(SD("2a", 0), clearN, 20, Zero);
    Counter(SD("1b", 0), (clearN, clk), count);
    HexOut(SD("1c", 0), (One, clk), count);
    Stderr(SD("2c", 0), (One, clk, space));
    IntOut(SD("3c", 0), (One, clk), count);
    And(SD("3a", 0), (clk, count), atFifteen);
    Stop(SD("3b", 0), atFifteen);

    Probe(SD("4a", 0), clk, "", 0, nullptr);
    ProbeByte(SD("4b", 0), (4 * Zero, count), "count");
}
