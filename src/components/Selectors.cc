// Selectors -- the selectors: constructors and evaluators; delays 13 (XXX) and 17
// (level).

#include "components/Selectors.h"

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

// Output j follows data element k*w + j of the selected group k; an
// undefined select wire gives XXX on every output.
void mux(int cind) {
    const int width = phaseTwo->numberOfOutputs[cind];
    const int portAddress =
        integerFromSignals(phaseTwo->numberOfControlInputs[cind], phaseTwo->controlInputs[cind]);
    for (int j = 0; j < width; j++)
        drive(cind, j,
              portAddress < 0 ? XXX : level(phaseTwo->dataInputs[cind][portAddress * width + j]),
              largerDelays);
}

// enable ZERO           -> every output ZERO
// enable ONE, data k    -> output k ONE, the others ZERO
// anything else         -> every output XXX
void decoder(int cind) {
    const SignalValue enable = level(phaseTwo->controlInputs[cind][0]);
    int inputValue = -1;
    if (enable == ONE)
        inputValue =
            integerFromSignals(phaseTwo->numberOfDataInputs[cind], phaseTwo->dataInputs[cind]);
    for (int j = 0; j < phaseTwo->numberOfOutputs[cind]; j++) {
        SignalValue sv = XXX;
        if (enable == ZERO)
            sv = ZERO;
        else if (enable == ONE && inputValue >= 0)
            sv = j == inputValue ? ONE : ZERO;
        drive(cind, j, sv, largerDelays);
    }
}

// The highest-numbered ONE input wins. Any undefined input: every output
// XXX; no ONE at all: every output ZERO, valid included.
void encoder(int cind) {
    const int n = phaseTwo->numberOfDataInputs[cind];
    const int outs = phaseTwo->numberOfOutputs[cind];  // the number's wires, then valid
    bool inputValid = true, found = false;
    int foundPosition = 0;
    for (int i = n - 1; i >= 0; i--) {
        SignalValue sv = level(phaseTwo->dataInputs[cind][i]);
        if (sv == ONE) {
            if (inputValid && !found) {
                found = true;
                foundPosition = i;
            }
        } else if (sv != ZERO) {
            inputValid = false;
        }
    }
    if (!inputValid || !found) {
        for (int j = 0; j < outs; j++) drive(cind, j, inputValid ? ZERO : XXX, largerDelays);
        return;
    }
    drive(cind, outs - 1, ONE, largerDelays);
    for (int j = 0; j < outs - 1; j++)
        drive(cind, j, (foundPosition >> j) & 1 ? ONE : ZERO, largerDelays);
}

}  // namespace tessarel

using namespace tessarel;

// =============================================================================
// Constructors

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
