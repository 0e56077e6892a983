// 4-bit-counter -- a binary counter that prints every count it reaches,
// in hexadecimal and in decimal, and stops itself after 15.
//
// A Clock drives the counter; a PowerOn holds the counter's clear input at
// ZERO for the first moments of the run, so that the count starts from 0.
// On every rise of the clock three output devices print the count: HexOut
// one hexadecimal digit, a Stderr a blank, IntOut the number in decimal and
// a newline. The counter itself counts on the clock's fall, so each rise
// prints the count that the previous fall made. When the count is 15 and the
// clock rises, an And gate tells a Stop component to end the run.
//
// Run with -X, the program prints on standard error, after the component
// and signal counts, the sixteen lines
//
//   0 0
//   1 1
//   ...
//   9 9
//   a 10
//   ...
//   f 15
//
// and ends by itself at time 1220. In the window the clock's pane blinks and
// the run is over in a moment; -K 0000000 slows every step down to 128 ms
// (the Left arrow makes it slower still, the Up arrow gives full speed).
//
// Timing: the clock is ZERO from time 10, ONE from 40, and then rises every
// 78 time units (20 + 4 high, 5 of XXX, 40 + 4 low, 5 of XXX). The clear is
// ZERO from 10 to 29 and ONE afterwards. The counter's outputs settle 17
// time units after each fall, long before the next rise reads them.

#include "Tessarel.h"

void simnet() {
    Signal clk(1, "clk");
    Signal clearN(1, "clearN");  // active ZERO
    Signal count(4, "count");
    Signal space(8, ' ', "space");  // a constant: the character code of a blank
    Signal atFifteen(1, "atFifteen");

    // duration 20, offset 21, period 60, starting at ZERO
    Clock(SD("1a", 0), clk, 20, 21, 60, Zero);
    // ZERO from time 10 until 20 + 9, then ONE for the rest of the run
    PowerOn(SD("2a", 0), clearN, 20, Zero);

    // The counter's input bundle holds the clock at element 0 and the clear
    // at element 1; the comma puts its right-hand operand first.
    Counter(SD("1b", 0), (clearN, clk), count);

    // The printers strobe on clk; their enable (element 1) is tied to One.
    HexOut(SD("1c", 0), (One, clk), count);
    Stderr(SD("2c", 0), (One, clk, space));
    IntOut(SD("3c", 0), (One, clk), count);

    // ONE only while the count is 15 and the clock is high.
    And(SD("3a", 0), (clk, count), atFifteen);
    Stop(SD("3b", 0), atFifteen);
}
