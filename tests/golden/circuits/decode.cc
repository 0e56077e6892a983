// Decoders and encoders on constant inputs, outputs watched by probes:
//   d: enabled, data 3           -> d[3] ONE, the others ZERO (at 17)
//   e: enable ZERO               -> every output ZERO
//   n, v: inputs 1 and 2 ONE     -> the highest wins: n = 2, valid ONE
//   w, wv: an input holds XXX    -> every output XXX (at 13) and no more
#include "Schmtc.h"
#include "Signal.h"
#include "Sim.h"
#include "ssiPh1.h"

void simnet() {
    Signal d(4, "d");
    Signal e(2, "e");
    Signal n(2, "n");
    Signal v(1, "v");
    Signal xx(1, XXX, 1, "xx");
    Signal w(1, "w");
    Signal wv(1, "wv");

    Decoder(SD("1a", 0), One, (One, One), d);
    Decoder(SD("2a", 0), Zero, One, e);
    Encoder(SD("3a", 0), (Zero, One, One, Zero), n, v);
    Encoder(SD("4a", 0), (One, xx), w, wv);

    Probe(SD("1b", 0), d, "", 0, nullptr);
    Probe(SD("2b", 0), e, "", 0, nullptr);
    Probe(SD("3b", 0), n, "", 0, nullptr);
    Probe(SD("3c", 0), v, "", 0, nullptr);
    Probe(SD("4b", 0), w, "", 0, nullptr);
    Probe(SD("4c", 0), wv, "", 0, nullptr);
}
