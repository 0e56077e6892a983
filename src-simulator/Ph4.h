// Ph4 -- the simulator proper: the clock, the event queue, level requests
// and the run loop. Created by Sim after elaboration.
#ifndef TESSAREL_PH4_H
#define TESSAREL_PH4_H

#include "Event.h"
#include "SkewHeap.h"

class PhaseFour {
public:
    unsigned long time;  // present simulated time; 0 at start and after a restart
    SkewHeap skewHeap;   // pending changes
    unsigned long eventsApplied;  // events that changed a wire's level, over the whole run

    PhaseFour();
    ~PhaseFour();
    // Start state: empty queue, time 0, wires at their start levels, every
    // component activated with state 0.
    void runInitialize();
    // The whole run: start-up (key strings, layout, first drawing, start
    // levels, start handlers), then passes until the run ends.
    void run();
    void startUp();    // the start-up half of run()
    void runPasses();  // the passes of run(); returns when the run ends

    // LEVEL REQUESTS (the only way an evaluator changes a wire)
    // Queues XXX and/or the new level against the wire's last scheduled level.
    void signalTransition(int signalSerialNumber, SignalValue newSignalValue, int quickTime,
                          int lazyTime);
    // signalTransition with delays deltaTime + 4 and deltaTime + 9.
    void altSignalTransition(int signalSerialNumber, SignalValue newSignalValue, int deltaTime);
    // The tri-state form: only the buffer that owns a shared wire may drive it.
    void tsbSignalTransition(int cind, int signalSerialNumber, SignalValue newSignalValue,
                             int quickTime, int lazyTime);
    // Queues one event, never before the wire's last scheduled change.
    void recordEventQueueInput(Event ev);

private:
    int checkEventCountDown;  // window poll every second pass
    int passAllowed();        // steps 1-3 of a pass: 0 when the loop must end
};

extern PhaseFour* phaseFour;

// RUN FLAGS, changed by keys and evaluators between passes.
extern int done;        // nonzero: leave the loop
extern int reStart;     // nonzero: restart from time 0 at the next pass
extern int stallLevel;  // each pass waits 2^stallLevel ms; 0: no wait; at most maxStallLevel
extern int haltFlag;    // nonzero: simulation frozen

const int maxStallLevel = 30;  // keeps 2^stallLevel within an int

#endif
