// The run loop without a display, watched through two recording components
// whose input wires the tests drive by queueing events directly: when
// components are evaluated, what each pass applies, and how done, the stop
// time, restart, halt and stall act on the loop.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "Sim.h"
#include "driver/SimSteps.h"
#include "TestSupport.h"
#include "addStCmp.h"
#include "config/CommandLine.h"
#include "driver/RunLoop.h"
#include "elaboration/CircuitArrays.h"
#include "elaboration/WireState.h"
#include "kernel/EvaluationPass.h"
#include "kernel/Scheduler.h"

using namespace tessarel;

namespace {

// One evaluation as the recorder saw it: the component, the run time, the level on its data input
// 0, and the state it held before the recorder set it to 1.
struct Seen {
    int cind;
    unsigned long time;
    SignalValue input;
    int state;
    bool operator==(const Seen& o) const {
        return cind == o.cind && time == o.time && input == o.input && state == o.state;
    }
};
// Lets a failing vector comparison print each record readably.
std::ostream& operator<<(std::ostream& os, const Seen& s) {
    return os << "{cmp " << s.cind << " t=" << s.time << " in=" << s.input << " state=" << s.state
              << "}";
}

// Filled by recorder in evaluation order and cleared in SetUp, so each test compares from the
// start of its own run.
std::vector<Seen> seen;
// Only component A has a start handler, so this counts run starts.
int starts;
// Run after each record; tests use it to set done, reStart or haltFlag at a chosen component and
// time.
std::function<void(int)> onEvaluate;
int w1, w2;  // the inputs of components 1 and 0

// Notes every evaluation, then marks its state so that a reset shows.
void recorder(int cind) {
    // The state is read before it is set to 1, so a 0 here means the component's state was reset
    // since its last evaluation.
    seen.push_back({cind, phaseFour->time,
                    phaseThree->currentSignals[phaseTwo->dataInputs[cind][0]],
                    phaseTwo->state[cind]});
    phaseTwo->state[cind] = 1;
    if (onEvaluate) onEvaluate(cind);
}
void recorderStart(int) { ++starts; }

// Component A (index 0) reads w2 and component B (index 1) reads w1, each with its own output bit.
// A change on w1 therefore wakes component 1, and one on w2 wakes component 0.
void description() {
    Signal a(1, "w1"), b(1, "w2"), o(2, "o");
    w1 = a.serialNumber[0];
    w2 = b.serialNumber[0];
    const SecondaryEvaluatePointer none = noSecondaryEvaluator;
    addStandardComponent(recorder, none, nullptr, nullptr, recorderStart, nullptr, 0, 0, "A",
                         SD("1a", 0), b, Signal(0, "UnNamed"), o[0], 0, nullptr, 0, nullptr, 0, 0,
                         0);
    addStandardComponent(recorder, none, nullptr, nullptr, nullptr, nullptr, 0, 0, "B",
                         SD("1b", 0), a, Signal(0, "UnNamed"), o[1], 0, nullptr, 0, nullptr, 0, 0,
                         0);
}

class RunLoop : public testing::Test {
protected:
    void SetUp() override {
        buildOnce(description);
        // These flags and the stop time are globals that the loop reads. They are cleared before
        // startRun so that no test inherits another's.
        done = reStart = haltFlag = stallLevel = 0;
        config.stopTime = 0;
        seen.clear();
        starts = 0;
        onEvaluate = nullptr;
        startRun();
    }
    void TearDown() override {
        // Cleared again so that a test that stops early on a failure leaves nothing set for the
        // next one.
        done = reStart = haltFlag = stallLevel = 0;
        config.stopTime = 0;
        onEvaluate = nullptr;
    }
    static void at(unsigned long t, int wire, SignalValue v) {
        // Queues a wire change on the skew heap directly, as if a component had scheduled it.
        phaseFour->skewHeap.add(Event(t, signalChange, wire, v));
    }
    // Both components, evaluated once at time 0 of a run.
    static std::vector<Seen> firstPass() {
        // startRun activates every component, so the first runPasses evaluates both at time 0,
        // with UNINITIALIZED inputs and state 0.
        return {{0, 0, UNINITIALIZED, 0}, {1, 0, UNINITIALIZED, 0}};
    }
    static std::vector<Seen> then(std::vector<Seen> v, std::initializer_list<Seen> more) {
        v.insert(v.end(), more);
        return v;
    }
};

}  // namespace

TEST_F(RunLoop, StartUpPutsEveryWireAtItsStartLevelAndCallsTheStartHandlers) {
    EXPECT_EQ(starts, 1);
    EXPECT_EQ(phaseFour->time, 0u);
    EXPECT_TRUE(phaseFour->skewHeap.isEmpty());
    // The constant wires 0 and 1 hold ZERO and ONE, while the recorders' inputs wait at
    // UNINITIALIZED.
    EXPECT_EQ(phaseThree->currentSignals[0], ZERO);
    EXPECT_EQ(phaseThree->currentSignals[1], ONE);
    EXPECT_EQ(phaseThree->currentSignals[w1], UNINITIALIZED);
    EXPECT_EQ(phaseThree->activation.componentsActivated[0], 1);
    EXPECT_EQ(phaseThree->activation.componentsActivated[1], 1);
    EXPECT_EQ(done, 0);
}

TEST_F(RunLoop, RunInitializeClearsTheRunButKeepsTheCircuit) {
    phaseFour->time = 77;
    at(90, w1, ONE);
    at(95, w2, ZERO);
    phaseThree->currentSignals[0] = XXX;
    phaseThree->scheduledSignals[0] = HIZ;
    phaseThree->currentSignals[w1] = ONE;
    phaseThree->scheduledSignals[w1] = XXX;
    phaseThree->scheduledTimes[w1] = 9;
    phaseThree->whenScheduled[w1] = 3;
    phaseTwo->state[1] = 5;
    // Time, queued events, levels, schedule fields and component state all return to their start,
    // yet both components are activated again.
    phaseFour->runInitialize();
    EXPECT_EQ(phaseFour->time, 0u);
    EXPECT_TRUE(phaseFour->skewHeap.isEmpty());
    EXPECT_EQ(phaseFour->skewHeap.getLength(), 0);
    EXPECT_EQ(phaseThree->currentSignals[0], ZERO);
    EXPECT_EQ(phaseThree->scheduledSignals[0], ZERO);
    EXPECT_EQ(phaseThree->currentSignals[w1], UNINITIALIZED);
    EXPECT_EQ(phaseThree->scheduledSignals[w1], UNINITIALIZED);
    EXPECT_EQ(phaseThree->scheduledTimes[w1], 0u);
    EXPECT_EQ(phaseThree->whenScheduled[w1], 0u);
    EXPECT_EQ(phaseTwo->state[1], 0);
    EXPECT_EQ(phaseThree->activation.componentsActivated[0], 1);
    EXPECT_EQ(phaseThree->activation.componentsActivated[1], 1);
}

TEST_F(RunLoop, ReturnsOnceTheCircuitHasSettled) {
    at(50, w1, ONE);
    runPasses();
    // After the time-0 pass, the event at 50 wakes component 1, which sees ONE and state 1 from
    // its first evaluation. The empty heap then ends the loop.
    EXPECT_EQ(seen, then(firstPass(), {{1, 50, ONE, 1}}));
    EXPECT_EQ(phaseFour->time, 50u);
    EXPECT_EQ(phaseThree->currentSignals[w1], ONE);
    EXPECT_TRUE(phaseFour->skewHeap.isEmpty());
}

TEST_F(RunLoop, OnlyChangesActivateReaders) {
    at(10, w1, ONE);
    // Time still advances to 20 to apply it, but the level does not change, so no component is
    // woken.
    at(20, w1, ONE);  // the level it already has
    runPasses();
    EXPECT_EQ(seen, then(firstPass(), {{1, 10, ONE, 1}}));
    EXPECT_EQ(phaseFour->time, 20u);
}

TEST_F(RunLoop, EventsOfOneTimeAreAllAppliedBeforeTheNextEvaluation) {
    at(10, w1, ONE);
    at(10, w1, ZERO);  // comes out second: the last level applied
    runPasses();
    EXPECT_EQ(seen, then(firstPass(), {{1, 10, ZERO, 1}}));
}

TEST_F(RunLoop, ActivatedComponentsAreEvaluatedInComponentOrder) {
    at(10, w1, ONE);  // marks component 1 first
    at(10, w2, ONE);  // then component 0
    // Component 1 was activated first, but the records show component 0 first because the pass
    // walks components by index.
    runPasses();
    EXPECT_EQ(seen, then(firstPass(), {{0, 10, ONE, 1}, {1, 10, ONE, 1}}));
}

// The evaluation pass on its own: a component is drawn right after its own
// evaluation, before the next one is evaluated, and only when it has a
// drawing function and the layer above shows it.
TEST_F(RunLoop, EvaluationPassDrawsEachShownComponentRightAfterItsEvaluation) {
    // Static, so that the captureless lambdas below can reach it; draw must convert to a plain
    // function pointer.
    static std::vector<std::string> calls;
    struct Case {
        bool draws[2];  // which components have a drawing function
        int shown;      // the one component shown; -1: both
        std::vector<std::string> calls;
    };
    const Case cases[] = {
        {{true, true}, 0, {"evaluate 0", "draw 0", "evaluate 1"}},
        {{true, true}, 1, {"evaluate 0", "evaluate 1", "draw 1"}},
        {{false, true}, -1, {"evaluate 0", "evaluate 1", "draw 1"}},
    };
    onEvaluate = [](int c) { calls.push_back("evaluate " + std::to_string(c)); };
    const PhaseTwo::functionPointer draw = [](int c) {
        calls.push_back("draw " + std::to_string(c));
    };
    for (const Case& c : cases) {
        calls.clear();
        for (int i = 0; i < 2; i++) phaseTwo->drawDynamic[i] = c.draws[i] ? draw : nullptr;
        // Each case activates both again, because the pass leaves none activated, as the checks
        // below show.
        phaseThree->activation.activateAll();
        const int shown = c.shown;
        // The predicate decides for each component whether it is shown; a shown value of -1 shows
        // both.
        evaluateActivated([shown](int cind) { return shown < 0 || cind == shown; });
        EXPECT_EQ(calls, c.calls) << "shown " << c.shown;
        EXPECT_EQ(phaseThree->activation.numberActivated(), 0);
        EXPECT_EQ(phaseThree->activation.componentsActivated[0], 0);
        EXPECT_EQ(phaseThree->activation.componentsActivated[1], 0);
    }
    // Cleared so that later tests find no drawing function.
    phaseTwo->drawDynamic[0] = phaseTwo->drawDynamic[1] = nullptr;
}

TEST_F(RunLoop, StopTimeLetsThePassAtThatTimeRunAndEndsAfterTheNextEvents) {
    config.stopTime = 100;
    at(100, w1, ONE);
    at(105, w1, ZERO);
    at(150, w1, ONE);
    runPasses();
    // The pass at 100 evaluates component 1. The events at 105 are still applied, leaving w1 at
    // ZERO with no evaluation, and the event at 150 stays queued.
    EXPECT_EQ(seen, then(firstPass(), {{1, 100, ONE, 1}}));
    EXPECT_EQ(phaseFour->time, 105u);
    EXPECT_EQ(phaseThree->currentSignals[w1], ZERO);
    EXPECT_EQ(phaseFour->skewHeap.getLength(), 1);
}

TEST_F(RunLoop, DoneEndsTheLoopAtTheNextPass) {
    onEvaluate = [](int cind) {
        if (cind == 1 && phaseFour->time == 10) done = 1;
    };
    at(10, w1, ONE);
    at(30, w2, ONE);
    at(40, w1, ZERO);
    runPasses();
    // The pass that set done still applies the next events, then nothing runs.
    EXPECT_EQ(seen, then(firstPass(), {{1, 10, ONE, 1}}));
    // Time reaches 30 and w2 is ONE, yet component 0 is never evaluated for it.
    EXPECT_EQ(phaseFour->time, 30u);
    EXPECT_EQ(phaseThree->currentSignals[w2], ONE);
}

TEST_F(RunLoop, RestartBeginsAgainAtTimeZero) {
    onEvaluate = [](int cind) {
        if (cind == 1 && phaseFour->time == 10) reStart = 1;
    };
    at(10, w1, ONE);
    at(30, w2, ONE);
    at(80, w1, ZERO);
    runPasses();
    // Every component runs again at time 0 with its state reset; pending
    // events are gone and the start handlers ran a second time.
    EXPECT_EQ(seen, then(firstPass(), {{1, 10, ONE, 1}, {0, 0, UNINITIALIZED, 0},
                                       {1, 0, UNINITIALIZED, 0}}));
    // The loop clears reStart itself once it has begun again.
    EXPECT_EQ(reStart, 0);
    EXPECT_EQ(starts, 2);
    EXPECT_EQ(phaseFour->time, 0u);
    // w1 is back at UNINITIALIZED although it was ONE at 10, while constant wire 1 still holds
    // ONE.
    EXPECT_EQ(phaseThree->currentSignals[w1], UNINITIALIZED);
    EXPECT_EQ(phaseThree->currentSignals[w2], UNINITIALIZED);
    EXPECT_EQ(phaseThree->currentSignals[1], ONE);
    EXPECT_TRUE(phaseFour->skewHeap.isEmpty());
}

TEST_F(RunLoop, HaltFreezesTimeAndResumesWithThePendingEvents) {
    onEvaluate = [](int cind) {
        if (cind == 1 && phaseFour->time == 10) haltFlag = 1;
    };
    at(10, w1, ONE);
    at(30, w2, ONE);
    at(40, w1, ZERO);
    runPasses();  // without a display nothing can lift the halt
    // Halt stops the loop as done does: the events at 30 are applied without an evaluation, and
    // the event at 40 waits on the heap.
    EXPECT_EQ(seen, then(firstPass(), {{1, 10, ONE, 1}}));
    EXPECT_EQ(phaseFour->time, 30u);
    EXPECT_EQ(phaseFour->skewHeap.getLength(), 1);

    haltFlag = 0;
    onEvaluate = nullptr;
    runPasses();
    // With the halt lifted, component 0 is evaluated for the change at 30 that was applied before
    // the halt, then component 1 at 40.
    EXPECT_EQ(seen, then(firstPass(), {{1, 10, ONE, 1}, {0, 30, ONE, 1}, {1, 40, ZERO, 1}}));
    EXPECT_EQ(phaseFour->time, 40u);
}

TEST_F(RunLoop, EveryPassWaitsTwoToTheStallLevelMilliseconds) {
    // Ten changes from 10 to 100, each flipping w1, so every pass after time 0 evaluates component
    // 1.
    for (int k = 1; k <= 10; ++k) at(10ul * k, w1, (k % 2) ? ONE : ZERO);
    stallLevel = 3;
    auto begin = std::chrono::steady_clock::now();
    runPasses();
    auto elapsed = std::chrono::steady_clock::now() - begin;
    EXPECT_EQ(phaseFour->time, 100u);
    // Eleven passes of eight 1 ms sleeps each.
    EXPECT_GE(std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count(), 88);
}

TEST_F(RunLoop, CursorKeyStringIsReplayedAtStartUp) {
    std::strcpy(config.CursorKeyString, "0003");
    // startRun replays these keys; the checks show that they leave stallLevel at 3 and the halt
    // raised.
    startRun();
    // Emptied at once so that later startRun calls replay nothing; TearDown clears the flags the
    // keys set.
    config.CursorKeyString[0] = '\0';
    EXPECT_EQ(stallLevel, 3);
    EXPECT_EQ(haltFlag, 1);
}

TEST(RunLoopDeathTest, CircuitWithoutComponentsEndsAtOnce) {
    // The threadsafe style runs the body in a fresh process, so the empty circuit elaborated there
    // leaves this process's circuit to the other tests.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // Exit status 3 marks a loop that did not end with done set at time 0; only status 0 passes.
    EXPECT_EXIT(
        {
            captureAndElaborate([] {});
            config.useXDisplay = 0;
            createRunPhases();
            runSimulation();
            bool ok = done == 1 && phaseFour->time == 0;
            tearDownPhases();
            std::exit(ok ? 0 : 3);
        },
        testing::ExitedWithCode(0), "");
}
