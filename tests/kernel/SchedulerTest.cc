// Level requests becoming queued events: the transition table, the per-wire
// bookkeeping, TIME WARP and the tri-state ownership rules; and the events of
// the next time applied, waking their readers.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Sim.h"
#include "TestSupport.h"
#include "config/CommandLine.h"
#include "elaboration/CircuitArrays.h"
#include "elaboration/WireState.h"
#include "kernel/Scheduler.h"
#include "ssiPh1.h"

using namespace tessarel;

namespace {

int firstWire;  // twelve free wires w[0..11]
int busA, busB; // two components standing in for tri-state buffers
int reader;     // the one component that reads w[8]

void description() {
    Signal w(12, "w");
    firstWire = w.serialNumber[0];
    busA = 0;
    And(SD("2a", 0), One, w[10]);
    busB = 1;
    And(SD("3b", 0), One, w[11]);
    reader = 2;
    Not(SD("4c", 0), w[8], w[9]);
}

void setUpCircuit() {
    buildOnce(description);
    phaseFour->runInitialize();
}

struct Queued {
    unsigned long time;
    SignalValue level;
    bool operator==(const Queued& o) const { return time == o.time && level == o.level; }
};
std::ostream& operator<<(std::ostream& os, const Queued& q) {
    return os << q.level << "@" << q.time;
}

// Takes every queued event of one wire out of the queue, in queue order.
std::vector<Queued> drain(int wire) {
    std::vector<Queued> out;
    while (!phaseFour->skewHeap.isEmpty()) {
        Event e = phaseFour->skewHeap.min();
        phaseFour->skewHeap.removeMin();
        EXPECT_EQ(e.signalSerialNumber, wire);
        EXPECT_EQ(e.eventType, signalChange);
        out.push_back({e.time, e.sigValue});
    }
    return out;
}

void lastScheduled(int wire, SignalValue level, unsigned long at, unsigned long when) {
    phaseThree->scheduledSignals[wire] = level;
    phaseThree->scheduledTimes[wire] = at;
    phaseThree->whenScheduled[wire] = when;
}

}  // namespace

TEST(Scheduler, EveryLastLevelAgainstEveryRequest) {
    setUpCircuit();
    const int w = firstWire;
    const SignalValue levels[] = {ZERO, ONE, UNINITIALIZED, XXX, HIZ};
    // At time 100 with delays 7 and 10: quick is 107, lazy 110.
    struct Row {
        SignalValue last;
        std::vector<Queued> forRequest[5];  // in the order of levels[]
    };
    auto at = [](unsigned long t, SignalValue v) { return Queued{t, v}; };
    const Row rows[] = {
        {ZERO, {{}, {at(107, XXX), at(110, ONE)}, {at(110, HIZ)}, {at(107, XXX)}, {at(110, HIZ)}}},
        {ONE,
         {{at(107, XXX), at(110, ZERO)}, {}, {at(110, UNINITIALIZED)}, {at(110, XXX)}, {at(110, HIZ)}}},
        {UNINITIALIZED,
         {{at(107, XXX), at(110, ZERO)}, {at(107, XXX), at(110, ONE)}, {}, {at(107, XXX)}, {at(110, HIZ)}}},
        {XXX, {{at(110, ZERO)}, {at(110, ONE)}, {at(110, HIZ)}, {}, {at(110, HIZ)}}},
        {HIZ,
         {{at(107, XXX), at(110, ZERO)}, {at(107, XXX), at(110, ONE)}, {at(107, XXX)}, {at(107, XXX)}, {}}},
    };
    for (const Row& row : rows) {
        for (int r = 0; r < 5; ++r) {
            phaseFour->runInitialize();
            phaseFour->time = 100;
            lastScheduled(w, row.last, 60, 50);
            testing::internal::CaptureStderr();
            phaseFour->signalTransition(w, levels[r], 7, 10);
            EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
            const std::vector<Queued>& expected = row.forRequest[r];
            EXPECT_EQ(drain(w), expected) << "last " << row.last << ", request " << levels[r];
            if (expected.empty()) {
                EXPECT_EQ(phaseThree->scheduledSignals[w], row.last);
                EXPECT_EQ(phaseThree->scheduledTimes[w], 60u);
                EXPECT_EQ(phaseThree->whenScheduled[w], 50u);
            } else {
                // The bookkeeping holds the final event of the transition.
                EXPECT_EQ(phaseThree->scheduledSignals[w], expected.back().level);
                EXPECT_EQ(phaseThree->scheduledTimes[w], expected.back().time);
                EXPECT_EQ(phaseThree->whenScheduled[w], 100u);
            }
        }
    }
}

TEST(Scheduler, RequestsWorkAgainstTheScheduledLevelNotThePresentOne) {
    setUpCircuit();
    const int w = firstWire + 1;
    phaseThree->currentSignals[w] = ONE;  // present level differs; only the schedule counts
    lastScheduled(w, ZERO, 0, 0);
    phaseFour->signalTransition(w, ZERO, 7, 10);
    EXPECT_TRUE(phaseFour->skewHeap.isEmpty());
}

TEST(Scheduler, ALaterRequestLandsOnTheLastScheduledTimeWithoutAReport) {
    setUpCircuit();
    const int w = firstWire + 2;
    lastScheduled(w, ZERO, 0, 0);
    phaseFour->time = 100;
    phaseFour->signalTransition(w, ONE, 7, 10);
    EXPECT_EQ(phaseThree->scheduledSignals[w], ONE);
    EXPECT_EQ(phaseThree->scheduledTimes[w], 110u);
    EXPECT_EQ(phaseThree->whenScheduled[w], 100u);

    phaseFour->time = 103;
    testing::internal::CaptureStderr();
    phaseFour->signalTransition(w, ZERO, 7, 10);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    // XXX at 110 is not moved: it equals the last scheduled time. Of the two
    // events at 110 the queue's tie order gives the XXX first, so ONE is the
    // level the wire holds after time 110 is applied.
    EXPECT_EQ(drain(w), (std::vector<Queued>{{107, XXX}, {110, XXX}, {110, ONE}, {113, ZERO}}));
    EXPECT_EQ(phaseThree->scheduledSignals[w], ZERO);
    EXPECT_EQ(phaseThree->scheduledTimes[w], 113u);
    EXPECT_EQ(phaseThree->whenScheduled[w], 103u);
}

TEST(Scheduler, DefiniteLevelBeforeTheLastScheduledChangeIsATimeWarp) {
    setUpCircuit();
    const int w = firstWire + 3;
    lastScheduled(w, XXX, 20, 3);
    phaseFour->time = 5;
    testing::internal::CaptureStderr();
    phaseFour->signalTransition(w, ONE, 7, 10);
    const std::string n = std::to_string(w);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "TIME WARP  sigNr = " + n + " sigName = w[3]\n"
              " already sked to become XXX at time = 20, which was queued at time = 3\n"
              "  Now scheduling to become ONE at time = 15.  Now Queueing-time = 5\n");
    EXPECT_EQ(drain(w), (std::vector<Queued>{{21, ONE}}));
    EXPECT_EQ(phaseThree->scheduledSignals[w], ONE);
    EXPECT_EQ(phaseThree->scheduledTimes[w], 21u);
    EXPECT_EQ(phaseThree->whenScheduled[w], 5u);
}

TEST(Scheduler, UnknownLevelsAreMovedSilentlyOtherLevelsWithAReport) {
    setUpCircuit();
    const int w = firstWire + 4;
    const struct {
        SignalValue level;
        bool reported;
    } cases[] = {{XXX, false}, {UNINITIALIZED, false}, {HIZ, true}, {ZERO, true}, {ONE, true}};
    for (const auto& c : cases) {
        phaseFour->runInitialize();
        phaseFour->time = 2;
        lastScheduled(w, ONE, 50, 1);
        testing::internal::CaptureStderr();
        phaseFour->recordEventQueueInput(Event(10, signalChange, w, c.level));
        std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(err.rfind("TIME WARP", 0) == 0, c.reported) << c.level << ": " << err;
        EXPECT_EQ(drain(w), (std::vector<Queued>{{51, c.level}})) << c.level;
        EXPECT_EQ(phaseThree->scheduledTimes[w], 51u);
        EXPECT_EQ(phaseThree->whenScheduled[w], 2u);
    }
    // Through the request path: ONE to XXX lands at lazy, before 50.
    phaseFour->runInitialize();
    lastScheduled(w, ONE, 50, 0);
    testing::internal::CaptureStderr();
    phaseFour->signalTransition(w, XXX, 7, 10);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(drain(w), (std::vector<Queued>{{51, XXX}}));
}

TEST(Scheduler, TimedStimuliAddFourAndNineToTheirDelay) {
    setUpCircuit();
    const int w = firstWire + 5;
    lastScheduled(w, ZERO, 0, 0);
    phaseFour->time = 0;
    phaseFour->altSignalTransition(w, ONE, 50);
    EXPECT_EQ(drain(w), (std::vector<Queued>{{54, XXX}, {59, ONE}}));
}

// Times never wrap: a request whose change would land beyond the largest
// time, or before now, queues nothing, is reported once and ends the run;
// one that lands exactly on the largest time is queued as any other.
TEST(Scheduler, ChangesBeyondTheLargestTimeEndTheRun) {
    setUpCircuit();
    const int w = firstWire + 6;
    const unsigned long top = 18446744073709551615ul;  // 2^64 - 1
    const std::string beyond = " would land beyond the largest time 18446744073709551615.  The "
                               "run ends.\n";
    const struct {
        unsigned long now;
        unsigned long lastAt;  // the wire's last scheduled change: ZERO at this time
        bool alt;              // altSignalTransition(w, ONE, quick) instead of signalTransition
        int quick, lazy;
        std::vector<Queued> queued;
        std::string report;  // after "sigName = w[6]\n  a change requested at time = "
    } cases[] = {
        {top - 10, 0, false, 7, 10, {{top - 3, XXX}, {top, ONE}}, ""},
        {top - 10, 0, false, 7, 11, {}, "18446744073709551605" + beyond},
        {top, 0, false, 0, 1, {}, "18446744073709551615" + beyond},
        {top - 20, 0, true, 11, 0, {{top - 5, XXX}, {top, ONE}}, ""},
        {top - 20, 0, true, 12, 0, {}, "18446744073709551595" + beyond},
        {0, 0, true, 2147483638, 0, {{2147483642, XXX}, {2147483647, ONE}}, ""},
        {0, 0, true, 2147483639, 0, {}, "0" + beyond},
        {0, 0, true, 2147483647, 0, {}, "0" + beyond},
        // A change before the last one is moved behind it, and there is no
        // time behind the largest.
        {top - 10, top, false, 7, 10, {}, "18446744073709551605" + beyond},
        {5, 0, false, -1, 10, {}, "5 with the delay -1 would land before it.  The run ends.\n"},
        {5, 0, true, -4, 0, {}, "5 with the delay -4 would land before it.  The run ends.\n"},
    };
    for (const auto& c : cases) {
        phaseFour->runInitialize();
        phaseFour->timeRanOut = false;
        done = 0;
        phaseFour->time = c.now;
        lastScheduled(w, ZERO, c.lastAt, 0);
        testing::internal::CaptureStderr();
        if (c.alt)
            phaseFour->altSignalTransition(w, ONE, c.quick);
        else
            phaseFour->signalTransition(w, ONE, c.quick, c.lazy);
        const std::string err = testing::internal::GetCapturedStderr();
        const std::string what = "at " + std::to_string(c.now) + " delays " +
                                 std::to_string(c.quick) + ", " + std::to_string(c.lazy);
        EXPECT_EQ(drain(w), c.queued) << what;
        const bool ends = !c.report.empty();
        EXPECT_EQ(err, ends ? (c.report.find("delay -") != std::string::npos ? "NEGATIVE DELAY"
                                                                              : "TIME OVERFLOW") +
                                  std::string("  sigNr = ") + std::to_string(w) +
                                  " sigName = w[6]\n  a change requested at time = " + c.report
                            : "")
            << what;
        EXPECT_EQ(phaseFour->timeRanOut, ends) << what;
        EXPECT_EQ(done, ends ? 1 : 0) << what;
    }
    // Reported once: a second request in the same pass adds no line.
    testing::internal::CaptureStderr();
    phaseFour->signalTransition(w, ONE, -1, -1);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    done = 0;
    phaseFour->timeRanOut = false;
}

TEST(Scheduler, OnlyTheBufferThatTookAFloatingWireMayDriveIt) {
    setUpCircuit();
    const int w = firstWire + 6;
    auto request = [&](int cind, SignalValue v) {
        testing::internal::CaptureStdout();
        phaseFour->tsbSignalTransition(cind, w, v, 7, 10);
        return testing::internal::GetCapturedStdout();
    };
    lastScheduled(w, HIZ, 0, 0);
    phaseFour->time = 0;
    EXPECT_EQ(request(busA, ONE), "");  // A takes the wire
    EXPECT_EQ(drain(w), (std::vector<Queued>{{7, XXX}, {10, ONE}}));

    phaseFour->time = 20;
    EXPECT_EQ(request(busB, ZERO), "Another Tsb at 3b is trying to drive it to ZERO, this is not allowed\n");
    EXPECT_EQ(request(busB, ONE), "Another Tsb at 3b is trying to drive it to ONE, this is not allowed\n");
    EXPECT_EQ(request(busB, HIZ), "");  // dropped without a word
    EXPECT_EQ(request(busB, XXX), "");
    EXPECT_TRUE(phaseFour->skewHeap.isEmpty());
    EXPECT_EQ(phaseThree->scheduledSignals[w], ONE);

    EXPECT_EQ(request(busA, ZERO), "");  // the owner keeps driving
    EXPECT_EQ(drain(w), (std::vector<Queued>{{27, XXX}, {30, ZERO}}));
    phaseFour->time = 40;
    EXPECT_EQ(request(busA, HIZ), "");  // and lets go
    EXPECT_EQ(drain(w), (std::vector<Queued>{{50, HIZ}}));

    phaseFour->time = 60;
    EXPECT_EQ(request(busB, ONE), "");  // B takes the floating wire
    EXPECT_EQ(drain(w), (std::vector<Queued>{{67, XXX}, {70, ONE}}));
    EXPECT_EQ(request(busA, ZERO), "Another Tsb at 2a is trying to drive it to ZERO, this is not allowed\n");
    EXPECT_TRUE(phaseFour->skewHeap.isEmpty());
}

TEST(Scheduler, UnknownScheduledLevelsPassAnyBufferThrough) {
    setUpCircuit();
    const int w = firstWire + 7;
    for (SignalValue last : {UNINITIALIZED, XXX}) {
        phaseFour->runInitialize();
        lastScheduled(w, last, 0, 0);
        testing::internal::CaptureStdout();
        phaseFour->tsbSignalTransition(busB, w, ZERO, 7, 10);
        EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
        EXPECT_EQ(phaseThree->scheduledSignals[w], ZERO) << last;
    }
}

TEST(Scheduler, ARestartForgetsWhichBufferOwnedAWire) {
    setUpCircuit();
    const int w = firstWire + 7;
    lastScheduled(w, HIZ, 0, 0);
    phaseFour->tsbSignalTransition(busA, w, ONE, 7, 10);  // A takes the wire
    phaseFour->runInitialize();
    // After the restart the wire is at ONE without a buffer's help: the
    // first buffer that asks takes it, as on a first run.
    lastScheduled(w, ONE, 0, 0);
    testing::internal::CaptureStdout();
    phaseFour->tsbSignalTransition(busB, w, ZERO, 7, 10);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(drain(w), (std::vector<Queued>{{7, XXX}, {10, ZERO}}));
}

TEST(Scheduler, TheNextTimeIsAppliedWholeAndWakesTheReadersOfWhatChanged) {
    setUpCircuit();
    phaseThree->activation.takeActivated([](int) {});
    const int in = firstWire + 8, out = firstWire + 9;
    const unsigned long appliedBefore = phaseFour->eventsApplied;
    SkewHeap& queue = phaseFour->skewHeap;
    queue.add(Event(5, signalChange, out, ZERO));
    queue.add(Event(8, signalChange, in, ZERO));
    queue.add(Event(5, signalChange, in, ONE));
    queue.add(Event(5, signalChange, in, ONE));  // no change once the first is applied
    ASSERT_EQ(phaseFour->nextEventTime(), 5u);

    struct Change {
        unsigned long time;
        int wire;
        SignalValue level;
    };
    std::vector<Change> changes;
    phaseFour->applyNextTime([&changes](unsigned long t, int s, SignalValue v) {
        changes.push_back({t, s, v});
    });
    EXPECT_EQ(phaseFour->time, 5u);
    ASSERT_EQ(changes.size(), 2u);
    EXPECT_EQ(changes[0].wire, out);  // queue order among equal times
    EXPECT_EQ(changes[0].level, ZERO);
    EXPECT_EQ(changes[1].wire, in);
    EXPECT_EQ(changes[1].level, ONE);
    EXPECT_EQ(changes[1].time, 5u);
    EXPECT_EQ(phaseThree->currentSignals[in], ONE);
    EXPECT_EQ(phaseFour->eventsApplied, appliedBefore + 2);
    // Only the reader of the input is woken: nothing reads the output.
    EXPECT_EQ(phaseThree->activation.numberActivated(), 1);
    EXPECT_EQ(phaseThree->activation.componentsActivated[reader], 1);
    // The later event waits for the next call.
    EXPECT_EQ(phaseFour->queuedEvents(), 1);
    EXPECT_EQ(phaseFour->nextEventTime(), 8u);

    phaseFour->runInitialize();
    phaseFour->applyNextTime([](unsigned long, int, SignalValue) { FAIL() << "nothing queued"; });
    EXPECT_EQ(phaseFour->time, 0u);
}
