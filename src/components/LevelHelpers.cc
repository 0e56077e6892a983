// LevelHelpers -- level helpers that evaluators use.

#include "components/LevelHelpers.h"

#include "elaboration/WireState.h"

namespace tessarel {

// clang-format off
//   sv             complement
//   ZERO           ONE
//   ONE            ZERO
//   UNINITIALIZED  XXX
//   XXX            UNINITIALIZED
//   HIZ (or other) HIZ
// clang-format on
SignalValue complement(SignalValue sv) {
    switch (sv) {
    case ZERO: return ONE;
    case ONE: return ZERO;
    case UNINITIALIZED: return XXX;
    case XXX: return UNINITIALIZED;
    case HIZ: return HIZ;
    }
    return HIZ;
}

int integerFromSignals(int numberOfBits, int* inputs) {
    int value = 0;
    for (int i = 0; i < numberOfBits; i++) {
        switch (phaseThree->currentSignals[inputs[i]]) {
        case ONE: value |= 1 << i; break;
        case ZERO: break;
        default: return -1;
        }
    }
    return value;
}

// Two-bit codes of the packed form, indexed by level. HIZ has no code of its
// own; it is packed as XXX, the nearest "not a definite level".
static const unsigned int packCode[5] = {
    1,  // ZERO
    0,  // UNINITIALIZED
    3,  // XXX
    3,  // HIZ
    2,  // ONE
};
static const SignalValue unpackLevel[4] = {UNINITIALIZED, ZERO, ONE, XXX};

void packSignals(int numberOfSignals, int* inputs, unsigned int* packed32BitFileWordStart) {
    const int words = (numberOfSignals - 1) / 16 + 1;
    for (int w = 0; w < words; w++) packed32BitFileWordStart[w] = 0;
    for (int i = 0; i < numberOfSignals; i++) {
        SignalValue sv = phaseThree->currentSignals[inputs[i]];
        unsigned int code = (sv >= ZERO && sv <= ONE) ? packCode[sv] : 3;
        packed32BitFileWordStart[i / 16] |= code << (2 * (i % 16));
    }
}

void unpackSignals(int numberOfSignals, unsigned int* packed32BitFileWordStart,
                   SignalValue* sigVals) {
    for (int i = 0; i < numberOfSignals; i++)
        sigVals[i] = unpackLevel[(packed32BitFileWordStart[i / 16] >> (2 * (i % 16))) & 3u];
}

// The write strobe of the register and the output devices, C the strobe
// and E the enable:
//   state  condition          next  action
//   0      -                  1     go on as state 1
//   1      E ZERO or ONE      2     none in this evaluation
//   2      C ONE, E ONE       4     act (returns true)
//   2      C ONE, E other     3
//   3, 4   C ZERO             2
// So the device acts once per rise of C seen while armed, with E taken at
// that moment; E must have been defined once before any rise counts.
bool strobed(int cind, SignalValue c, SignalValue e) {
    int& state = phaseTwo->state[cind];
    switch (state) {
    case 0:  // first evaluation
        state = 1;
        [[fallthrough]];
    case 1:  // waiting for a defined enable
        if (definite(e)) state = 2;
        return false;
    case 2:  // armed
        if (c == ONE && e == ONE) {
            state = 4;
            return true;
        }
        if (c == ONE) state = 3;
        return false;
    case 3:  // strobe high, nothing done
    case 4:  // strobe high, done
        if (c == ZERO) state = 2;
        return false;
    }
    return false;
}

}  // namespace tessarel
