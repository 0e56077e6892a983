// KeyBindings -- key bindings recorded while the description runs.

#include "capture/KeyBindings.h"

#include "capture/CapturePhase.h"

SwitchList::SwitchList() : numberOfSwitches(0), start(nullptr), end(nullptr) {}

void SwitchList::add(int serialNumber, char keyChar) {
    SwitchNode* node = new SwitchNode{nullptr, phaseOne->componentList.numberOfComponents,
                                      serialNumber, 0, keyChar};
    if (end)
        end->ptr = node;
    else
        start = node;
    end = node;
    numberOfSwitches++;
}

SwitchList::~SwitchList() {
    while (start) {
        SwitchNode* next = start->ptr;
        delete start;
        start = next;
    }
}
