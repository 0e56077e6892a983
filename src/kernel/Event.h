// Event -- one scheduled change of one wire; while queued, also a heap node,
// and while free, a link of the queue's list of free nodes.
#ifndef TESSAREL_KERNEL_EVENT_H
#define TESSAREL_KERNEL_EVENT_H

#include "Signal.h"

namespace tessarel {

enum EventType { signalChange = 0 };

class Event {
public:
    Event* lptr;             // left child while in the heap; the next free node while free
    Event* rptr;             // right child while in the heap; null otherwise
    unsigned long time;      // when the change takes effect; the heap key
    int eventType;           // always signalChange
    int signalSerialNumber;  // the wire that changes
    SignalValue sigValue;    // the level it takes

    Event() {}  // fields unset: only for scratch variables
    Event(unsigned long time, EventType eventType, int signalSerialNumber, SignalValue sigValue)
        : lptr(nullptr), rptr(nullptr), time(time), eventType(eventType),
          signalSerialNumber(signalSerialNumber), sigValue(sigValue) {}
    void printEvent() const;  // one event on standard error
};

}  // namespace tessarel

#endif
