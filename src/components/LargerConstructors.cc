// LargerConstructors -- constructors of the larger components. A length error here is
// counted as a fatal diagnostic and the component is registered anyway, so
// that one run reports every error of a description.

#include <iostream>
#include <string>

#include "capture/CapturePhase.h"
#include "capture/Registration.h"
#include "components/LargerEvaluators.h"
#include "display/IconShapes.h"
#include "ssiPh1.h"

using std::cerr;
using std::endl;

// Reports one error of the description as head, " at ", the position of
// sd and tail, and counts it.
static void countDiagnostic(const std::string& head, const SD& sd, const std::string& tail) {
    cerr << head << " at " << sd.graphicPosition << tail << endl;
    phaseOne->fatalDiagnosticCount++;
}

// The kind followed by the designation's own label, empty when it has none.
static std::string labelled(const char* kind, const SD& sd) {
    return std::string(kind) + " " + (sd.decal ? sd.decal : "");
}

// Reports one length error of the kind at sd and counts it.
static void countLengthError(const char* kind, const SD& sd, const std::string& lengths) {
    countDiagnostic("I/O length error--" + labelled(kind, sd), sd, lengths);
}

// 2^bits as a wire count; widths no bundle can reach give a count no bundle matches.
static long long powerOfTwo(int bits) { return bits < 40 ? 1LL << bits : -1; }

static std::string lengthText(const char* name, int length) {
    return std::string(" ") + name + " = " + std::to_string(length);
}

void Mux(const SD& sd, const Signals& controlIn, const Signals& dataIn, const Signals& out) {
    if (dataIn.length != out.length * powerOfTwo(controlIn.length))
        countLengthError("Mux", sd,
                         lengthText("dataIn.length", dataIn.length) +
                             lengthText("controlIn.length", controlIn.length) +
                             lengthText("out.length", out.length));
    registerComponent(ComponentKind::Mux, mux, rectIcon, "Mux", sd, dataIn, controlIn, out);
}

void Decoder(const SD& sd, const Signals& controlIn, const Signals& dataIn, const Signals& out) {
    if (out.length != powerOfTwo(dataIn.length) || controlIn.length != 1)
        countLengthError("Decoder", sd,
                         lengthText("dataIn.length", dataIn.length) +
                             lengthText("controlIn.length", controlIn.length) +
                             lengthText("out.length", out.length));
    registerComponent(ComponentKind::Decoder, decoder, rectIcon, "Decoder", sd, dataIn, controlIn,
                      out);
}

// The valid flag follows the number's wires: (valid, out) puts out first.
void Encoder(const SD& sd, const Signals& dataIn, const Signals& out, const Signal& valid) {
    if (dataIn.length != powerOfTwo(out.length) || valid.length != 1)
        countLengthError("Encoder", sd,
                         lengthText("dataIn.length", dataIn.length) +
                             lengthText("out.length", out.length) +
                             lengthText("valid.length", valid.length));
    registerComponent(ComponentKind::Encoder, encoder, rectIcon, "Encoder", sd, dataIn, noWires(),
                      (valid, out));
}

// =============================================================================
// Arithmetic, counting, flip-flops, registers and output devices

// The kinds with a fixed number of wires name themselves as Kind() and
// state the length they want.
static void countCallLengthError(const char* kind, const SD& sd, const std::string& tail) {
    countDiagnostic(std::string("I/O length error--") + kind + "()", sd, tail);
}

static std::string shouldBe(const std::string& wanted) { return " should be " + wanted + "."; }

static void checkLength(const char* kind, const SD& sd, const char* name, int length, int wanted) {
    if (length != wanted)
        countCallLengthError(kind, sd, lengthText(name, length) + shouldBe(std::to_string(wanted)));
}

// The flip-flops and the clock gate: one input and one output bundle.
static void checkLengths(const char* kind, const SD& sd, const Signal& in, const Signal& out,
                         int inWanted, int outWanted) {
    if (in.length != inWanted || out.length != outWanted)
        countCallLengthError(
            kind, sd,
            lengthText("in.length", in.length) + lengthText("out.length", out.length) +
                shouldBe(std::to_string(inWanted) + " & " + std::to_string(outWanted)));
}

// The width travels as the one integer parameter: A is the first half of
// dataIn, B the second.
void Adder(const SD& sd, const Signals& dataIn, const Signals& out) {
    if (dataIn.length != 2 * out.length)
        countLengthError("Adder", sd,
                         lengthText("dataIn.length", dataIn.length) +
                             lengthText("out.length", out.length));
    const int bitWidth = out.length;
    ComponentRecord r(ComponentKind::Adder, "Adder", sd);
    r.evaluate = adder;
    r.icon = rectIcon;
    r.dataIn = &dataIn;
    r.out = &out;
    r.numberOfIntegerParameters = 1;
    r.integerParameters = &bitWidth;
    registerComponent(r);
}

// Every output bit reads the input bit of the same position.
void Increment(const SD& sd, const Signal& in, const Signal& out) {
    if (in.length < out.length)
        countCallLengthError("Increment", sd,
                             lengthText("in.length", in.length) +
                                 lengthText("out.length", out.length));
    registerComponent(ComponentKind::Increment, increment, rectIcon, "Increment", sd, in, noWires(),
                      out);
}

// in: the clock, then the clear; the count has any width.
void Counter(const SD& sd, const Signal& in, const Signal& out) {
    checkLength("Counter", sd, "in.length", in.length, 2);
    registerComponent(ComponentKind::Counter, counter, rectIcon, "Counter", sd, in, noWires(), out);
}

void Dff(const SD& sd, const Signal& in, const Signal& out) {
    checkLengths("Dff", sd, in, out, 4, 1);
    registerComponent(ComponentKind::Dff, dff, rectIcon, "Dff", sd, in, noWires(), out);
}

void Jkff(const SD& sd, const Signal& in, const Signal& out) {
    checkLengths("Jkff", sd, in, out, 5, 2);
    registerComponent(ComponentKind::Jkff, jkff, rectIcon, "Jkff", sd, in, noWires(), out);
}

void Gate(const SD& sd, const Signal& in, const Signal& out) {
    checkLengths("Gate", sd, in, out, 2, 1);
    registerComponent(ComponentKind::Gate, gate, rectIcon, "Gate", sd, in, noWires(), out);
}

// Controls: (enable, write) puts the write strobe first.
void Register(const SD& sd, const Signal& enable, const Signal& write, const Signals& dataIn,
              const Signals& out) {
    if (dataIn.length != out.length || write.length != 1 || enable.length != 1)
        countDiagnostic(
            "I/O lengths mismatch for " + labelled("Register", sd), sd,
            lengthText("dataIn.length", dataIn.length) + lengthText("write.length", write.length) +
                lengthText("enable.length", enable.length) + lengthText("out.length", out.length));
    registerComponent(ComponentKind::Register, enabledRegister, rectIcon, "Register", sd, dataIn,
                      (enable, write), out);
}

// Data: read address, write address, bit in; controls: write, enable, set,
// clear; outputs: the 2^n cells, then the read bit. The two checks are
// independent and may both count.
void BitAddressibleRegister(const SD& sd, const Signal& clear, const Signal& set,
                            const Signal& enable, const Signal& write, const Signals& bitIn,
                            const Signals& writeAddress, const Signals& readAddress,
                            const Signals& bitOut, const Signals& registerOut) {
    const std::string head = "Signal length error for " + labelled("AddressibleRegister", sd);
    if (clear.length != 1 || set.length != 1 || enable.length != 1 || write.length != 1 ||
        bitIn.length != 1 || bitOut.length != 1)
        countDiagnostic(head, sd,
                        " clear, set, enable, write, bitIn or bitOut more than a single bit.");
    if (readAddress.length != writeAddress.length ||
        powerOfTwo(readAddress.length) != registerOut.length)
        countDiagnostic(head, sd, " Read/Write Address or Output lengths do not agree.");
    registerComponent(ComponentKind::BitAddressibleRegister, bitAddressibleRegister, rectIcon,
                      "BitAddrReg", sd, (bitIn, writeAddress, readAddress),
                      (clear, set, enable, write), (bitOut, registerOut));
}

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
