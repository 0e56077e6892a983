// tri-state-bus -- four tri-state buffers take turns on one bus wire; a
// bit-addressable register collects what they send, and a register then
// holds the whole word.
//
// The word to send is the constant word (5: bits 0 to 3 are ONE, ZERO, ONE,
// ZERO; change it to send another). A two-bit Counter, driven by a Clock,
// counts 0, 1, 2, 3; a Decoder turns the count into four enable lines, of
// which it raises one, and only while the clock is high. Buffer k passes
// word[k] onto the bus while enable k is ONE and lets the bus float (HIZ)
// otherwise, so the bus carries word[0], word[1], word[2] and word[3] in
// turn, floating in between. Only one buffer at a time may drive the bus: a
// buffer takes it while it floats, and keeps it until it lets go.
//
// When the clock falls, the inverted clock wr rises and the
// BitAddressibleRegister writes the bus into the cell that the count
// addresses, just before the count moves on; after four clock pulses its
// cells hold the whole word. At time 349 a PowerOn strobes the Register,
// which copies the four cells, and at 369 a second PowerOn stops the run.
//
// Run with -X, the probes print one line per change, such as
//
//   Time = 67  Probe for bus at 1f  Value = ONE
//
// After the component and signal counts and two rounds of lines for time 0
// (every probe UNINITIALIZED) come, in time order:
//
//   bus     HIZ at 10, then for each pulse XXX, the bit, HIZ:
//           64 XXX, 67 ONE, 91 HIZ      142 XXX, 145 ZERO, 169 HIZ
//           220 XXX, 223 ONE, 247 HIZ   298 XXX, 301 ZERO, 325 HIZ
//   held    XXX at 362 and the word at 366: held[3] ZERO, held[2] ONE,
//           held[1] ZERO, held[0] ONE
//
// Standard output shows only the key help: no buffer is ever refused the
// bus. In the window, -K 0000000 slows the run down enough to watch it.
//
// Timing: the clock rises at 40 and every 78 after (high 24, XXX 5, low 44,
// XXX 5). An enable line rises 17 after the clock and the bus follows 7
// (XXX) and 10 (the bit) later; it floats again 51 after the rise. wr rises
// 39 after the clock did, while the bus and the count still hold.

#include "Tessarel.h"

void simnet() {
    Signal word(4, 5, "word");  // a constant
    Signal clk(1, "clk");
    Signal clearN(1, "clearN");
    Signal select(2, "select");
    Signal enable(4, "enable");
    Signal bus(1, "bus");
    Signal wr(1, "wr");
    Signal bitOut(1, "bitOut");
    Signal cells(4, "cells");
    Signal load(1, "load");
    Signal held(4, "held");
    Signal finish(1, "finish");

    // SEQUENCING: the count 0..3 moves on at each fall of the clock.
    Clock(SD("1a", 0), clk, 20, 21, 60, Zero);
    PowerOn(SD("2a", 0), clearN, 20, Zero);  // clears the count until 29
    Counter(SD("1b", 0), (clearN, clk), select);
    // The clock is the decoder's enable: while it is low every line is ZERO.
    Decoder(SD("1c", 0), clk, select, enable);

    // THE BUS: four drivers on one wire.
    Tsb(SD("1d", 0), word[0], enable[0], bus);
    Tsb(SD("2d", 0), word[1], enable[1], bus);
    Tsb(SD("3d", 0), word[2], enable[2], bus);
    Tsb(SD("4d", 0), word[3], enable[3], bus);

    // COLLECTING: write cell select from the bus on each rise of wr. Clear
    // and set stay ZERO, writing is always enabled; bitOut reads cell 3.
    Not(SD("2b", 0), clk, wr);
    BitAddressibleRegister(SD("1e", 0), Zero, Zero, One, wr, bus, select, (One, One), bitOut,
                           cells);

    // HOLDING: one load of all four cells, then the end of the run.
    PowerOn(SD("2e", 0), load, 340, Zero);  // rises at 349
    Register(SD("3e", 0), One, load, cells, held);
    PowerOn(SD("4e", 0), finish, 360, Zero);  // rises at 369
    Stop(SD("4f", 0), finish);

    Probe(SD("1f", 0), bus, "", 0, nullptr);
    Probe(SD("2f", 0), held, "", 0, nullptr);
}
