// The stimuli that need no key, watched by probes. The switch (start level One)
// settles at ONE by time 10, the pulser (start level Zero, never pressed) at
// ZERO; the power-on step holds ZERO from 10 and turns to ONE at 59 (XXX from 54).
#include "Schmtc.h"
#include "Signal.h"
#include "Sim.h"
#include "ssiPh1.h"

void simnet() {
    Signal sw(1, "sw");
    Signal pl(1, "pl");
    Signal pw(1, "pw");

    Switch(SD("1a", 0), sw, 's', One, "lamp");
    Pulser(SD("2a", 0), pl, 'p', 30, Zero);
    PowerOn(SD("3a", 0), pw, 50, Zero);
    Probe(SD("1b", 0), sw, "", 0, nullptr);
    Probe(SD("2b", 0), pl, "", 0, nullptr);
    Probe(SD("3b", 0), pw, "", 0, nullptr);
}
