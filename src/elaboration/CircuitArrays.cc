// CircuitArrays -- the conversion of the capture lists into arrays.

#include "elaboration/CircuitArrays.h"

#include <cstring>
#include <iostream>

#include "capture/CapturePhase.h"
#include "capture/Text.h"

using std::cerr;
using std::endl;

// Takes over what a record owns, leaving the record without it.
template <typename T> static T* take(T*& owned) {
    T* taken = owned;
    owned = nullptr;
    return taken;
}

PhaseTwo::PhaseTwo()
    : numberOfSignals(0), numberOfComponents(0), numberOfSwitches(0), maxGraphicDisplayLevel(1),
      logicEvaluate(nullptr), connectionBlock(nullptr) {}

void PhaseTwo::listsToArrays() {
    // 1. COUNTS
    numberOfComponents = phaseOne->componentList.numberOfComponents;
    numberOfSignals = phaseOne->signalList.numberOfSignals;
    numberOfSwitches = phaseOne->switchList.numberOfSwitches;
    const int n = numberOfComponents;

    // 2. ALLOCATION
    logicEvaluate = new functionPointer[n];
    secondaryEvaluate = new SecondaryEvaluatePointer[n];
    drawDynamic = new functionPointer[n];
    xEventTriggered = new functionPointer[n];
    heapQueueEventTriggered = new functionPointer[n];
    iconArrays = new const int*[n];
    state = new int[n]();
    tile = new ScreenTile[n];
    outputOverloadable = new int[n];
    selfActivating = new int[n];
    graphicLevel = new int[n];
    rcpos = new char*[n];
    decal = new char*[n];
    numberOfDataInputs = new int[n];
    dataInputs = new int*[n];
    numberOfControlInputs = new int[n];
    controlInputs = new int*[n];
    numberOfOutputs = new int[n];
    outputs = new int*[n];
    numberOfPointerParameters = new int[n]();
    pointerParameters = new void*[n]();
    numberOfNameParameters = new int[n]();
    nameParameters = new char*[n]();
    numberOfIntegerParameters = new int[n];
    integerParameters = new int*[n];
    numberOfByteParameters = new int[n];
    byteParameters = new unsigned char*[n];
    numberOfInternal32BitVariables = new int[n];
    internal32BitVariables = new unsigned int*[n];
    numberOfInternal16BitVariables = new int[n];
    internal16BitVariables = new unsigned short*[n];
    numberOfInternal8BitVariables = new int[n];
    internal8BitVariables = new unsigned char*[n];
    activationsFromWindow = new int[numberOfSwitches][3];
    signalInitializations = new SignalValue[numberOfSignals];
    signalNames = new char*[numberOfSignals];
    constSignals = new int[numberOfSignals]();

    // 3. COMPONENTS: the i-th record is component i. Each record hands its
    //    texts over and is released at once, so a large circuit is never
    //    held twice. A component's data inputs, control inputs and outputs
    //    are copied next to each other into one block for all components:
    //    an evaluator finds all its wires on one or two cache lines.
    ComponentList& components = phaseOne->componentList;
    long wires = 0;
    for (ComponentNode* c = components.start; c; c = c->ptr)
        wires += c->numberOfDataInputs + c->numberOfControlInputs + c->numberOfOutputs;
    connectionBlock = new int[wires > 0 ? wires : 1];
    int* free = connectionBlock;
    // Copies n serial numbers into the block; null for none.
    auto place = [&free](int*& from, int n) -> int* {
        int* to = nullptr;
        if (n > 0) {
            to = free;
            std::memcpy(to, from, sizeof(int) * n);
            free += n;
        }
        delete[] from;
        from = nullptr;
        return to;
    };
    int i = 0;
    for (ComponentNode* c = components.start; c; i++) {
        logicEvaluate[i] = c->logicEvaluate;
        secondaryEvaluate[i] = c->secondaryEvaluate;
        drawDynamic[i] = c->drawDynamic;
        xEventTriggered[i] = c->xEventTriggered;
        heapQueueEventTriggered[i] = c->heapQueueEventTriggered;
        iconArrays[i] = c->iconArray;
        outputOverloadable[i] = c->outputOverloadable;
        selfActivating[i] = c->selfActivating;
        graphicLevel[i] = c->graphicLevel;
        if (c->graphicLevel > maxGraphicDisplayLevel) maxGraphicDisplayLevel = c->graphicLevel;
        rcpos[i] = take(c->graphicPosition);
        decal[i] = take(c->decal);
        numberOfDataInputs[i] = c->numberOfDataInputs;
        dataInputs[i] = place(c->dataInputs, c->numberOfDataInputs);
        numberOfControlInputs[i] = c->numberOfControlInputs;
        controlInputs[i] = place(c->controlInputs, c->numberOfControlInputs);
        numberOfOutputs[i] = c->numberOfOutputs;
        outputs[i] = place(c->outputs, c->numberOfOutputs);
        numberOfIntegerParameters[i] = c->numberOfIntegerParameters;
        integerParameters[i] = take(c->integerParameters);
        numberOfByteParameters[i] = c->numberOfByteParameters;
        byteParameters[i] = take(c->byteParameters);
        numberOfInternal32BitVariables[i] = c->numberOfInternal32BitVariables;
        internal32BitVariables[i] = c->numberOfInternal32BitVariables > 0
                                        ? new unsigned int[c->numberOfInternal32BitVariables]
                                        : nullptr;
        numberOfInternal16BitVariables[i] = c->numberOfInternal16BitVariables;
        internal16BitVariables[i] = c->numberOfInternal16BitVariables > 0
                                        ? new unsigned short[c->numberOfInternal16BitVariables]
                                        : nullptr;
        numberOfInternal8BitVariables[i] = c->numberOfInternal8BitVariables;
        internal8BitVariables[i] = c->numberOfInternal8BitVariables > 0
                                       ? new unsigned char[c->numberOfInternal8BitVariables]
                                       : nullptr;
        ComponentNode* next = c->ptr;
        delete c;
        c = next;
    }
    components.start = components.end = nullptr;

    // 4. SIGNALS: every serial number has exactly one record.
    for (int s = 0; s < numberOfSignals; s++) {
        signalInitializations[s] = UNINITIALIZED;
        signalNames[s] = nullptr;
    }
    SignalList& signals = phaseOne->signalList;
    for (SignalNode* s = signals.start; s;) {
        signalInitializations[s->signalSerialNumber] = s->value;
        constSignals[s->signalSerialNumber] = s->constSignal;
        signalNames[s->signalSerialNumber] = take(s->name);
        SignalNode* next = s->ptr;
        delete s;
        s = next;
    }
    signals.start = signals.end = nullptr;

    // 5. KEYS
    int j = 0;
    for (SwitchNode* k = phaseOne->switchList.start; k; k = k->ptr, j++) {
        activationsFromWindow[j][0] = static_cast<signed char>(k->keyChar);
        activationsFromWindow[j][1] = k->componentNumber;
        activationsFromWindow[j][2] = k->signalSerialNumber;
    }
}

PhaseTwo::~PhaseTwo() {
    if (!logicEvaluate) return;  // never converted
    for (int i = 0; i < numberOfComponents; i++) {
        delete[] rcpos[i];
        delete[] decal[i];
        delete[] integerParameters[i];
        delete[] byteParameters[i];
        delete[] internal32BitVariables[i];
        delete[] internal16BitVariables[i];
        delete[] internal8BitVariables[i];
    }
    for (int s = 0; s < numberOfSignals; s++) delete[] signalNames[s];
    delete[] connectionBlock;
    delete[] logicEvaluate;
    delete[] secondaryEvaluate;
    delete[] drawDynamic;
    delete[] xEventTriggered;
    delete[] heapQueueEventTriggered;
    delete[] iconArrays;
    delete[] state;
    delete[] tile;
    delete[] outputOverloadable;
    delete[] selfActivating;
    delete[] graphicLevel;
    delete[] rcpos;
    delete[] decal;
    delete[] numberOfDataInputs;
    delete[] dataInputs;
    delete[] numberOfControlInputs;
    delete[] controlInputs;
    delete[] numberOfOutputs;
    delete[] outputs;
    delete[] numberOfPointerParameters;
    delete[] pointerParameters;
    delete[] numberOfNameParameters;
    delete[] nameParameters;
    delete[] numberOfIntegerParameters;
    delete[] integerParameters;
    delete[] numberOfByteParameters;
    delete[] byteParameters;
    delete[] numberOfInternal32BitVariables;
    delete[] internal32BitVariables;
    delete[] numberOfInternal16BitVariables;
    delete[] internal16BitVariables;
    delete[] numberOfInternal8BitVariables;
    delete[] internal8BitVariables;
    delete[] activationsFromWindow;
    delete[] signalInitializations;
    delete[] signalNames;
    delete[] constSignals;
}

void PhaseTwo::dumpFromArrays() {
    cerr << "dumpFromArrays():" << endl;
    for (int i = 0; i < numberOfSignals; i++)
        cerr << "Signal " << i << "  Init = " << static_cast<int>(signalInitializations[i])
             << " constSignal = " << constSignals[i] << "  Name = " << signalNames[i] << endl;
    for (int i = 0; i < numberOfSwitches; i++)
        cerr << "Switch " << i << "  keyChar = " << static_cast<char>(activationsFromWindow[i][0])
             << "  CompNumber = " << activationsFromWindow[i][1]
             << "  SignalSerialNumber = " << activationsFromWindow[i][2] << endl;
    for (int i = 0; i < numberOfComponents; i++) {
        cerr << "Comp " << i << " eval() at " << reinterpret_cast<void*>(logicEvaluate[i])
             << "  iconArray at " << static_cast<const void*>(iconArrays[i])
             << "  overLoadable = " << outputOverloadable[i] << endl;
        cerr << "   rcpos =  " << rcpos[i] << "  decal = " << decal[i] << " " << endl;
        cerr << "   Inputs[" << numberOfDataInputs[i] << "]:";
        for (int k = 0; k < numberOfDataInputs[i]; k++) cerr << " " << dataInputs[i][k];
        cerr << "  Outputs[" << numberOfOutputs[i] << "]:";
        for (int k = 0; k < numberOfOutputs[i]; k++) cerr << " " << outputs[i][k];
        cerr << endl;
    }
}
