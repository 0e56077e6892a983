// Selectors with wrong bundle lengths. Each is reported and counted, the
// description runs to its end (a sound Not sits between them), and the run
// stops after the capture with the count of fatal diagnostics: exit 1, no
// component or signal counts, no connectivity check, no window.
#include "Schmtc.h"
#include "Signal.h"
#include "Sim.h"
#include "ssiPh1.h"

void simnet() {
    Signal s(1, "s");
    Signal d(3, "d");
    Signal o(1, "o");
    Signal p(1, "p");
    Signal s2(2, "s2");
    Signal d4(4, "d4");
    Signal o2(2, "o2");
    Signal en(1, "en");
    Signal dd(2, "dd");
    Signal od(3, "od");
    Signal ed(4, "ed");
    Signal eo(2, "eo");
    Signal ev(2, "ev");

    Mux(SD("1a", 0), s, d, o);  // 3 data wires for one select wire
    Not(SD("1b", 0), o, p);
    Mux((SD(SD("2a", 0), "ab", 0), "Sel"), s2, d4, o2);  // 2 x 2^2 = 8 wanted
    Decoder(SD("3a", 0), en, dd, od);                    // 2 data wires want 4 outputs
    Encoder(SD("4a", 0), ed, eo, ev);                    // the valid flag is one wire
}
