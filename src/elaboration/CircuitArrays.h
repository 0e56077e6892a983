// CircuitArrays -- the array phase: the captured circuit as arrays indexed by component
// number, by signal serial number and by key binding. Every run-time part
// reads the circuit from here. The arrays live until the tear-down.
#ifndef TESSAREL_ELABORATION_CIRCUIT_ARRAYS_H
#define TESSAREL_ELABORATION_CIRCUIT_ARRAYS_H

#include "SecEvTyp.h"
#include "Signal.h"

// A component's rectangle in schematic space, one per component, filled by
// the display's layout (componentTiling) before anything is drawn.
class ScreenTile {
public:
    int x, y, w, h;     // left, top, width, height
    int numberOfPanes;  // not used; 0
    ScreenTile* panes;  // not used; null
    ScreenTile() : x(0), y(0), w(0), h(0), numberOfPanes(0), panes(nullptr) {}
};

class PhaseTwo {
public:
    typedef void (*functionPointer)(int);
    // COUNTS
    int numberOfSignals;
    int numberOfComponents;
    int numberOfSwitches;
    int maxGraphicDisplayLevel;  // deepest graphicLevel of any component, at least 1
    // PER COMPONENT
    functionPointer* logicEvaluate;
    SecondaryEvaluatePointer* secondaryEvaluate;
    functionPointer* drawDynamic;
    functionPointer* xEventTriggered;
    functionPointer* heapQueueEventTriggered;
    const int** iconArrays;
    int* state;        // evaluator's own state; 0 at every start and restart
    ScreenTile* tile;  // set by the layout
    int* outputOverloadable;
    int* selfActivating;
    int* graphicLevel;
    char** rcpos;  // position text
    char** decal;  // label
    int* numberOfDataInputs;
    int** dataInputs;  // null entries when there are none
    int* numberOfControlInputs;
    int** controlInputs;
    int* numberOfOutputs;
    int** outputs;
    int* numberOfPointerParameters;  // reserved
    void** pointerParameters;        // reserved
    int* numberOfNameParameters;     // reserved
    char** nameParameters;           // reserved
    int* numberOfIntegerParameters;
    int** integerParameters;
    int* numberOfByteParameters;
    unsigned char** byteParameters;
    int* numberOfInternal32BitVariables;
    unsigned int** internal32BitVariables;
    int* numberOfInternal16BitVariables;
    unsigned short** internal16BitVariables;
    int* numberOfInternal8BitVariables;
    unsigned char** internal8BitVariables;
    // PER KEY BINDING: key character, component number, wire
    int (*activationsFromWindow)[3];
    // PER SIGNAL
    SignalValue* signalInitializations;
    char** signalNames;
    int* constSignals;
    // A wire's level at the start and at every restart: a constant its
    // value, every other wire UNINITIALIZED.
    SignalValue startLevel(int s) const {
        return constSignals[s] ? signalInitializations[s] : UNINITIALIZED;
    }

    int* connectionBlock;  // holds every component's inputs and outputs, side by side

    PhaseTwo();
    // Tear-down at the end of the run releases the arrays.
    ~PhaseTwo();
    // Copies the capture phase's lists; called once, while it still exists.
    void listsToArrays();
    void dumpFromArrays();
};

extern PhaseTwo* phaseTwo;

#endif
