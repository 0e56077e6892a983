// Arithmetic -- the adder, the incrementer and the counter: constructors and
// evaluators; delays 13 (XXX) and 17 (level).

#include "components/Arithmetic.h"

#include <iostream>

#include "ssiPh1.h"
#include "capture/Registration.h"
#include "components/ConstructorChecks.h"
#include "components/LevelHelpers.h"
#include "display/IconShapes.h"
#include "elaboration/CircuitArrays.h"
#include "kernel/Scheduler.h"

namespace tessarel {

// =============================================================================
// Evaluators

// One bit of the ripple, a and b from the two numbers, c the carry in:
//   a, b, c all ZERO or ONE    -> sum ONE for an odd number of ONEs, else ZERO
//   any of them undefined      -> sum XXX
//   two or three of them ONE   -> carry ONE
//   two or three of them ZERO  -> carry ZERO
//   otherwise                  -> carry XXX
// Two defined inputs that agree decide the carry whatever the third holds.
// The carry out of the top bit is dropped.
void adder(int cind) {
    const int bitWidth = phaseTwo->integerParameters[cind][0];
    SignalValue cin = ZERO;
    for (int bit = 0; bit < bitWidth; bit++) {
        const SignalValue in[3] = {dataLevel(cind, bit), dataLevel(cind, bitWidth + bit), cin};
        int ones = 0, zeros = 0;
        for (SignalValue sv : in) {
            ones += sv == ONE;
            zeros += sv == ZERO;
        }
        drive(cind, bit, ones + zeros == 3 ? (ones % 2 ? ONE : ZERO) : XXX, largerDelays);
        cin = ones >= 2 ? ONE : zeros >= 2 ? ZERO : XXX;
    }
}

// Bit by bit from bit 0, while a carry comes in:
//   ONE        -> ZERO, the carry goes on
//   ZERO       -> ONE, the carry ends
//   undefined  -> XXX, the carry is taken to go on
// Once the carry has ended, every bit passes as it is, whatever its level.
void increment(int cind) {
    bool carry = true;
    for (int bit = 0; bit < phaseTwo->numberOfOutputs[cind]; bit++) {
        const SignalValue in = dataLevel(cind, bit);
        SignalValue out = in;
        if (carry) {
            out = in == ONE ? ZERO : in == ZERO ? ONE : XXX;
            carry = in != ZERO;
        }
        drive(cind, bit, out, largerDelays);
    }
}

// Adds one to the count read back from the outputs. An output still in
// transition spoils the count: the counter then waits for a clear.
static void countUp(int cind) {
    int& state = phaseTwo->state[cind];
    for (int bit = 0; bit < phaseTwo->numberOfOutputs[cind]; bit++) {
        const SignalValue sv = outputLevel(cind, bit);
        if (!definite(sv)) {
            std::cerr << "Counter clocked when the count is in transition" << std::endl;
            state = 0;
            return;
        }
        drive(cind, bit, sv == ZERO ? ONE : ZERO, largerDelays);
        if (sv == ZERO) break;
    }
    state = 2;
}

// Input 0 is the clock, input 1 the clear (active ZERO):
//   state  condition                 next  action
//   0      clear ZERO                1     clear the count
//   1      clear ONE                 2
//   2      clear ZERO                1     clear the count
//   2      clock ONE                 3
//   3      clear ZERO                1     clear the count
//   3      clock ZERO                2     count up (0 if the count is in transition)
// Anything else changes nothing. Only state 1 needs clear exactly ONE.
void counter(int cind) {
    int& state = phaseTwo->state[cind];
    const SignalValue clockLevel = dataLevel(cind, 0), clearLevel = dataLevel(cind, 1);
    bool needsClearing = false;
    switch (state) {
    case 0:  // after a start, a restart or a spoilt count
        if (clearLevel == ZERO) {
            state = 1;
            needsClearing = true;
        }
        break;
    case 1:  // cleared
        if (clearLevel == ONE) state = 2;
        break;
    case 2:  // armed
        if (clearLevel == ZERO) {
            state = 1;
            needsClearing = true;
        } else if (clockLevel == ONE) {
            state = 3;
        }
        break;
    case 3:  // clock high: its fall counts
        if (clearLevel == ZERO) {
            state = 1;
            needsClearing = true;
        } else if (clockLevel == ZERO) {
            countUp(cind);
        }
        break;
    }
    if (needsClearing)
        for (int bit = 0; bit < phaseTwo->numberOfOutputs[cind]; bit++)
            drive(cind, bit, ZERO, largerDelays);
}

}  // namespace tessarel

using namespace tessarel;

// =============================================================================
// Constructors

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
