// CircuitArrays -- the conversion of the capture lists into arrays.

#include "elaboration/CircuitArrays.h"

#include <cassert>
#include <cstring>

#include "capture/CapturePhase.h"

namespace tessarel {

PhaseTwo::PhaseTwo()
    : numberOfSignals(0), numberOfComponents(0), numberOfSwitches(0), maxGraphicDisplayLevel(1) {}

void PhaseTwo::listsToArrays() {
    // 1. COUNTS
    numberOfComponents = phaseOne->componentList.numberOfComponents;
    numberOfSignals = phaseOne->signalList.numberOfSignals;
    numberOfSwitches = phaseOne->switchList.numberOfSwitches;
    const int n = numberOfComponents;

    // 2. ALLOCATION
    kind.allocate(n);
    logicEvaluate.allocate(n);
    drawDynamic.allocate(n);
    xEventTriggered.allocate(n);
    iconArrays.allocate(n);
    state.allocate(n);
    tile.allocate(n);
    outputOverloadable.allocate(n);
    selfActivating.allocate(n);
    graphicLevel.allocate(n);
    rcpos.allocate(n);
    decal.allocate(n);
    numberOfDataInputs.allocate(n);
    dataInputs.allocate(n);
    numberOfControlInputs.allocate(n);
    controlInputs.allocate(n);
    numberOfOutputs.allocate(n);
    outputs.allocate(n);
    numberOfIntegerParameters.allocate(n);
    integerParameters.allocate(n);
    activationsFromWindow.allocate(numberOfSwitches);
    signalInitializations.allocate(numberOfSignals);
    signalNames.allocate(numberOfSignals);
    constSignals.allocate(numberOfSignals);

    // 3. COMPONENTS: the i-th record is component i. The capture's blocks
    //    of wires, parameters and texts are taken over as they are: a
    //    component's data inputs, control inputs and outputs lie side by
    //    side, so an evaluator finds all its wires on one or two cache lines.
    ComponentList& components = phaseOne->componentList;
    connectionBlock.swap(components.wires);
    parameterBlock.swap(components.parameters);
    componentTexts.swap(components.texts);
    // The blocks grew by doubling; the room beyond their ends would stay
    // unused for the whole run.
    connectionBlock.shrink_to_fit();
    parameterBlock.shrink_to_fit();
    componentTexts.shrink_to_fit();
    int* wires = connectionBlock.data();
    char* texts = componentTexts.data();
    assert(components.records.size() == static_cast<size_t>(n) &&
           "the component list holds as many records as it counted");
    for (int i = 0; i < n; i++) {
        const ComponentNode& c = components.records[i];
        kind[i] = c.kind;
        logicEvaluate[i] = c.logicEvaluate;
        drawDynamic[i] = c.drawDynamic;
        xEventTriggered[i] = c.xEventTriggered;
        iconArrays[i] = c.iconArray;
        outputOverloadable[i] = c.outputOverloadable;
        selfActivating[i] = c.selfActivating;
        graphicLevel[i] = c.graphicLevel;
        if (c.graphicLevel > maxGraphicDisplayLevel) maxGraphicDisplayLevel = c.graphicLevel;
        rcpos[i] = texts + c.graphicPosition;
        decal[i] = texts + c.decal;
        int* w = wires + c.firstWire;
        numberOfDataInputs[i] = c.numberOfDataInputs;
        dataInputs[i] = c.numberOfDataInputs > 0 ? w : nullptr;
        w += c.numberOfDataInputs;
        numberOfControlInputs[i] = c.numberOfControlInputs;
        controlInputs[i] = c.numberOfControlInputs > 0 ? w : nullptr;
        w += c.numberOfControlInputs;
        numberOfOutputs[i] = c.numberOfOutputs;
        outputs[i] = c.numberOfOutputs > 0 ? w : nullptr;
        numberOfIntegerParameters[i] = c.numberOfIntegerParameters;
        integerParameters[i] =
            c.firstParameter >= 0 ? parameterBlock.data() + c.firstParameter : nullptr;
    }
    std::vector<ComponentNode>().swap(components.records);  // released now, not at the end

    // 4. SIGNALS: every serial number has exactly one record.
    for (int s = 0; s < numberOfSignals; s++) {
        signalInitializations[s] = UNINITIALIZED;
        signalNames[s] = nullptr;
    }
    SignalList& signals = phaseOne->signalList;
    signalNameTexts.swap(signals.names);
    signalNameTexts.shrink_to_fit();
    for (const SignalNode& s : signals.records) {
        signalInitializations[s.signalSerialNumber] = s.value;
        constSignals[s.signalSerialNumber] = s.constSignal;
        signalNames[s.signalSerialNumber] = signalNameTexts.data() + s.name;
    }
    std::vector<SignalNode>().swap(signals.records);

    // 5. KEYS
    int j = 0;
    for (SwitchNode* k = phaseOne->switchList.start; k; k = k->next, j++) {
        activationsFromWindow[j] = {static_cast<signed char>(k->keyChar), k->componentNumber,
                                    k->signalSerialNumber};
    }
}

const char* PhaseTwo::kindName(int c) const {
    const char* name = tessarel::kindName(kind[c]);
    return name ? name : decal[c];
}

}  // namespace tessarel
