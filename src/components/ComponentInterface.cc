// ComponentInterface -- the calls that components written outside the
// library make, over the circuit arrays, the wire state and the scheduler.

#include "Component.h"

#include "elaboration/CircuitArrays.h"
#include "elaboration/WireState.h"
#include "kernel/Scheduler.h"

using namespace tessarel;

// Reads the wire's present level from the wire state's current signals, using the wire's serial
// number as the index.
SignalValue presentLevel(int wire) { return phaseThree->currentSignals[wire]; }

// Each count and pointer pair comes from the circuit arrays for component cind: the pointer gives
// the wire numbers, and the count says how many of them to read.
int componentDataInputCount(int cind) { return phaseTwo->numberOfDataInputs[cind]; }
const int* componentDataInputs(int cind) { return phaseTwo->dataInputs[cind]; }
int componentControlInputCount(int cind) { return phaseTwo->numberOfControlInputs[cind]; }
const int* componentControlInputs(int cind) { return phaseTwo->controlInputs[cind]; }
int componentOutputCount(int cind) { return phaseTwo->numberOfOutputs[cind]; }
const int* componentOutputs(int cind) { return phaseTwo->outputs[cind]; }
int componentIntegerParameterCount(int cind) { return phaseTwo->numberOfIntegerParameters[cind]; }
const int* componentIntegerParameters(int cind) { return phaseTwo->integerParameters[cind]; }
const char* componentPosition(int cind) { return phaseTwo->rcpos[cind]; }
// Returns a reference, so a component keeps its own state between calls by assigning through it,
// as the basic evaluators do with this same state field.
int& componentState(int cind) { return phaseTwo->state[cind]; }

unsigned long simulationTime() { return phaseFour->time; }
unsigned long eventsAppliedSoFar() { return phaseFour->eventsApplied; }

// Forwards directly to the scheduler's signalTransition, the same call the basic components make
// with delays 7 and 10.
void requestLevel(int wire, SignalValue level, int quickDelay, int lazyDelay) {
    phaseFour->signalTransition(wire, level, quickDelay, lazyDelay);
}
