// SignalList -- the wires recorded while a description runs, one record per
// wire in creation order. Owned by the capture phase; read once by the
// array form, which copies it and releases the records.
#ifndef TESSAREL_CAPTURE_SIGNAL_LIST_H
#define TESSAREL_CAPTURE_SIGNAL_LIST_H

#include "Signal.h"

// One recorded wire of the capture phase.
class SignalNode {
public:
    SignalNode* ptr;         // next record in SignalList; null at the end
    int signalSerialNumber;  // the wire
    char* name;              // private copy of the wire's name, such as "a[0]"
    int constSignal;         // 1 for a constant wire
    SignalValue value;       // recorded start value
    void print();
};

// The wires recorded while the description runs, in creation order.
class SignalList {
public:
    int numberOfSignals;  // serial numbers handed out so far
    SignalNode* start;    // first record; null when empty
    SignalNode* end;      // last record
    SignalList();
    // Appends a record; the caller counts numberOfSignals.
    void add(int number, SignalValue sv, const char* name, int constSpec);
    void print();
    // Reports "There are <s> signals." on standard error, then releases the records.
    ~SignalList();
};

#endif
