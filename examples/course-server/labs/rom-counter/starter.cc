// A ROM counter: a counter addresses a ROM of the digits of pi, shown on a
// hexadecimal display.
#include "Tessarel.h"

void simnet() {
    Signal clk(1, "clk"), clr(1, "clr");
    Signal count(4, "count"), digit(4, "digit");

    Clock(SD("1a", 0), clk, 20, 21, 60, Zero);  // falls at 69, then every 78
    PowerOn(SD("2a", 0), clr, 20, Zero);        // clear until 29
    // The counter (1b), the ROM (1c) reading "pi-digits.hex", the display (1d)
    // and a probe on digit (2d) go here.
}
