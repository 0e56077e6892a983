// One Probe over a bundle of two wires: each of its two probes is labelled
// t, so a script's t is the whole bundle s, s[0] its least significant wire.
// Switch gives s[1] the key a and s[0] the key b; both start at ZERO (XXX at
// 7, ZERO at 10). Probes 2 (on s[1]) and 3 (on s[0]) both write "t at 1b".
#include "Schmtc.h"
#include "Signal.h"
#include "Sim.h"
#include "ssiPh1.h"

void simnet() {
    Signal s(2, "s");

    Switch(SD("1a", 0), s, 'a', Zero, "");
    Probe(SD("1b", 0), s, "t", 0, nullptr);
}
