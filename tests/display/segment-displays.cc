// A hexadecimal display and a seven-segment display whose segments show
// every colour a segment has: lit (ONE), dark (ZERO) and unsure (XXX).
//
// Keys a, b, c: the three-wire switch n (c is n[0]); x: a switch that starts
// at XXX and stays there (the other level of XXX is XXX).
//
// The hexadecimal display reads the nibble (x, n): at rest 0 or 8, so
// segments a-f are lit, g is XXX and the point dark. After the key c it is
// 1 or 9: b and c lit, e dark, a, d, f and g XXX.
//
// The seven-segment display's segments are wires of their own: a is n[0]
// (dark, lit after c), b One, c Zero, d the switch x (XXX), e, f and g
// Zero, the point One.
#include "Tessarel.h"

void simnet() {
    Signal n(3, "n"), x(1, "x");
    Signal unknown(1, XXX, 1, "unknown");

    Switch(SD("1a", 0), n, 'a', Zero, "n");
    Switch(SD("2a", 0), x, 'x', unknown, "x");
    HexDisplay(SD("1b", 0), (x, n), "hex");
    //                       point g     f     e     d  c     b    a
    SevenSegment(SD("2b", 0), (One, Zero, Zero, Zero, x, Zero, One, n[0]), "seven");
}
