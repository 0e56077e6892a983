// Two tri-state buffers share the wire w; a third drives w2 alone.
//   A (data One) is enabled from 10 to 64 by enA and takes w while it floats:
//     w HIZ 10 (every buffer disabled at time 0), XXX 17, ONE 20.
//   B (data dataB, ZERO until 99) is enabled at 39 while A owns w: refused,
//     with the ZERO line on standard output; w stays ONE.
//   A lets go (enA XXX at 64): w HIZ 74. B's inputs have not changed, so
//     w floats until B's data rises at 99: XXX 106, ONE 109.
//   C is enabled by One with data the constant XXX: w2 floats (HIZ 10), it
//     is never driven to XXX.
// With user flag 0 set to 1 (-u 0 1) a buffer with a two-wire input comes
// first, and the description stops there with exit status 1.
#include "Schmtc.h"
#include "Signal.h"
#include "Sim.h"
#include "ssiPh1.h"

void simnet() {
    Signal enA(1, "enA");
    Signal enB(1, "enB");
    Signal dataB(1, "dataB");
    Signal w(1, "w");
    Signal xx(1, XXX, 1, "xx");
    Signal w2(1, "w2");

    if (userRunTimeFlag[0] == 1)
        Tsb(SD("1d", 0), (One, Zero), One, w2);

    PowerOn(SD("1a", 0), enA, 60, One);  // ONE 10, XXX 64, ZERO 69
    PowerOn(SD("1b", 0), enB, 30, Zero);  // ZERO 10, XXX 34, ONE 39
    PowerOn(SD("1c", 0), dataB, 90, Zero);  // ZERO 10, XXX 94, ONE 99
    Tsb(SD("2a", 0), One, enA, w);
    Tsb(SD("2b", 0), dataB, enB, w);
    Tsb(SD("2c", 0), xx, One, w2);
    Probe(SD("3a", 0), w, "", 0, nullptr);
    Probe(SD("3b", 0), w2, "", 0, nullptr);
}
