// ComponentList -- the component records of the capture phase.
// A record holds no storage of its own: its texts, wires and parameters
// are places in blocks the list keeps for all components, which the array
// phase takes over whole. A large circuit then costs one small fixed record
// per component while the description runs, and no copy at the end.
#ifndef TESSAREL_CAPTURE_COMPONENT_LIST_H
#define TESSAREL_CAPTURE_COMPONENT_LIST_H

#include <vector>

#include "capture/ComponentKind.h"

namespace tessarel {

// Everything the later phases need to know about one component.
struct ComponentNode {
    // BEHAVIOUR
    void (*logicEvaluate)(int);    // evaluator, or null
    const int* iconArray;          // icon, or null for none
    void (*drawDynamic)(int);      // redraw of panes, or null
    void (*xEventTriggered)(int);  // start/restart and key handler, or null
    // PLACE
    int graphicLevel;     // nesting level of the designation
    int graphicPosition;  // position text: its place in the text block
    int decal;            // label: its place in the text block
    // CONNECTIONS: serial numbers in bundle order, the data inputs, control
    // inputs and outputs side by side from firstWire in the wire block
    int firstWire;
    int numberOfDataInputs;
    int numberOfControlInputs;
    int numberOfOutputs;
    // PARAMETERS: from firstParameter in the parameter block
    int firstParameter;
    int numberOfIntegerParameters;
    ComponentKind kind;       // the constructor that made it
    bool outputOverloadable;  // other components may drive the outputs
    bool selfActivating;      // own output changes activate it
};

// Component records in registration order; record i is component i.
class ComponentList {
public:
    int numberOfComponents;  // records so far; the next component number
    std::vector<ComponentNode> records;
    std::vector<int> wires;       // every component's connections, side by side
    std::vector<int> parameters;  // every component's integer parameters
    std::vector<char> texts;      // NUL-terminated texts end to end; place 0 is ""
    ComponentList();
    // Places a copy of text (null reads as "") in the text block.
    int addText(const char* text);
    // Places n serial numbers (or parameters) at the end of block; returns
    // where they start.
    static int addInts(std::vector<int>& block, const int* from, int n);
    // Gives the record the next component number and appends it.
    int add(const ComponentNode& record);
    // Reports "There are <c> components." on standard error.
    ~ComponentList();
};

}  // namespace tessarel

#endif
