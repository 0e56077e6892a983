// A description that declares nothing: only the two constant wires exist, no
// component is placed. Every phase still runs; the run ends as soon as it starts.
#include "Signal.h"
#include "Sim.h"

void simnet() {}
