// WireState -- run-time wire arrays, the connectivity report and the activation lists.

#include "elaboration/WireState.h"

#include <cassert>
#include <iostream>
#include <vector>

#include "elaboration/CircuitArrays.h"

namespace tessarel {

using std::cerr;
using std::endl;

// The wires begin at their start levels, so anything drawn before the run
// initialises them reads defined values.
PhaseThree::PhaseThree() {
    const int ns = phaseTwo->numberOfSignals;
    const int nc = phaseTwo->numberOfComponents;
    const size_t wires = static_cast<size_t>(ns);
    currentSignals.allocate(wires);
    lengthOfActivationList.allocate(wires);
    activationList.allocate(wires);
    scheduledSignals.allocate(wires);
    scheduledTimes.allocate(wires);
    whenScheduled.allocate(wires);
    activation.allocate(nc);
    for (int s = 0; s < ns; s++) {
        SignalValue start = phaseTwo->startLevel(s);
        currentSignals[s] = scheduledSignals[s] = start;
    }
}

// =============================================================================
// Connectivity

// A wire is driven when it is constant or any component has it as an output.
// Then the wires whose outputs fight.
void PhaseThree::checkConnectivity() {
    const PhaseTwo& p2 = *phaseTwo;
    // Drive count per wire, started at the wire's constness: an overloadable
    // output adds one, any other output makes it at least one.
    int* driven = new int[p2.numberOfSignals];
    for (int s = 0; s < p2.numberOfSignals; s++) driven[s] = p2.constSignals[s];
    for (int c = 0; c < p2.numberOfComponents; c++)
        for (int k = 0; k < p2.numberOfOutputs[c]; k++) {
            int w = p2.outputs[c][k];
            if (p2.outputOverloadable[c])
                driven[w]++;
            else if (driven[w] == 0)
                driven[w] = 1;
        }

    int inputUnconnectedWarnings = 0;
    for (int c = 0; c < p2.numberOfComponents; c++) {
        for (int p = 0; p < p2.numberOfDataInputs[c]; p++) {
            int w = p2.dataInputs[c][p];
            if (w > 1 && !driven[w] && !p2.constSignals[w]) {
                cerr << "Warning -- signal[" << w << "] " << p2.signalNames[w]
                     << " has no driver, cmp = " << c << " " << p2.decal[c] << " at " << p2.rcpos[c]
                     << " has unconnected DATA input, position = " << p << endl;
                inputUnconnectedWarnings++;
            }
        }
        for (int p = 0; p < p2.numberOfControlInputs[c]; p++) {
            int w = p2.controlInputs[c][p];
            if (w > 1 && !driven[w]) {
                cerr << "Warning -- signal[" << w << "] has no driver, cmp = " << c << " "
                     << p2.decal[c] << " at " << p2.rcpos[c]
                     << " has unconnected CONTROL input, position = " << p << endl;
                inputUnconnectedWarnings++;
            }
        }
    }
    if (inputUnconnectedWarnings > 0)
        cerr << "There are " << inputUnconnectedWarnings << " inputUnconnectedWarnings" << endl;
    delete[] driven;
    warnOfShortCircuits();
}

// Two outputs on one wire fight: whenever both ask for a level, the wire
// takes whichever request came last, a mistake the run would otherwise hide.
// Only tri-state buffers (overloadable outputs with an evaluator) may share
// a wire, with each other: a wire is reported when it has two outputs that
// may not share it, or one of them and a buffer, which fights it whenever
// the buffer is enabled. A macro box's outputs are the wires of its insides
// and drive nothing of their own, so it is left out. Only warns: the run
// goes on as before.
void PhaseThree::warnOfShortCircuits() {
    const PhaseTwo& p2 = *phaseTwo;
    const size_t ns = static_cast<size_t>(p2.numberOfSignals);
    std::vector<std::vector<int>> drivers(ns);  // every output on a wire, in component order
    std::vector<int> exclusive(ns, 0);          // how many of them may not share it
    for (int c = 0; c < p2.numberOfComponents; c++) {
        const bool shares = p2.outputOverloadable[c];
        if (shares && !p2.logicEvaluate[c]) continue;  // a macro box
        for (int k = 0; k < p2.numberOfOutputs[c]; k++) {
            const size_t w = static_cast<size_t>(p2.outputs[c][k]);
            drivers[w].push_back(c);
            if (!shares) exclusive[w]++;
        }
    }
    for (size_t w = 0; w < ns; w++) {
        const std::vector<int>& d = drivers[w];
        if (exclusive[w] == 0 || d.size() < 2) continue;
        cerr << "Warning -- wire " << p2.signalNames[w] << " is driven by " << d.size()
             << " outputs: ";
        for (size_t k = 0; k < d.size(); k++)
            cerr << (k ? ", " : "") << p2.kindName(d[k]) << " at " << p2.rcpos[d[k]];
        cerr << endl;
    }
}

// =============================================================================
// Activation lists

// Calls visit(wire) for every wire whose change activates component c: its
// data and control inputs and, when it is self-activating, its outputs. A
// wire may be visited more than once.
template <typename Visit> static void forEachActivatingWire(int c, Visit visit) {
    const PhaseTwo& p2 = *phaseTwo;
    for (int k = 0; k < p2.numberOfDataInputs[c]; k++) visit(p2.dataInputs[c][k]);
    for (int k = 0; k < p2.numberOfControlInputs[c]; k++) visit(p2.controlInputs[c][k]);
    if (p2.selfActivating[c])
        for (int k = 0; k < p2.numberOfOutputs[c]; k++) visit(p2.outputs[c][k]);
}

// One walk over the components in increasing number per pass: each wire's
// list comes out in increasing order, and a component met again for the
// same wire is recognised by the wire's last entry.
void PhaseThree::formActivationLists() {
    const int ns = phaseTwo->numberOfSignals;
    const int nc = phaseTwo->numberOfComponents;
    int* lastCounted = new int[ns];
    for (int s = 0; s < ns; s++) lastCounted[s] = -1;

    // 1. COUNTING PASS
    for (int s = 0; s < ns; s++) lengthOfActivationList[s] = 0;
    for (int c = 0; c < nc; c++)
        forEachActivatingWire(c, [&](int w) {
            if (lastCounted[w] != c) {
                lastCounted[w] = c;
                lengthOfActivationList[w]++;
            }
        });

    // 2. ALLOCATION: every list in one block, in serial number order
    int* stored = new int[ns]();
    long total = 0;
    for (int s = 0; s < ns; s++) total += lengthOfActivationList[s];
    activationBlock.allocate(static_cast<size_t>(total));
    int* free = activationBlock;
    for (int s = 0; s < ns; s++) {
        activationList[s] = lengthOfActivationList[s] > 0 ? free : nullptr;
        free += lengthOfActivationList[s];
    }

    // 3. FILLING PASS
    for (int c = 0; c < nc; c++)
        forEachActivatingWire(c, [&](int w) {
            if (stored[w] == 0 || activationList[w][stored[w] - 1] != c)
                activationList[w][stored[w]++] = c;
        });

    // 4. BOTH PASSES APPLY THE SAME RULE
    for (int s = 0; s < ns; s++)
        assert(stored[s] == lengthOfActivationList[s] &&
               "the filling pass stores as many readers as the counting pass counted");
    delete[] stored;
    delete[] lastCounted;

    // 5. THE SAME LISTS AS WORDS OF THE ACTIVATION SET, which the event pass marks
    activation.setReaders(activationList, lengthOfActivationList, ns);
}

}  // namespace tessarel
