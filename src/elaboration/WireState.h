// WireState -- run-time wire state and the activation lists (fan-out) of every wire.
// Sized from the array phase; checkConnectivity reports undriven inputs and
// wires whose drivers fight.
#ifndef TESSAREL_ELABORATION_WIRE_STATE_H
#define TESSAREL_ELABORATION_WIRE_STATE_H

#include "Signal.h"
#include "elaboration/ActivationSet.h"
#include "elaboration/OwnedArray.h"

namespace tessarel {

// Every array is owned here and released with the phase. They read as the
// plain pointers they convert to: the run loop and the evaluators index
// them as cheaply as a pointer member.
class PhaseThree {
public:
    OwnedArray<SignalValue> currentSignals;  // per wire: present level, read by evaluators
    OwnedArray<int> lengthOfActivationList;  // per wire
    OwnedArray<int*> activationList;         // per wire: components a change activates, increasing
    OwnedArray<int> activationBlock;         // holds every wire's list, one after another
    OwnedArray<SignalValue> scheduledSignals;  // per wire: level of the latest scheduled change
    OwnedArray<unsigned long> scheduledTimes;  // per wire: time of that change
    OwnedArray<unsigned long> whenScheduled;   // per wire: time at which it was scheduled
    ActivationSet activation;                  // the components to evaluate in the next pass
    // Allocates the arrays; wires start at their start levels (constants at
    // their value, all others UNINITIALIZED) and nothing is activated.
    PhaseThree();
    PhaseThree(const PhaseThree&) = delete;
    PhaseThree& operator=(const PhaseThree&) = delete;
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
