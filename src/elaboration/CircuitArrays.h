// CircuitArrays -- the array phase: the captured circuit as arrays indexed by component
// number, by signal serial number and by key binding. Every run-time part
// reads the circuit from here. The arrays live until the tear-down.
#ifndef TESSAREL_ELABORATION_CIRCUIT_ARRAYS_H
#define TESSAREL_ELABORATION_CIRCUIT_ARRAYS_H

#include <vector>

#include "Signal.h"
#include "capture/ComponentKind.h"
#include "elaboration/OwnedArray.h"

namespace tessarel {

// A component's rectangle in schematic space, one per component, filled by
// the display's layout (componentTiling) before anything is drawn.
class ScreenTile {
public:
    int x, y, w, h;  // left, top, width, height
    ScreenTile() : x(0), y(0), w(0), h(0) {}
};

// One row of the key table: a key bound to a switch or pulser.
struct KeyBinding {
    int keyChar;    // the key, as a signed char widened
    int component;  // the component it operates
    int wire;       // the wire that component drives
};

class PhaseTwo {
public:
    typedef void (*functionPointer)(int);
    // COUNTS
    int numberOfSignals;
    int numberOfComponents;
    int numberOfSwitches;
    int maxGraphicDisplayLevel;  // deepest graphicLevel of any component, at least 1
    // PER COMPONENT. Every table is owned here, allocated once by
    // listsToArrays and released with the phase; each entry starts at 0 or null.
    OwnedArray<ComponentKind> kind;  // the constructor that made it
    OwnedArray<functionPointer> logicEvaluate;
    OwnedArray<functionPointer> drawDynamic;
    OwnedArray<functionPointer> xEventTriggered;
    OwnedArray<const int*> iconArrays;
    OwnedArray<int> state;        // evaluator's own state; 0 at every start and restart
    OwnedArray<ScreenTile> tile;  // set by the layout
    OwnedArray<int> outputOverloadable;
    OwnedArray<int> selfActivating;
    OwnedArray<int> graphicLevel;
    OwnedArray<char*> rcpos;  // position text, in componentTexts
    OwnedArray<char*> decal;  // label, in componentTexts
    OwnedArray<int> numberOfDataInputs;
    OwnedArray<int*> dataInputs;  // into connectionBlock; null entries when there are none
    OwnedArray<int> numberOfControlInputs;
    OwnedArray<int*> controlInputs;
    OwnedArray<int> numberOfOutputs;
    OwnedArray<int*> outputs;
    OwnedArray<int> numberOfIntegerParameters;
    OwnedArray<int*> integerParameters;  // into parameterBlock; null when there are none
    // PER KEY BINDING
    OwnedArray<KeyBinding> activationsFromWindow;
    // PER SIGNAL
    OwnedArray<SignalValue> signalInitializations;
    OwnedArray<char*> signalNames;  // in signalNameTexts
    OwnedArray<int> constSignals;
    // A wire's level at the start and at every restart: a constant its
    // value, every other wire UNINITIALIZED.
    SignalValue startLevel(int s) const {
        return constSignals[s] ? signalInitializations[s] : UNINITIALIZED;
    }

    // The blocks the tables point into, taken over whole from the capture.
    std::vector<int> connectionBlock;   // every component's inputs and outputs, side by side
    std::vector<int> parameterBlock;    // every component's integer parameters
    std::vector<char> componentTexts;   // position texts and labels, end to end
    std::vector<char> signalNameTexts;  // wire names, end to end

    PhaseTwo();
    // Copies the capture phase's lists; called once, while it still exists.
    void listsToArrays();
    // Component c's kind as a description names its constructor ("Not",
    // "Dff"), which its label does not change; a kind written outside the
    // library gives its label.
    const char* kindName(int c) const;
};

extern PhaseTwo* phaseTwo;

}  // namespace tessarel

#endif
