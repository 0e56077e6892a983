// WireState -- run-time wire state and the activation lists (fan-out) of every wire.
// Sized from the array phase; checkConnectivity reports undriven inputs and
// wires whose drivers fight.
#ifndef TESSAREL_ELABORATION_WIRE_STATE_H
#define TESSAREL_ELABORATION_WIRE_STATE_H

#include "Signal.h"
#include "elaboration/ActivationSet.h"

namespace tessarel {

class PhaseThree {
public:
    SignalValue* currentSignals;    // per wire: present level, read by evaluators
    int* lengthOfActivationList;    // per wire
    int** activationList;           // per wire: components a change activates, increasing
    int* activationBlock;           // holds every wire's list, one after another
    SignalValue* scheduledSignals;  // per wire: level of the latest scheduled change
    unsigned long* scheduledTimes;  // per wire: time of that change
    unsigned long* whenScheduled;   // per wire: time at which it was scheduled
    ActivationSet activation;       // the components to evaluate in the next pass
    // Allocates the arrays; wires start at their start levels (constants at
    // their value, all others UNINITIALIZED) and nothing is activated.
    PhaseThree();
    ~PhaseThree();  // tear-down releases the arrays
    // Warns about every input that no component drives, then about every
    // wire whose drivers fight (short circuits), naming each driver by its
    // kind and position; never ends the process.
    void checkConnectivity();
    // The short-circuit half of checkConnectivity: one line per wire, in
    // serial order, that two outputs drive of which at least one may not
    // share it (only tri-state buffers share), naming all of its drivers.
    void warnOfShortCircuits();
    // Fills lengthOfActivationList and activationList.
    void formActivationLists();
};

extern PhaseThree* phaseThree;

}  // namespace tessarel

#endif
