// Registers -- the registers: constructors and evaluators. The stored bits are the
// levels of their own output wires; delays 13 (XXX) and 17 (level).

#include "components/Registers.h"

#include <string>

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

// Controls: write (0), enable (1). A load copies every data level, whatever
// it is; the outputs stay UNINITIALIZED until the first load.
void enabledRegister(int cind) {
    if (!strobed(cind, controlLevel(cind, 0), controlLevel(cind, 1))) return;
    for (int bit = 0; bit < phaseTwo->numberOfOutputs[cind]; bit++)
        drive(cind, bit, dataLevel(cind, bit), largerDelays);
}

// Controls: W write (0), E enable (1), S set (2), C clear (3). Clear is C ONE
// with S ZERO, set is C ZERO with S ONE; anything else is neither.
//   state  condition               next  writes
//   0      -                       1     all cells XXX
//   1      clear                   2     all cells ZERO
//   1      set                     2     all cells ONE
//   1      C, S, W all ZERO        3
//   2      C, S, W all ZERO        3
//   3      clear                   2     all cells ZERO
//   3      set                     2     all cells ONE
//   3      W ONE, E ONE            4     bitIn into the write-addressed cell
//   3      W ONE, E other          4
//   4      W ZERO                  3
//   4      clear                   4     all cells ZERO
//   4      set                     4     all cells ONE
// "All cells" includes the read bit. The read bit is driven on every
// evaluation: with what was just written when that reached the read-addressed
// cell, else with that cell's present level; XXX for an undefined read address.
void bitAddressibleRegister(int cind) {
    enum Writes { none, allCells, oneCell };
    int& state = phaseTwo->state[cind];
    const int n = (phaseTwo->numberOfDataInputs[cind] - 1) / 2;
    const int bitOut = phaseTwo->numberOfOutputs[cind] - 1;
    const SignalValue w = controlLevel(cind, 0), e = controlLevel(cind, 1),
                      s = controlLevel(cind, 2), c = controlLevel(cind, 3);
    const bool clear = c == ONE && s == ZERO, set = c == ZERO && s == ONE;
    const bool allLow = c == ZERO && s == ZERO && w == ZERO;
    const int readBitAddress = integerFromSignals(n, phaseTwo->dataInputs[cind]);
    const int writeBitAddress = integerFromSignals(n, phaseTwo->dataInputs[cind] + n);
    Writes setOutput = none;
    SignalValue q = XXX;
    switch (state) {
    case 0:  // first evaluation
        setOutput = allCells;
        state = 1;
        break;
    case 1:  // every cell XXX
    case 3:  // ready
        if (clear || set) {
            q = clear ? ZERO : ONE;
            setOutput = allCells;
            state = 2;
        } else if (state == 1 && allLow) {
            state = 3;
        } else if (state == 3 && w == ONE) {
            if (e == ONE) {
                q = dataLevel(cind, 2 * n);
                setOutput = oneCell;
            }
            state = 4;
        }
        break;
    case 2:  // after a clear or set
        if (allLow) state = 3;
        break;
    case 4:  // write high
        if (w == ZERO) {
            state = 3;
        } else if (clear || set) {
            q = clear ? ZERO : ONE;
            setOutput = allCells;
        }
        break;
    }
    if (setOutput == allCells)
        for (int j = 0; j <= bitOut; j++) drive(cind, j, q, largerDelays);
    if (setOutput == oneCell && writeBitAddress >= 0) drive(cind, writeBitAddress, q, largerDelays);

    SignalValue read = XXX;
    if (setOutput == allCells ||
        (setOutput == oneCell && writeBitAddress >= 0 && writeBitAddress == readBitAddress))
        read = q;
    else if (readBitAddress >= 0)
        read = outputLevel(cind, readBitAddress);
    drive(cind, bitOut, read, largerDelays);
}

}  // namespace tessarel

using namespace tessarel;

// =============================================================================
// Constructors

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
