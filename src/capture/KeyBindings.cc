// KeyBindings -- key bindings recorded while the description runs.

#include "capture/KeyBindings.h"

#include "capture/CapturePhase.h"

namespace tessarel {

SwitchList::SwitchList() : numberOfSwitches(0), start(nullptr), end(nullptr) {}

void SwitchList::add(int serialNumber, char keyChar) {
    // componentNumber is read from the count so far, which is the number the next list.add will
    // hand out.
    SwitchNode* node =
        new SwitchNode{nullptr, phaseOne->componentList.numberOfComponents, serialNumber, keyChar};
    // Appending at end keeps the bindings in registration order; the first node also becomes
    // start.
    if (end)
        end->next = node;
    else
        start = node;
    end = node;
    numberOfSwitches++;
}

SwitchList::~SwitchList() {
    while (start) {
        SwitchNode* next = start->next;
        delete start;
        start = next;
    }
}

}  // namespace tessarel
