// Bundles and macro boxes in a value change dump. Two switches drive s
// (s[0] starts at ZERO, s[1] at ONE); a box "Two pairs" holds two boxes
// "Pair", each inverting two wires: n = not s, r = not n. n and r are
// constructed at the top but driven inside the boxes, so the dump declares
// them there; idle is driven by nothing and stays at the top.
#include "Schmtc.h"
#include "Signal.h"
#include "Sim.h"
#include "ssiPh1.h"

static void Pair(const SD& coord, const Signal& in, const Signal& out) {
    Module(coord, "Pair", in, out);
    Not(SD(coord, "aa", 0), in[0], out[0]);
    Not(SD(coord, "ab", 0), in[1], out[1]);
}

static void Pairs(const SD& coord, const Signal& in, const Signal& out, const Signal& back) {
    Module(coord, "Two pairs", in, (out, back));
    Pair(SD(coord, "aa", 0), in, out);
    Pair(SD(coord, "ab", 0), out, back);
}

void simnet() {
    Signal s(2, "s");
    Signal n(2, "n");
    Signal r(2, "r");
    Signal idle(1, "idle");

    Switch(SD("1a", 0), s[0], 'a', Zero, "");
    Switch(SD("2a", 0), s[1], 'b', One, "");
    Pairs(SD("1b-2b", 0), s, n, r);
}
