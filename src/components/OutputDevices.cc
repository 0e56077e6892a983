// OutputDevices -- the output devices: constructors and evaluators. They print on
// standard error once per rise of the strobe while enabled, and drive no wires.

#include "components/OutputDevices.h"

#include <iostream>

#include "ssiPh1.h"
#include "capture/Registration.h"
#include "components/ConstructorChecks.h"
#include "components/LevelHelpers.h"
#include "display/IconShapes.h"
#include "elaboration/CircuitArrays.h"

namespace tessarel {

// =============================================================================
// Evaluators

// Printed in place of a number that holds a wire neither ZERO nor ONE.
static void printUndefined(const char* kind, int cind) {
    std::cerr << std::endl
              << "ERROR -- " << kind << " component trying to output uninitialized bits "
              << std::endl
              << " or bits in transition."
              << " state = " << phaseTwo->state[cind] << std::endl;
}

// Codes 0-31 as ^ and the letter 64 higher, 32-127 as themselves.
static void printCharacter(int code) {
    if (code < 32)
        std::cerr << '^' << static_cast<char>(code + 64);
    else
        std::cerr << static_cast<char>(code);
}

// Inputs: the code (elements 0-7), C (8), E (9). The code prints as
//   10          a newline
//   0-127       printCharacter: 7 -> ^G, 27 -> ^[, 72 -> H
//   128-255     | and the code - 128 as printCharacter prints it (138 -> |^J)
//   undefined   the error text
void _stderr(int cind) {
    if (!strobed(cind, dataLevel(cind, 8), dataLevel(cind, 9))) return;
    const int code = integerFromSignals(8, phaseTwo->dataInputs[cind]);
    if (code < 0) {
        printUndefined("Stderr", cind);
    } else if (code == 10) {
        std::cerr << std::endl;
    } else if (code < 128) {
        printCharacter(code);
    } else {
        std::cerr << '|';
        printCharacter(code - 128);
    }
}

// Controls: C (0), E (1). The number in decimal and a newline.
void intOut(int cind) {
    if (!strobed(cind, controlLevel(cind, 0), controlLevel(cind, 1))) return;
    const int v =
        integerFromSignals(phaseTwo->numberOfDataInputs[cind], phaseTwo->dataInputs[cind]);
    if (v < 0)
        printUndefined("IntOut", cind);
    else
        std::cerr << v << std::endl;
}

// One hexadecimal digit from up to four wires, or the error text.
static void printHexDigit(int cind, int bits, int* wires) {
    const int v = integerFromSignals(bits, wires);
    if (v < 0)
        printUndefined("HexOut", cind);
    else
        std::cerr << std::hex << v << std::dec;
}

// Controls: C (0), E (1). Digits from the most significant: the top w mod 4
// wires first when w is not a multiple of four, then each group of four
// down to wires 0-3. An undefined group prints the error text in its place
// and the rest still print. No newline: successive prints run on.
void hexOut(int cind) {
    if (!strobed(cind, controlLevel(cind, 0), controlLevel(cind, 1))) return;
    const int w = phaseTwo->numberOfDataInputs[cind];
    int* data = phaseTwo->dataInputs[cind];
    const int r = w % 4;
    if (r > 0) printHexDigit(cind, r, data + w - r);
    for (int low = w - r - 4; low >= 0; low -= 4) printHexDigit(cind, 4, data + low);
}

}  // namespace tessarel

using namespace tessarel;

// =============================================================================
// Constructors

// in: the character code (elements 0-7), the strobe, the enable.
void Stderr(const SD& sd, const Signals& in) {
    checkLength("Stderr", sd, "in.length", in.length, 10);
    registerComponent(ComponentKind::Stderr, _stderr, rectIcon, "Stderr", sd, in, noWires(),
                      noWires());
}

// The number is read in one piece, which holds at most 31 wires.
void IntOut(const SD& sd, const Signals& control, const Signals& data) {
    checkLength("IntOut", sd, "control.length", control.length, 2);
    if (data.length > 31)
        countCallLengthError("IntOut", sd,
                             lengthText("data.length", data.length) + shouldBe("31 or less"));
    registerComponent(ComponentKind::IntOut, intOut, rectIcon, "IntOut", sd, data, control,
                      noWires());
}

// Any width: the digits are read four wires at a time.
void HexOut(const SD& sd, const Signals& control, const Signals& data) {
    checkLength("HexOut", sd, "control.length", control.length, 2);
    registerComponent(ComponentKind::HexOut, hexOut, rectIcon, "HexOut", sd, data, control,
                      noWires());
}
