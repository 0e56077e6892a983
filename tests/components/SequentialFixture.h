// SequentialFixture -- running one test program's circuit by the loop itself:
// each step changes some input wires one time unit ahead, lets the circuit
// settle, and then reads the component's state, its settled outputs and what
// it printed. Inputs are plain undriven wires, so only the steps move them.
// The including program defines description(), its one circuit.
#ifndef TESSAREL_TESTS_COMPONENTS_SEQUENTIAL_FIXTURE_H
#define TESSAREL_TESTS_COMPONENTS_SEQUENTIAL_FIXTURE_H

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "Sim.h"
#include "driver/SimSteps.h"
#include "capture/CapturePhase.h"
#include "config/CommandLine.h"
#include "driver/RunLoop.h"
#include "elaboration/CircuitArrays.h"
#include "elaboration/WireState.h"
#include "kernel/Scheduler.h"
#include "ssiPh1.h"

using namespace tessarel;

// The program's one circuit, defined by the test program.
void description();

// One placed component: its number, its input wires in the order that the
// step tables of its test use, and its output wires.
struct Placed {
    int cind = -1;
    std::vector<int> in, out;
};

inline std::vector<int> wiresOf(const Signal& s) {
    return std::vector<int>(s.serialNumber, s.serialNumber + s.length);
}
inline std::vector<int> wiresOf(std::initializer_list<const Signal*> bundles) {
    std::vector<int> all;
    for (const Signal* s : bundles)
        all.insert(all.end(), s->serialNumber, s->serialNumber + s->length);
    return all;
}
inline int next() { return phaseOne->componentList.numberOfComponents; }

const SignalValue Z = ZERO, U = UNINITIALIZED, X = XXX, H = HIZ, O = ONE;
// Keep the wire as it is: no level, but within the range that the
// enumeration can hold (0 to 7), so that copying it is well defined.
const SignalValue K = static_cast<SignalValue>(7);

// Runs until nothing is queued or activated; returns what was printed.
inline std::string settle() {
    testing::internal::CaptureStderr();
    runPasses();
    return testing::internal::GetCapturedStderr();
}

// Captures and elaborates the description once per program.
inline void build() {
    static bool ready = false;
    if (ready)
        return;
    ready = true;
    testing::internal::CaptureStderr();
    captureAndElaborate(description);
    config.useXDisplay = 0;
    createRunPhases();
    startRun();
    testing::internal::GetCapturedStderr();
}

// A fresh run of the whole circuit from time 0, optionally with some wires
// already at a level when the first pass evaluates every component.
inline std::string restart(const std::vector<std::pair<int, SignalValue>>& startLevels = {}) {
    build();
    phaseFour->runInitialize();
    for (const auto& wl : startLevels) {
        phaseThree->currentSignals[wl.first] = wl.second;
        phaseThree->scheduledSignals[wl.first] = wl.second;
    }
    return settle();
}

// Queues the given levels on the input wires one time unit from now.
inline void change(const Placed& c, const std::vector<SignalValue>& levels) {
    for (size_t k = 0; k < levels.size(); ++k)
        if (levels[k] != K)
            phaseFour->recordEventQueueInput(
                Event(phaseFour->time + 1, signalChange, c.in[k], levels[k]));
}

inline std::vector<SignalValue> outputs(const Placed& c) {
    std::vector<SignalValue> v;
    for (int w : c.out)
        v.push_back(phaseThree->currentSignals[w]);
    return v;
}

struct Step {
    const char* what;
    std::vector<SignalValue> in;  // new input levels, K = unchanged
    int state;  // the state after settling
    std::vector<SignalValue> out;  // the settled outputs
    std::string printed = "";  // standard error while settling
};

inline void run(const Placed& c, const std::vector<Step>& steps) {
    for (const Step& s : steps) {
        change(c, s.in);
        EXPECT_EQ(settle(), s.printed) << s.what;
        EXPECT_EQ(phaseTwo->state[c.cind], s.state) << s.what;
        EXPECT_EQ(outputs(c), s.out) << s.what;
    }
}

// The numbers' wires, element 0 first, for the given value.
inline std::vector<SignalValue> bits(unsigned value, int width) {
    std::vector<SignalValue> v;
    for (int i = 0; i < width; i++)
        v.push_back(value >> i & 1 ? O : Z);
    return v;
}
inline std::vector<SignalValue> join(std::vector<SignalValue> a, const std::vector<SignalValue>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// One row of a family's registration table.
struct Registered {
    const Placed* c;
    ComponentKind kind;
    void (*evaluate)(int);
    const char* label;
    int dataInputs, controlInputs;
};

// Each kind registers its kind, evaluator, label and bundles, and nothing
// else: no pane, no handler, no shared outputs; only the adder has an
// integer parameter (its width).
inline void expectRegistered(const std::vector<Registered>& cases) {
    restart();
    const PhaseTwo& p = *phaseTwo;
    for (const auto& k : cases) {
        const int c = k.c->cind;
        EXPECT_EQ(p.kind[c], k.kind) << k.label;
        EXPECT_EQ(p.logicEvaluate[c], k.evaluate) << k.label;
        EXPECT_STREQ(p.decal[c], k.label);
        EXPECT_EQ(p.numberOfDataInputs[c], k.dataInputs) << k.label;
        EXPECT_EQ(p.numberOfControlInputs[c], k.controlInputs) << k.label;
        EXPECT_EQ(p.numberOfOutputs[c], static_cast<int>(k.c->out.size())) << k.label;
        EXPECT_EQ(p.outputOverloadable[c], 0) << k.label;
        EXPECT_EQ(p.selfActivating[c], 0) << k.label;
        EXPECT_EQ(p.drawDynamic[c], nullptr) << k.label;
        EXPECT_EQ(p.xEventTriggered[c], nullptr) << k.label;
        EXPECT_EQ(p.numberOfIntegerParameters[c], k.kind == ComponentKind::Adder ? 1 : 0)
            << k.label;
    }
}

#endif