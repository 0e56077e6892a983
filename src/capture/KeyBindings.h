// KeyBindings -- the keys bound to switches and pulsers while the description runs.
// Owned by the capture phase; turned into the key table by the array phase.
#ifndef TESSAREL_CAPTURE_KEY_BINDINGS_H
#define TESSAREL_CAPTURE_KEY_BINDINGS_H

namespace tessarel {

// One key binding.
class SwitchNode {
public:
    SwitchNode* next;        // next record in SwitchList; null at the end
    int componentNumber;     // component the key operates
    int signalSerialNumber;  // wire the key drives
    char keyChar;            // the key
};

// Key bindings in registration order.
class SwitchList {
public:
    int numberOfSwitches;  // records so far
    SwitchNode* start;     // first record; null when empty
    SwitchNode* end;       // last record
    SwitchList();
    SwitchList(const SwitchList&) = delete;
    SwitchList& operator=(const SwitchList&) = delete;
    ~SwitchList();  // releases the records once the key table exists
    // Binds keyChar to the component about to be registered: call it right
    // before that component's registerComponent.
    void add(int serialNumber, char keyChar);
};

}  // namespace tessarel

#endif
