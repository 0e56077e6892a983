// A register file of four 4-bit registers: a RAM written on the rise of a
// push button while write enable is ONE, read at once at any address.
//
// Keys: a and b choose the register (b is address bit 0), c to f the data
// (f is bit 0), w the write enable, k the write pulse. The hexadecimal
// display shows the register addressed: XXX until one was written there,
// and through every change of address, until the word read out settles.
#include "Tessarel.h"

void simnet() {
    Signal address(2, "address"), data(4, "data"), we(1, "we"), pulse(1, "pulse");
    Signal word(4, "word");

    Switch(SD("1a", 0), address, 'a', Zero, "address");
    Switch(SD("2a", 0), data, 'c', Zero, "data");
    Switch(SD("3a", 0), we, 'w', Zero, "we");
    Pulser(SD("4a", 0), pulse, 'k', 30, Zero);
    Ram(SD("2b", 0), address, data, we, pulse, word, "regs");
    HexDisplay(SD("1c", 0), word, "word");
    Probe(SD("2c", 0), word, "", 0, nullptr);
}
