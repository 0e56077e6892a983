// Event -- one scheduled change of one wire; while queued, also a heap node.
#ifndef TESSAREL_KERNEL_EVENT_H
#define TESSAREL_KERNEL_EVENT_H

#include "Signal.h"

enum EventType { signalChange = 0 };

class Event {
public:
    Event* lptr;             // left child while in the heap; null otherwise
    Event* rptr;             // right child while in the heap; null otherwise
    unsigned long time;      // when the change takes effect; the heap key
    int eventType;           // always signalChange
    int signalSerialNumber;  // the wire that changes
    SignalValue sigValue;    // the level it takes

    Event() {}  // fields unset: only for scratch variables
    Event(unsigned long time, EventType eventType, int signalSerialNumber, SignalValue sigValue)
        : lptr(nullptr), rptr(nullptr), time(time), eventType(eventType),
          signalSerialNumber(signalSerialNumber), sigValue(sigValue) {}
    Event* getLeft() const { return lptr; }
    Event* getRight() const { return rptr; }
    void putLeft(Event* e) { lptr = e; }
    void putRight(Event* e) { rptr = e; }
    unsigned long getValue() const { return time; }
    void printEvent() const;  // one event on standard error
};

#endif
