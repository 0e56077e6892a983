// Scheduler -- the clock and the queue, the start state of every run and
// restart, and the level requests: a change between two definite levels
// passes through XXX between the quick and the lazy delay, scheduled against
// the last level scheduled for the wire.

#include "kernel/Scheduler.h"

#include <climits>

#include <cassert>
#include <iostream>

#include "elaboration/CircuitArrays.h"
#include "elaboration/WireState.h"

namespace tessarel {

PhaseFour::PhaseFour() : time(0), eventsApplied(0) {}

PhaseFour::~PhaseFour() {}

void PhaseFour::runInitialize() {
    // 1. EMPTY THE QUEUE
    while (!skewHeap.isEmpty()) skewHeap.removeMin();
    time = 0;
    tristateOwners.clear();
    // 2. START LEVELS: constants their value, every other wire UNINITIALIZED
    PhaseThree& p3 = *phaseThree;
    for (int s = 0; s < phaseTwo->numberOfSignals; s++) {
        SignalValue start = phaseTwo->startLevel(s);
        p3.currentSignals[s] = start;
        p3.scheduledSignals[s] = start;
        p3.scheduledTimes[s] = 0;
        p3.whenScheduled[s] = 0;
    }
    // 3. EVERY COMPONENT EVALUATED IN THE NEXT PASS, FROM STATE 0
    p3.activation.activateAll();
    for (int c = 0; c < phaseTwo->numberOfComponents; c++) phaseTwo->state[c] = 0;
}

// =============================================================================
// Level requests

using std::cerr;
using std::endl;

static const int defaultQuickTimeDelta = 4;
static const int defaultLazyTimeDelta = 9;

// clang-format off
const TransitionStep transitionTable[5][5] = {
//                    ZERO              UNINITIALIZED     XXX               HIZ            ONE
/* ZERO */          {{-1, -1},          {-1, HIZ},         {XXX, -1},        {-1, HIZ},     {XXX, ONE}},
/* UNINITIALIZED */ {{XXX, ZERO},       {-1, -1},          {XXX, -1},        {-1, HIZ},     {XXX, ONE}},
/* XXX */           {{-1, ZERO},        {-1, HIZ},         {-1, -1},         {-1, HIZ},     {-1, ONE}},
/* HIZ */           {{XXX, ZERO},       {XXX, -1},         {XXX, -1},        {-1, -1},      {XXX, ONE}},
/* ONE */           {{XXX, ZERO},       {-1, UNINITIALIZED}, {-1, XXX},      {-1, HIZ},     {-1, -1}},
};
// clang-format on

void PhaseFour::queueTransition(int signalSerialNumber, SignalValue newSignalValue, int quickTime,
                                int lazyTime) {
    assert(signalSerialNumber >= 0 && signalSerialNumber < phaseTwo->numberOfSignals &&
           "a level request for a wire that does not exist");
    const SignalValue oldSignalValue = phaseThree->scheduledSignals[signalSerialNumber];
    // A value outside the five levels, on either side, queues nothing.
    if (static_cast<unsigned>(oldSignalValue) > ONE || static_cast<unsigned>(newSignalValue) > ONE)
        return;
    const TransitionStep step = transitionTable[oldSignalValue][newSignalValue];
    // Both delays within [0, largestTime - time]: the sums below never wrap.
    // A delay is an int, so while the clock leaves room for the largest int
    // only the signs need a look (one test on the path of every request).
    if ((quickTime | lazyTime) < 0 || time > largestTime - static_cast<unsigned long>(INT_MAX)) {
        const unsigned long room = largestTime - time;
        for (const int delay : {quickTime, lazyTime})
            if (delay < 0 || static_cast<unsigned long>(delay) > room)
                return runOutOfTime(signalSerialNumber, delay);
    }
    const unsigned long quickAt = time + static_cast<unsigned long>(quickTime);
    const unsigned long lazyAt = time + static_cast<unsigned long>(lazyTime);
    if (step.quick >= 0) {
        if (step.lazy >= 0)
            return queueTwoEvents(quickAt, static_cast<SignalValue>(step.quick), lazyAt,
                                  static_cast<SignalValue>(step.lazy), signalSerialNumber);
        return queueEvent(quickAt, signalSerialNumber, static_cast<SignalValue>(step.quick));
    }
    if (step.lazy >= 0)
        return queueEvent(lazyAt, signalSerialNumber, static_cast<SignalValue>(step.lazy));
}

void PhaseFour::queueTwoEvents(unsigned long quickTime, SignalValue quickLevel,
                               unsigned long lazyTime, SignalValue lazyLevel, int s) {
    queueEvent(quickTime, s, quickLevel);
    if (!timeRanOut) queueEvent(lazyTime, s, lazyLevel);  // the quick change may have found no time
}

// A wire's events are queued at non-decreasing times: a request that would
// land before the last scheduled change is moved just behind it (and, when
// it asks for a definite level or HIZ, reported).
void PhaseFour::queueEvent(unsigned long eventTime, int s, SignalValue sigValue) {
    PhaseThree& p3 = *phaseThree;
    if (eventTime < p3.scheduledTimes[s]) return queueLateEvent(eventTime, s, sigValue);
    if (!skewHeap.hasFreeNode()) return queueEventInNewBlock(eventTime, s, sigValue);
    p3.scheduledSignals[s] = sigValue;
    p3.scheduledTimes[s] = eventTime;
    p3.whenScheduled[s] = time;
    skewHeap.addToFreeNode(eventTime, signalChange, s, sigValue);
}

void PhaseFour::queueLateEvent(unsigned long eventTime, int s, SignalValue sigValue) {
    const unsigned long last = phaseThree->scheduledTimes[s];
    if (last == largestTime) return runOutOfTime(s, 0);
    if (sigValue != UNINITIALIZED && sigValue != XXX) reportTimeWarp(eventTime, s, sigValue);
    queueEvent(last + 1, s, sigValue);
}

void PhaseFour::queueEventInNewBlock(unsigned long eventTime, int s, SignalValue sigValue) {
    skewHeap.addBlock();
    queueEvent(eventTime, s, sigValue);
}

void PhaseFour::altSignalTransition(int signalSerialNumber, SignalValue newSignalValue,
                                    int deltaTime) {
    if (deltaTime < 0 || deltaTime > longestAltDelta)
        return runOutOfTime(signalSerialNumber, deltaTime);
    signalTransition(signalSerialNumber, newSignalValue, deltaTime + defaultQuickTimeDelta,
                     deltaTime + defaultLazyTimeDelta);
}

void PhaseFour::runOutOfTime(int s, long long delay) {
    done = 1;
    if (timeRanOut) return;
    timeRanOut = true;
    cerr << (delay < 0 ? "NEGATIVE DELAY" : "TIME OVERFLOW") << "  sigNr = " << s
         << " sigName = " << phaseTwo->signalNames[s]
         << "\n  a change requested at time = " << time;
    if (delay < 0)
        cerr << " with the delay " << delay << " would land before it";
    else
        cerr << " would land beyond the largest time " << largestTime;
    cerr << ".  The run ends." << endl;
}

void PhaseFour::reportTimeWarp(unsigned long eventTime, int s, SignalValue sigValue) {
    const PhaseThree& p3 = *phaseThree;
    cerr << "TIME WARP"
         << "  sigNr = " << s << " sigName = " << phaseTwo->signalNames[s]
         << "\n already sked to become " << signalValueName(p3.scheduledSignals[s])
         << " at time = " << p3.scheduledTimes[s]
         << ", which was queued at time = " << p3.whenScheduled[s] << endl;
    cerr << "  Now scheduling to become " << signalValueName(sigValue) << " at time = " << eventTime
         << ".  Now Queueing-time = " << time << endl;
}

// Ownership of a shared wire:
//   scheduled UNINITIALIZED/XXX -> pass the request on; a buffer that
//                                  drives the wire to ZERO/ONE from here
//                                  becomes its owner
//   scheduled HIZ               -> the requester becomes the owner, pass on
//   scheduled ZERO/ONE          -> only the owner passes; others are refused
// So the buffer that drove a wire to a level can always change it again,
// and a second buffer driving it meanwhile is refused, even on a wire that
// never floated. A wire at ZERO/ONE with no owner at all (driven by
// something other than a buffer) is taken by the buffer that asks.
void PhaseFour::tsbSignalTransition(int cind, int signalSerialNumber, SignalValue newSignalValue,
                                    int quickTime, int lazyTime) {
    std::unordered_map<int, int>& m = tristateOwners;
    SignalValue oldSignalValue = phaseThree->scheduledSignals[signalSerialNumber];
    switch (oldSignalValue) {
    case UNINITIALIZED:
    case XXX:
        if (newSignalValue == ZERO || newSignalValue == ONE) m[signalSerialNumber] = cind;
        break;
    case HIZ: m[signalSerialNumber] = cind; break;
    case ZERO:
    case ONE: {
        auto owner = m.find(signalSerialNumber);
        if (owner == m.end()) {
            m[signalSerialNumber] = cind;
        } else if (owner->second != cind) {
            if (newSignalValue == ONE || newSignalValue == ZERO)
                std::cout << "Another Tsb at " << phaseTwo->rcpos[cind]
                          << (newSignalValue == ONE
                                  ? " is trying to drive it to ONE, this is not allowed"
                                  : " is trying to drive it to ZERO, this is not allowed")
                          << endl;
            return;
        }
        break;
    }
    }
    signalTransition(signalSerialNumber, newSignalValue, quickTime, lazyTime);
}

}  // namespace tessarel
