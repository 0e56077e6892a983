// ComponentList -- component records in registration order.

#include "capture/ComponentList.h"

#include <iostream>

using std::cerr;
using std::endl;

ComponentList::ComponentList() : numberOfComponents(0), start(nullptr), end(nullptr) {}

void ComponentList::add(ComponentNode* newComponent) {
    newComponent->componentIndex = numberOfComponents;
    newComponent->ptr = nullptr;
    if (end)
        end->ptr = newComponent;
    else
        start = newComponent;
    end = newComponent;
    numberOfComponents++;
}

void ComponentNode::print() {
    cerr << "  componentIndex = " << componentIndex << " decal = " << (decal ? decal : "") << endl;
}

void ComponentList::print() {
    for (ComponentNode* n = start; n; n = n->ptr) n->print();
}

// The array phase holds copies of everything by now, so the records go.
ComponentList::~ComponentList() {
    cerr << "There are " << numberOfComponents << " components." << endl;
    while (start) {
        ComponentNode* next = start->ptr;
        delete[] start->graphicPosition;
        delete[] start->decal;
        delete[] start->dataInputs;
        delete[] start->controlInputs;
        delete[] start->outputs;
        delete[] start->integerParameters;
        delete[] start->byteParameters;
        delete start;
        start = next;
    }
}
