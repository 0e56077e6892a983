// Ph3 -- run-time wire state and the activation lists (fan-out) of every wire.
// Sized from the array phase; checkConnectivity reports undriven inputs.
#ifndef TESSAREL_PH3_H
#define TESSAREL_PH3_H

#include "Signal.h"

class PhaseThree {
public:
    SignalValue* currentSignals;   // per wire: present level, read by evaluators
    int* signalChangeMarks;        // per wire: reserved
    int* lengthOfActivationList;   // per wire
    int** activationList;          // per wire: components a change activates, increasing
    int* componentsActivated;      // per component: 1 = evaluate in the next pass
    SignalValue* scheduledSignals; // per wire: level of the latest scheduled change
    unsigned long* scheduledTimes; // per wire: time of that change
    unsigned long* whenScheduled;  // per wire: time at which it was scheduled
    // ACTIVATION BOOKKEEPING: the components marked in componentsActivated,
    // so that a pass visits only what was activated.
    int* activatedList;            // marked components, in marking order
    int numberActivated;           // entries in activatedList

    // Allocates the arrays; wires start at their start levels (constants at
    // their value, all others UNINITIALIZED) and nothing is activated.
    PhaseThree();
    ~PhaseThree();  // tear-down releases the arrays
    // Warns about every input that no component drives; never ends the process.
    void checkConnectivity();
    // Fills lengthOfActivationList and activationList.
    void formActivationLists();
    // Marks cmp for the next evaluation pass (once per pass).
    void activate(int cmp) {
        if (!componentsActivated[cmp]) {
            componentsActivated[cmp] = 1;
            activatedList[numberActivated++] = cmp;
        }
    }
    // Marks every component (start and restart).
    void activateAll();
};

extern PhaseThree* phaseThree;

#endif
