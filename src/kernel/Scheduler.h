// Scheduler -- the simulated clock, the event queue and the level requests,
// the only way an evaluator changes a wire; and the act that applies the
// events of the next time and wakes the components that read their wires.
// Created by Sim after elaboration; the driver's run loop calls it.
#ifndef TESSAREL_KERNEL_SCHEDULER_H
#define TESSAREL_KERNEL_SCHEDULER_H

#include <climits>
#include <unordered_map>

#include "elaboration/WireState.h"
#include "kernel/Event.h"
#include "kernel/RunFlags.h"
#include "kernel/SkewHeap.h"

namespace tessarel {

// The largest simulated time. Times are unsigned and never wrap: a change
// that would land beyond this time ends the run instead.
const unsigned long largestTime = ULONG_MAX;
// The largest deltaTime of altSignalTransition, whose delays add up to 9 to it.
const int longestAltDelta = INT_MAX - 9;

class PhaseFour {
public:
    unsigned long time;           // present simulated time; 0 at start and after a restart
    SkewHeap skewHeap;            // pending changes
    unsigned long eventsApplied;  // events that changed a wire's level, over the whole run
    // Set (with done) when a level request asked for a negative delay or a
    // time beyond largestTime: the run ends after the pass, its status 1.
    bool timeRanOut = false;

    PhaseFour();
    ~PhaseFour();
    // Start state: empty queue, time 0, wires at their start levels, no
    // tri-state owners, every component activated with state 0.
    void runInitialize();

    // THE QUEUE, as the run loop sees it.
    bool nothingQueued() const { return skewHeap.isEmpty(); }
    int queuedEvents() const { return skewHeap.getLength(); }
    // The time of the earliest queued event; the queue is not empty.
    unsigned long nextEventTime() const { return skewHeap.min().time; }
    // Moves the clock to the time of the earliest queued event and takes
    // every event due then out of the queue, in queue order. An event that
    // changes its wire's present level sets it, counts as applied, goes to
    // onChange(time, wire, level) (the dump's and the timing capture's hook)
    // and activates the wire's readers for the next pass. Nothing happens
    // when the queue is empty.
    template <typename OnChange> void applyNextTime(OnChange onChange);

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
    void recordEventQueueInput(Event ev) {
        queueEvent(ev.time, ev.signalSerialNumber, ev.sigValue);
    }

private:
    // Shared wire -> the tri-state buffer that may drive it (see
    // tsbSignalTransition). Emptied by every start and restart.
    std::unordered_map<int, int> tristateOwners;
    // The part of signalTransition after its first test, out of line.
    void queueTransition(int signalSerialNumber, SignalValue newSignalValue, int quickTime,
                         int lazyTime);
    // recordEventQueueInput from the fields, which the level requests call.
    // Out of line, and with nothing but jumps to other functions on its
    // paths: a leaf that saves no registers. A request that queues one event
    // (most of them: a definite level to XXX, XXX to a definite level) ends
    // in a jump to it, so that neither saves registers.
    [[gnu::noinline]] void queueEvent(unsigned long eventTime, int signalSerialNumber,
                                      SignalValue sigValue);
    // A request that queues two events: both in turn.
    [[gnu::noinline]] void queueTwoEvents(unsigned long quickTime, SignalValue quickLevel,
                                          unsigned long lazyTime, SignalValue lazyLevel,
                                          int signalSerialNumber);
    // queueEvent's rare paths: an event before the wire's last scheduled
    // change, and a queue without a free node.
    [[gnu::cold]] void queueLateEvent(unsigned long eventTime, int signalSerialNumber,
                                      SignalValue sigValue);
    [[gnu::cold]] void queueEventInNewBlock(unsigned long eventTime, int signalSerialNumber,
                                            SignalValue sigValue);
    // Writes the TIME WARP report for an event that would land before the
    // wire's last scheduled change.
    [[gnu::cold]] void reportTimeWarp(unsigned long eventTime, int signalSerialNumber,
                                      SignalValue sigValue);
    // Reports (once) a request for wire s that no time can hold (a negative
    // delay, or a time beyond largestTime), queues nothing and ends the run.
    [[gnu::cold]] void runOutOfTime(int s, long long delay);
};

extern PhaseFour* phaseFour;

// What a request queues, by last scheduled level (row) and requested level
// (column): the level of the event at the quick and at the lazy time, -1
// for none. See Scheduler.cc.
struct TransitionStep {
    signed char quick;
    signed char lazy;
};
extern const TransitionStep transitionTable[5][5];

// The level requests are called for every evaluation. Most of them ask for
// the level already scheduled, so that test is inline and small enough to
// sit in each evaluator; the queueing is out of line.

inline void PhaseFour::signalTransition(int signalSerialNumber, SignalValue newSignalValue,
                                        int quickTime, int lazyTime) {
    if (newSignalValue == phaseThree->scheduledSignals[signalSerialNumber]) return;
    queueTransition(signalSerialNumber, newSignalValue, quickTime, lazyTime);
}

template <typename OnChange> inline void PhaseFour::applyNextTime(OnChange onChange) {
    if (skewHeap.isEmpty()) return;
    PhaseThree& p3 = *phaseThree;
    const unsigned long now = skewHeap.root->time;
    time = now;
    do {
        const Event& e = *skewHeap.root;
        const int s = e.signalSerialNumber;
        if (e.sigValue != p3.currentSignals[s]) {
            p3.currentSignals[s] = e.sigValue;
            eventsApplied++;
            onChange(now, s, e.sigValue);
            p3.activation.activateReaders(s);
        }
        skewHeap.removeMin();
    } while (!skewHeap.isEmpty() && skewHeap.root->time == now);
}

}  // namespace tessarel

#endif
