// The connectivity report and the activation lists (which components a
// change of each wire wakes up), on one small circuit with every case.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "Sim.h"
#include "driver/SimSteps.h"
#include "elaboration/CircuitArrays.h"
#include "elaboration/WireState.h"
#include "harness/WireNames.h"
#include "ssiPh1.h"

using namespace tessarel;

namespace {

int wu, wt, wm, wg[6], ws;

void description() {
    Signal u(1, "u"), t(1, "t"), m(1, "m"), g(6, "g"), s(1, "s");
    wu = u.serialNumber[0];
    wt = t.serialNumber[0];
    wm = m.serialNumber[0];
    for (int i = 0; i < 6; ++i) wg[i] = g.serialNumber[i];
    ws = s.serialNumber[0];

    And(SD("1a", 0), (u, u), g[0]);            // 0: one undriven wire on both inputs
    Iand(SD("1b", 0), t, Zero, g[1]);          // 1: undriven true (control) input
    Module(SD("2a", 0), "Box", One, m);        // 2: the only driver of m
    Or(SD("2b", 0), (g[0], m), g[2]);          // 3
    Switch(SD("3a", 0), s, 's', Zero, "");     // 4: self-activating
    And(SD("3b", 0), (s, g[2], s), g[3]);      // 5: s twice; g3 feeds nothing
    Xor(SD("3c", 0), (g[4], s), g[4]);         // 6: its output feeds itself
    Iand(SD("4a", 0), g[2], g[2], g[5]);       // 7: g2 as data and as control
}

void elaborate() {
    static bool ready = false;
    if (ready) return;
    ready = true;
    testing::internal::CaptureStderr();
    captureAndElaborate(description);
    testing::internal::GetCapturedStderr();
}

std::vector<int> listOf(int wire) {
    const int* l = phaseThree->activationList[wire];
    return std::vector<int>(l, l + phaseThree->lengthOfActivationList[wire]);
}

}  // namespace

TEST(WireState, WiresStartAtTheirStartLevelsWithNothingActivated) {
    elaborate();
    const PhaseThree& p = *phaseThree;
    EXPECT_EQ(p.currentSignals[0], ZERO);
    EXPECT_EQ(p.currentSignals[1], ONE);
    EXPECT_EQ(p.scheduledSignals[0], ZERO);
    EXPECT_EQ(p.scheduledSignals[1], ONE);
    for (int w = 2; w < phaseTwo->numberOfSignals; ++w) {
        EXPECT_EQ(p.currentSignals[w], UNINITIALIZED) << "wire " << w;
        EXPECT_EQ(p.scheduledSignals[w], UNINITIALIZED) << "wire " << w;
    }
    for (int c = 0; c < phaseTwo->numberOfComponents; ++c)
        EXPECT_EQ(p.activation.componentsActivated[c], 0) << "component " << c;
    EXPECT_EQ(p.activation.numberActivated(), 0);
}

TEST(WireState, ConnectivityReportNamesEveryUndrivenInput) {
    elaborate();
    // Constants, wires driven only by a macro box and wires driven by any
    // output count as driven; one undriven wire on two inputs counts twice.
    const std::string u = std::to_string(wu), t = std::to_string(wt);
    testing::internal::CaptureStderr();
    phaseThree->checkConnectivity();
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "Warning -- signal[" + u + "] u[0] has no driver, cmp = 0 And at 1a has unconnected "
              "DATA input, position = 0\n"
              "Warning -- signal[" + u + "] u[0] has no driver, cmp = 0 And at 1a has unconnected "
              "DATA input, position = 1\n"
              "Warning -- signal[" + t + "] has no driver, cmp = 1 Iand at 1b has unconnected "
              "CONTROL input, position = 0\n"
              "There are 3 inputUnconnectedWarnings\n");
}

TEST(WireState, ActivationListsNameEachReaderOnceInIncreasingOrder) {
    elaborate();
    const struct {
        const char* what;
        int wire;
        std::vector<int> components;
    } cases[] = {
        {"Zero feeds the Iand's complemented input", 0, {1}},
        {"One feeds the box", 1, {2}},
        {"u, twice on one gate", wu, {0}},
        {"t, a control input", wt, {1}},
        {"m, driven by the box", wm, {3}},
        {"g0, the output of 0", wg[0], {3}},
        {"g1, read by nobody", wg[1], {}},
        {"g2, data and control of 7", wg[2], {5, 7}},
        {"g3, read by nobody", wg[3], {}},
        {"g4, fed back into 6", wg[4], {6}},
        {"g5, read by nobody", wg[5], {}},
        {"s, the switch's own output", ws, {4, 5, 6}},
    };
    for (const auto& c : cases) EXPECT_EQ(listOf(c.wire), c.components) << c.what;
}

TEST(WireState, ActivatedComponentsAreTakenOnceInIncreasingNumber) {
    elaborate();
    PhaseThree& p = *phaseThree;
    const int n = phaseTwo->numberOfComponents;
    p.activation.activate(5);
    p.activation.activate(2);
    p.activation.activate(5);
    EXPECT_EQ(p.activation.numberActivated(), 2);
    EXPECT_EQ(p.activation.componentsActivated[5], 1);
    EXPECT_EQ(p.activation.componentsActivated[3], 0);
    std::vector<int> taken;
    p.activation.takeActivated([&](int c) { taken.push_back(c); });
    EXPECT_EQ(taken, (std::vector<int>{2, 5}));
    EXPECT_EQ(p.activation.numberActivated(), 0);
    EXPECT_EQ(p.activation.componentsActivated[5], 0);

    p.activation.activateAll();
    ASSERT_EQ(p.activation.numberActivated(), n);
    taken.clear();
    p.activation.takeActivated([&](int c) { taken.push_back(c); });
    ASSERT_EQ(static_cast<int>(taken.size()), n);
    for (int c = 0; c < n; ++c) {
        EXPECT_EQ(taken[c], c);
        EXPECT_EQ(p.activation.componentsActivated[c], 0);
    }
}

TEST(WireState, ReadersOfEachWireAreMarkedAsItsActivationListNames) {
    elaborate();
    PhaseThree& p = *phaseThree;
    for (int wire = 0; wire < phaseTwo->numberOfSignals; ++wire) {
        p.activation.activateReaders(wire);
        std::vector<int> taken;
        p.activation.takeActivated([&](int c) { taken.push_back(c); });
        EXPECT_EQ(taken, listOf(wire)) << "wire " << wire;
    }
}

// A set of three levels (40000 components): readers on both sides of word
// and level boundaries, wires that share readers, a wire without any.
TEST(WireState, ReadersOfSeveralWiresAreTakenOnceInIncreasingNumber) {
    ActivationSet set;
    set.allocate(40000);
    std::vector<std::vector<int>> wires = {
        {0, 1, 63, 64, 65, 4095, 4096, 39999},  // word and level boundaries
        {},                                     // no reader
        {},                                     // 100 .. 400, below
        {7, 64},                                // shares 64 with wire 0
    };
    for (int c = 100; c <= 400; ++c) wires[2].push_back(c);
    std::vector<const int*> starts;
    std::vector<int> lengths;
    for (const std::vector<int>& l : wires) {
        starts.push_back(l.data());
        lengths.push_back(static_cast<int>(l.size()));
    }
    set.setReaders(starts.data(), lengths.data(), static_cast<int>(wires.size()));

    struct Pass {
        std::vector<int> marked;  // wires whose readers the pass marks
    };
    for (const Pass& pass : {Pass{{0, 2, 3}}, Pass{{1}}, Pass{{3}}, Pass{{2, 0}}}) {
        std::vector<int> expected;
        for (int w : pass.marked) {
            set.activateReaders(w);
            expected.insert(expected.end(), wires[w].begin(), wires[w].end());
        }
        std::sort(expected.begin(), expected.end());
        expected.erase(std::unique(expected.begin(), expected.end()), expected.end());
        EXPECT_EQ(set.anyActivated, !expected.empty());
        EXPECT_EQ(set.numberActivated(), static_cast<int>(expected.size()));
        std::vector<int> taken;
        set.takeActivated([&](int c) { taken.push_back(c); });
        EXPECT_EQ(taken, expected);
        EXPECT_EQ(set.numberActivated(), 0);
    }
}
