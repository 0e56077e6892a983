// Multiplexers on constant inputs (select number = select wires read with
// element 0 lowest), each output watched by a probe:
//   m1: 4-to-1, select 1, picks ONE               -> XXX 13, ONE 17
//   m2: two wires wide, select 1, picks data 2, 3 -> m2[0] ZERO, m2[1] ONE at 17
//   m3: one select wire is HIZ                    -> XXX 13 and no more
//   m4: selects a HIZ data wire, passed on as is  -> HIZ 17
#include "Schmtc.h"
#include "Signal.h"
#include "Sim.h"
#include "ssiPh1.h"

void simnet() {
    Signal hz(1, HIZ, 1, "hz");
    Signal m1(1, "m1");
    Signal m2(2, "m2");
    Signal m3(1, "m3");
    Signal m4(1, "m4");

    Mux(SD("1a", 0), (Zero, One), (Zero, Zero, One, Zero), m1);
    Mux(SD("2a", 0), One, (One, Zero, Zero, One), m2);
    Mux(SD("3a", 0), (hz, One), (Zero, One, One, One), m3);
    Mux(SD("4a", 0), Zero, (One, hz), m4);

    Probe(SD("1b", 0), m1, "", 0, nullptr);
    Probe(SD("2b", 0), m2, "", 0, nullptr);
    Probe(SD("3b", 0), m3, "", 0, nullptr);
    Probe(SD("4b", 0), m4, "", 0, nullptr);
}
