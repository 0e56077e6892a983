// majority -- three switches vote through a majority gate, a component
// kind written outside the library (Majority.h, Majority.cc).
//
// Keys: a, b and c toggle the switches (cells 1a, 2a, 3a), which start at
// ZERO. The probe m (2c) shows the vote: ONE while at least two switches
// are ONE, ZERO while at least two are ZERO. While a switch changes it
// passes through XXX, and when the other two disagree that XXX decides
// nothing: m shows XXX too (7 time units later when m was ZERO, 10 when it
// was ONE), and the new vote 10 after the switch settles. When the other
// two agree, m does not move.
//
// This circuit is made of two sources; build them into one program:
//
//   tessarel-build majority.cc Majority.cc -o majority
//
// Run with -X, the probe prints, after the counts, its two lines for
// time 0 (UNINITIALIZED), then XXX at 7 (the gate's inputs were
// UNINITIALIZED in the first pass, which is no majority) and ZERO at 20.
// Press a and b: m becomes ONE. majority.test presses the keys in turn.

#include "Majority.h"
#include "Tessarel.h"

void simnet() {
    Signal a(1, "a"), b(1, "b"), c(1, "c"), m(1, "m");
    Switch(SD("1a", 0), a, 'a', Zero, "");
    Switch(SD("2a", 0), b, 'b', Zero, "");
    Switch(SD("3a", 0), c, 'c', Zero, "");
    Majority(SD("1b-3b", 0), (a, b, c), m);
    Probe(SD("2c", 0), m, "", 0, nullptr);
}
