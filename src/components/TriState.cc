// TriState -- the tri-state buffer: constructor and evaluator. Its request goes
// through the scheduler's owner table, with delays 7 (XXX) and 10 (level).

#include "components/TriState.h"

#include <string>

#include "ssiPh1.h"
#include "capture/Registration.h"
#include "components/ConstructorChecks.h"
#include "components/LevelHelpers.h"
#include "display/IconShapes.h"
#include "elaboration/CircuitArrays.h"
#include "kernel/Scheduler.h"

namespace tessarel {

using std::string;

// =============================================================================
// Evaluators

// Tri-state buffer: it never requests XXX or UNINITIALIZED.
//   control  data                     requested
//   ONE      ONE                      ONE
//   ONE      ZERO                     ZERO
//   ONE      UNINITIALIZED/XXX/HIZ    HIZ
//   other    any                      HIZ

void tsb(int cind) {
    const SignalValue d = dataLevel(cind, 0), c = controlLevel(cind, 0);
    const SignalValue sv = c == ONE && (d == ONE || d == ZERO) ? d : HIZ;
    phaseFour->tsbSignalTransition(cind, phaseTwo->outputs[cind][0], sv, gateDelays.quick,
                                   gateDelays.lazy);
}

}  // namespace tessarel

using namespace tessarel;

// =============================================================================
// Constructors

// Its output may be shared: other buffers drive the same wire.
void Tsb(const SD& sd, const Signal& in, const Signal& control, const Signal& out) {
    if (control.length != 1 || in.length != 1 || out.length != 1)
        lengthError(string("ERROR -- Tsb (Tri-state-buffer) at ") + sd.graphicPosition +
                    " length error: " + " control.length = " + std::to_string(control.length) +
                    lengths("in.length", in.length, "out.length", out.length));
    ComponentRecord r(ComponentKind::Tsb, "Tsb", sd);
    r.evaluate = tsb;
    r.icon = tsbIcon;
    r.outputOverloadable = true;
    r.dataIn = &in;
    r.controlIn = &control;
    r.out = &out;
    registerComponent(r);
}
