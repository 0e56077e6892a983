// Byte probes. ProbeByte (cell 1b, bars from top to bottom) watches eight
// wires: two switches, keys a and b starting at ZERO, on wires 7 and 6,
// then the constants ONE, ZERO, HIZ, UNINITIALIZED, XXX and ONE. Without a
// label it is named after its bundle. ProbeByteH "k" (cell 2b, bars from
// left to right) watches the constant 0x1D. Without a display a byte probe
// writes one line per change, its levels as 0, 1, X, Z and U, wire 7 first:
// UU10ZUX1 at the first drawing and in the pass at time 0, XX10ZUX1 at 7
// and 0010ZUX1 at 10; "k" shows 00011101 twice at time 0 and never changes.
// User flag 0 (-u 0 N) picks a length error instead:
//   1  ProbeByte over three wires   -> exit 1
//   2  ProbeByteH over nine wires   -> exit 1
#include "Schmtc.h"
#include "Signal.h"
#include "Sim.h"
#include "ssiPh1.h"

void simnet() {
    Signal s(2, "s");
    Signal z(1, HIZ, 1, "z");
    Signal u(1, UNINITIALIZED, 1, "u");
    Signal x(1, XXX, 1, "x");
    Signal k(8, 0x1Du, "k");

    Switch(SD("1a", 0), s, 'a', Zero, "");
    switch (userRunTimeFlag[0]) {
    case 1: ProbeByte(SD("1b", 0), (s, One), ""); break;
    case 2: ProbeByteH(SD("2b", 0), (k, One), "k"); break;
    default:
        ProbeByte(SD("1b", 0), (s, One, Zero, z, u, x, One), "");
        ProbeByteH(SD("2b", 0), k, "k");
        break;
    }
}
