// Output devices on constant data, all strobed once by a PowerOn that
// rises at 29; they print in component order:
//   Stderr 72, 7, 200, 129, 10     H^G|H|^A and a newline
//   IntOut 11 on four wires        11 and a newline
//   HexOut 47 on six wires         2f (no newline), then a Stderr newline
//   HexOut 0xc? on eight wires, an XXX in the low group: c, then the error text
//   IntOut with a HIZ wire         the error text
//   Stderr with enable ZERO        nothing
#include "Schmtc.h"
#include "Signal.h"
#include "Sim.h"
#include "ssiPh1.h"

void simnet() {
    Signal strobe(1, "strobe");
    Signal H(8, 72, "H");
    Signal bell(8, 7, "bell");
    Signal c200(8, 200, "c200");
    Signal c129(8, 129, "c129");
    Signal nl(8, 10, "nl");
    Signal eleven(4, 11, "eleven");
    Signal fortySeven(6, 47, "fortySeven");
    Signal c(4, 0xc, "c");
    Signal xx(1, XXX, 1, "xx");
    Signal hz(1, HIZ, 1, "hz");

    PowerOn(SD("1a", 0), strobe, 20, Zero);  // ZERO 10, XXX 24, ONE 29
    Stderr(SD("1b", 0), (One, strobe, H));
    Stderr(SD("2b", 0), (One, strobe, bell));
    Stderr(SD("3b", 0), (One, strobe, c200));
    Stderr(SD("4b", 0), (One, strobe, c129));
    Stderr(SD("5b", 0), (One, strobe, nl));
    IntOut(SD("1c", 0), (One, strobe), eleven);
    HexOut(SD("2c", 0), (One, strobe), fortySeven);
    Stderr(SD("3c", 0), (One, strobe, nl));
    HexOut(SD("4c", 0), (One, strobe), (c, Zero, xx, One, Zero));
    IntOut(SD("5c", 0), (One, strobe), (hz, One));
    Stderr(SD("6c", 0), (Zero, strobe, H));
}
