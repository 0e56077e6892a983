// Tessarel -- the one header a circuit description includes: wire bundles
// and levels (Signal.h), designations (Schmtc.h), every component
// constructor (ssiPh1.h), registration for macros' own kinds (addStCmp.h)
// and the run-time flags (Sim.h). A description defines
//     void simnet() { ... }     (or int simnet())
// and the library's main runs it. A component kind of one's own also
// includes Component.h.
#ifndef TESSAREL_TESSAREL_H
#define TESSAREL_TESSAREL_H

#include "Signal.h"
#include "Schmtc.h"
#include "ssiPh1.h"
#include "addStCmp.h"
#include "Sim.h"

#endif
