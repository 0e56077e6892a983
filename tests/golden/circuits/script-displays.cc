// A seven-segment display labelled digit fed by eight switches (seg, seg[0]
// segment a, seg[7] the point) and a hexadecimal display labelled hex fed by
// four (n, n[0] least significant), for scripts that check displays by
// their labels. Switch gives the highest wire the first key: seg[7] is a
// down to seg[0] h, n[3] is i down to n[0] l. Every wire starts at ZERO
// (XXX at 7, ZERO at 10).
#include "Tessarel.h"

void simnet() {
    Signal seg(8, "seg"), n(4, "n");
    Switch(SD("1a", 0), seg, 'a', Zero, "");
    Switch(SD("2a", 0), n, 'i', Zero, "");
    SevenSegment(SD("1b", 0), seg, "digit");
    HexDisplay(SD("2b", 0), n, "hex");
}
