// SignalList -- the wires recorded while a description runs, one record per
// wire in creation order. Owned by the capture phase; the array phase
// copies the records and takes the block of names over whole.
#ifndef TESSAREL_CAPTURE_SIGNAL_LIST_H
#define TESSAREL_CAPTURE_SIGNAL_LIST_H

#include <vector>

#include "Signal.h"

namespace tessarel {

// One recorded wire of the capture phase.
struct SignalNode {
    int signalSerialNumber;  // the wire
    int name;                // the wire's name, such as "a[0]": its place in the name block
    int constSignal;         // 1 for a constant wire
    SignalValue value;       // recorded start value
};

// The wires recorded while the description runs, in creation order.
class SignalList {
public:
    int numberOfSignals;  // serial numbers handed out so far
    std::vector<SignalNode> records;
    std::vector<char> names;  // NUL-terminated names end to end
    SignalList();
    // Appends a record; the caller counts numberOfSignals.
    void add(int number, SignalValue sv, const char* name, int constSpec);
    const char* nameOf(const SignalNode& s) const { return names.data() + s.name; }
    void print();
    // Reports "There are <s> signals." on standard error.
    ~SignalList();
};

}  // namespace tessarel

#endif
