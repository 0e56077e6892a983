// A hexadecimal display and a seven-segment display without a display
// window: each change of their wires writes one line. A four-wire switch
// starting at ONE drives both; the seven-segment display takes (n, n), so
// its segments a-d and e-g and its point are n's wires over again. Every
// wire goes from UNINITIALIZED through XXX at 7 to ONE at 10: the digit
// reads X, X, then F; the segments UUUUUUUU, XXXXXXXX, then 11111111.
#include "Tessarel.h"

void simnet() {
    Signal n(4, "n");
    Switch(SD("1a", 0), n, 'a', One, "");
    HexDisplay(SD("1b", 0), n, "hex");
    SevenSegment(SD("1c", 0), (n, n), "seven");
}
