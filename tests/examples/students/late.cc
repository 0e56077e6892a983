// An inverter of its own whose evaluator asks for its output level 3 time
// units before the input changed: the simulator stops the run at the first
// such request.
#include "Component.h"
#include "Tessarel.h"

static void hasty(int cind) {
    const SignalValue in = presentLevel(componentDataInputs(cind)[0]);
    const SignalValue out = in == ONE ? ZERO : in == ZERO ? ONE : XXX;
    requestLevel(componentOutputs(cind)[0], out, -3, -3);
}

void simnet() {
    Signal in(1, "in"), out(1, "out");
    Switch(SD("1a", 0), in, 'i', Zero, "");
    addStandardComponent(hasty, noSecondaryEvaluator, rectIcon, nullptr, nullptr, nullptr, 0, 0,
                         "Hasty", SD("1b", 0), in, noWires(), out, 0, nullptr, 0, nullptr, 0, 0,
                         0);
    Probe(SD("1c", 0), out, "", 0, 0);
}
