// Ph4 -- the clock and queue, and the start state of every run and restart.

#include "Ph4.h"

#include "Ph2.h"
#include "Ph3.h"

PhaseFour::PhaseFour() : time(0), eventsApplied(0), checkEventCountDown(1) {}

PhaseFour::~PhaseFour() {}

void PhaseFour::runInitialize() {
    // 1. EMPTY THE QUEUE
    while (!skewHeap.isEmpty()) {
        skewHeap.min();
        skewHeap.removeMin();
    }
    time = 0;
    // 2. START LEVELS: constants their value, every other wire UNINITIALIZED
    PhaseThree& p3 = *phaseThree;
    for (int s = 0; s < phaseTwo->numberOfSignals; s++) {
        SignalValue start =
            phaseTwo->constSignals[s] ? phaseTwo->signalInitializations[s] : UNINITIALIZED;
        p3.currentSignals[s] = start;
        p3.scheduledSignals[s] = start;
        p3.scheduledTimes[s] = 0;
        p3.whenScheduled[s] = 0;
    }
    // 3. EVERY COMPONENT EVALUATED IN THE NEXT PASS, FROM STATE 0
    p3.activateAll();
    for (int c = 0; c < phaseTwo->numberOfComponents; c++) phaseTwo->state[c] = 0;
}
