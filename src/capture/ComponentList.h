// ComponentList -- the component records of the capture phase.
// Each record owns private copies of its texts and arrays until the array
// phase takes them over; the list releases what is left.
#ifndef TESSAREL_CAPTURE_COMPONENT_LIST_H
#define TESSAREL_CAPTURE_COMPONENT_LIST_H

#include "capture/ComponentKind.h"

// Everything the later phases need to know about one component.
class ComponentNode {
public:
    ComponentNode* next;  // next record in ComponentList; null at the end
    int componentIndex;   // the component number
    ComponentKind kind;   // the constructor that made it
    // BEHAVIOUR
    void (*logicEvaluate)(int);    // evaluator, or null
    const int* iconArray;          // icon, or null for none
    void (*drawDynamic)(int);      // redraw of panes, or null
    void (*xEventTriggered)(int);  // start/restart and key handler, or null
    int outputOverloadable;        // 1: other components may drive the outputs
    int selfActivating;            // 1: own output changes activate it
    // PLACE
    int graphicLevel;       // nesting level of the designation
    char* graphicPosition;  // position text
    char* decal;            // label
    // CONNECTIONS (serial numbers in bundle order; null when the count is 0)
    int numberOfDataInputs;
    int* dataInputs;
    int numberOfControlInputs;
    int* controlInputs;
    int numberOfOutputs;
    int* outputs;
    // PARAMETERS
    int numberOfIntegerParameters;
    int* integerParameters;  // null when the count is 0 or less
};

// Component records in registration order.
class ComponentList {
public:
    int numberOfComponents;  // records so far; the next component number
    ComponentNode* start;    // first record; null when empty
    ComponentNode* end;      // last record
    ComponentList();
    // Gives the record the next component number and appends it.
    void add(ComponentNode* newComponent);
    // Reports "There are <c> components." on standard error, then releases the records.
    ~ComponentList();
};

#endif
