// A 4-bit counter addresses a ROM whose word drives a hexadecimal display:
// the display steps through the first sixteen hexadecimal digits of pi,
// read from pi-digits.hex (Intel HEX, run the program in this folder).
//
// No keys: a power-on clears the counter, a clock makes it count on each
// fall. Watch the ROM's data (the probes and the display) each time the
// address changes: the counter's wires go through XXX, so the word read out
// does too, and settles 17 after the address has settled.
#include "Tessarel.h"

void simnet() {
    Signal clk(1, "clk"), clr(1, "clr");
    Signal count(4, "count"), digit(4, "digit");

    Clock(SD("1a", 0), clk, 20, 21, 60, Zero);  // falls at 69, then every 78
    PowerOn(SD("2a", 0), clr, 20, Zero);        // clear until 29
    Counter(SD("1b", 0), (clr, clk), count);
    Rom(SD("1c", 0), count, digit, "pi-digits.hex", "pi");
    HexDisplay(SD("1d", 0), digit, "shown");
    Probe(SD("2d", 0), digit, "", 0, nullptr);
}
