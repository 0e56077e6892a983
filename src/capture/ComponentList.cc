// ComponentList -- component records in registration order.

#include "capture/ComponentList.h"

#include <iostream>

using std::cerr;
using std::endl;

ComponentList::ComponentList() : numberOfComponents(0), start(nullptr), end(nullptr) {}

void ComponentList::add(ComponentNode* newComponent) {
    newComponent->componentIndex = numberOfComponents;
    newComponent->next = nullptr;
    if (end)
        end->next = newComponent;
    else
        start = newComponent;
    end = newComponent;
    numberOfComponents++;
}

// The array phase holds copies of everything by now, so the records go.
ComponentList::~ComponentList() {
    cerr << "There are " << numberOfComponents << " components." << endl;
    while (start) {
        ComponentNode* next = start->next;
        delete[] start->graphicPosition;
        delete[] start->decal;
        delete[] start->dataInputs;
        delete[] start->controlInputs;
        delete[] start->outputs;
        delete[] start->integerParameters;
        delete start;
        start = next;
    }
}
