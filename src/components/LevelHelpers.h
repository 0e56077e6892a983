// LevelHelpers -- level helpers for evaluators: complement, wires as a number,
// and a packed two-bits-per-wire form of a group of present levels.
#ifndef TESSAREL_COMPONENTS_LEVEL_HELPERS_H
#define TESSAREL_COMPONENTS_LEVEL_HELPERS_H

#include "Signal.h"
#include "elaboration/CircuitArrays.h"
#include "elaboration/WireState.h"
#include "kernel/Scheduler.h"

namespace tessarel {

// The present level of a wire, and of a component's data input k, control
// input k and output j, as evaluators read them.
inline SignalValue level(int wire) { return phaseThree->currentSignals[wire]; }
inline SignalValue dataLevel(int cind, int k) { return level(phaseTwo->dataInputs[cind][k]); }
inline SignalValue controlLevel(int cind, int k) { return level(phaseTwo->controlInputs[cind][k]); }
inline SignalValue outputLevel(int cind, int j) { return level(phaseTwo->outputs[cind][j]); }

// DELAYS. A request reaches XXX after the quick delay and the requested
// level after the lazy one: gates, stimuli and tri-state buffers take 7 and
// 10, the larger kinds (selectors, arithmetic, flip-flops, registers,
// memories) 13 and 17.
struct Delays {
    int quick, lazy;
};
constexpr Delays gateDelays{7, 10};
constexpr Delays largerDelays{13, 17};

// Requests sv on output j of component cind, after `delays`.
inline void drive(int cind, int j, SignalValue sv, Delays delays) {
    phaseFour->signalTransition(phaseTwo->outputs[cind][j], sv, delays.quick, delays.lazy);
}

// ZERO or ONE.
inline bool definite(SignalValue sv) { return sv == ZERO || sv == ONE; }

// ZERO <-> ONE, UNINITIALIZED <-> XXX, HIZ (and anything else) -> HIZ.
SignalValue complement(SignalValue sv);
// The number formed by the present levels of inputs[0..numberOfBits-1], wire i
// of weight 2^i; -1 as soon as one wire is neither ZERO nor ONE. At most 31 bits.
int integerFromSignals(int numberOfBits, int* inputs);
// Packs the present levels, 16 wires to a word, two bits each:
// UNINITIALIZED 0, ZERO 1, ONE 2, XXX 3. HIZ has no code of its own and is
// packed as XXX, so it reads back as XXX.
void packSignals(int numberOfSignals, int* inputs, unsigned int* packed32BitFileWordStart);
void unpackSignals(int numberOfSignals, unsigned int* packed32BitFileWordStart,
                   SignalValue* sigVals);

// The write strobe of the registers and the output devices, c the strobe's
// level and e the enable's, kept in state[cind]: true once per rise of the
// strobe seen while enabled. See LevelHelpers.cc.
bool strobed(int cind, SignalValue c, SignalValue e);

}  // namespace tessarel

#endif
