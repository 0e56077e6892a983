// Component -- what a component kind written outside the library may use.
// A component kind is a constructor, called by descriptions, that checks its
// bundles and registers one component with addStandardComponent
// (addStCmp.h), and an evaluator, called with the component's number (cind)
// in the pass after any wire it reads has changed. The evaluator reads the
// present levels below and changes wires only by requesting levels.
#ifndef TESSAREL_COMPONENT_H
#define TESSAREL_COMPONENT_H

#include "Signal.h"
#include "addStCmp.h"

// PRESENT LEVELS. Only while the simulation runs.
SignalValue presentLevel(int wire);

// THE COMPONENT'S OWN RECORD, as its constructor registered it: the wires'
// serial numbers in bundle order (null when there are none), its integer
// parameters, its position text, and one int of state that is 0 at every
// start and restart of the run. Only once the circuit is elaborated.
int componentDataInputCount(int cind);
const int* componentDataInputs(int cind);
int componentControlInputCount(int cind);
const int* componentControlInputs(int cind);
int componentOutputCount(int cind);
const int* componentOutputs(int cind);
int componentIntegerParameterCount(int cind);
const int* componentIntegerParameters(int cind);
const char* componentPosition(int cind);
int& componentState(int cind);

// TIME. The present simulated time, and the number of events so far that
// changed a wire's level (over the whole run, restarts included).
unsigned long simulationTime();
unsigned long eventsAppliedSoFar();

// LEVEL REQUESTS. Asks for `level` on `wire`: a change between two definite
// levels shows XXX from now + quickDelay and the level from now + lazyDelay
// (the library's basic components use 7 and 10, the larger ones 13 and 17).
// Requests are taken against the level last requested for the wire, so
// asking again for the same level queues nothing.
void requestLevel(int wire, SignalValue level, int quickDelay, int lazyDelay);

// ICONS that a component may register with: a plain box (drawn with its
// label), a circle, and none at all (an empty cell).
extern const int rectIcon[];
extern const int circleIcon[];
extern const int spaceIcon[];

#endif
