// Registration and the array form: what a description records ends up,
// entry by entry, in the arrays every run-time part reads.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "Sim.h"
#include "driver/SimSteps.h"
#include "TestSupport.h"
#include "addStCmp.h"
#include "capture/CapturePhase.h"
#include "capture/ComponentList.h"
#include "components/Gates.h"
#include "components/Stimuli.h"
#include "elaboration/CircuitArrays.h"
#include "ssiPh1.h"

using namespace tessarel;

namespace {

// Serial numbers of the description's wires, noted while it runs.
int wa0, wa1, wo[6], whz, wk[4], wp;
const int rawIntegers[] = {5, -6, 7};
const unsigned char rawBytes[] = {9, 8};
std::string captureReport;

void copyWires(const Signal& s, int* into) {
    for (int i = 0; i < s.length; ++i) into[i] = s.serialNumber[i];
}

void description() {
    Signal a(2, "a");
    Signal o(6, "o");
    Signal hz(1, HIZ, 0, "hz");
    Signal k(4, "k");
    Signal p(1, "p");
    wa0 = a.serialNumber[0];
    wa1 = a.serialNumber[1];
    copyWires(o, wo);
    whz = hz.serialNumber[0];
    copyWires(k, wk);
    wp = p.serialNumber[0];

    And(SD("1a", 0), a, o[0]);           // 0: the kind's own label
    And((SD("1b", 0), "Cin"), a, o[1]);  // 1: the designation's label wins
    visibleFlag = 0;
    Or(SD("1c", 0), a, o[2]);  // 2: registered without an icon
    visibleFlag = 1;
    Switch(SD("2a", 0), p, 'p', Zero, "sw");  // 3: the fourth component binds 'p'
    Switch(SD("2b", 0), k, 'a', One, "");     // 4..7: one component and key per wire
    Iand(SD(SD(SD("3a", 0), "bb", 0), "cc", 0), a[0], a[1], o[3]);  // 8: level 3
    const SecondaryEvaluatePointer none = noSecondaryEvaluator;
    addStandardComponent(nullptr, none, nullptr, nullptr, nullptr, nullptr, 1, 0, "Raw",
                         SD("4a", 0), (hz, a), Zero, o[4], 3, rawIntegers, 2, rawBytes, 2, 0,
                         3);  // 9
}

void elaborate() {
    static bool ready = false;
    if (ready) return;
    ready = true;
    testing::internal::CaptureStderr();
    captureAndElaborate(description);
    captureReport = testing::internal::GetCapturedStderr();
}

std::vector<int> ints(const int* p, int n) {
    return p ? std::vector<int>(p, p + n) : std::vector<int>();
}

}  // namespace

TEST(CircuitArrays, CountsAndTheCaptureReport) {
    elaborate();
    ASSERT_NE(phaseTwo, nullptr);
    EXPECT_EQ(phaseTwo->numberOfComponents, 10);
    EXPECT_EQ(phaseTwo->numberOfSignals, wp + 1);
    EXPECT_EQ(phaseTwo->numberOfSwitches, 5);
    EXPECT_EQ(phaseTwo->maxGraphicDisplayLevel, 3);
    // Components first, then signals, before anything the checks write.
    const std::string head =
        "There are 10 components.\nThere are " + std::to_string(wp + 1) + " signals.\n";
    EXPECT_EQ(captureReport.substr(0, head.size()), head);
}

TEST(CircuitArrays, SignalArraysHoldNamesValuesAndConstness) {
    elaborate();
    const PhaseTwo& p = *phaseTwo;
    EXPECT_STREQ(p.signalNames[0], "Zero[0]");
    EXPECT_STREQ(p.signalNames[1], "One[0]");
    EXPECT_EQ(p.constSignals[0], 1);
    EXPECT_EQ(p.constSignals[1], 1);
    EXPECT_EQ(p.signalInitializations[0], ZERO);
    EXPECT_EQ(p.signalInitializations[1], ONE);
    EXPECT_STREQ(p.signalNames[wa1], "a[1]");
    EXPECT_STREQ(p.signalNames[wo[5]], "o[5]");
    EXPECT_STREQ(p.signalNames[wk[2]], "k[2]");
    EXPECT_EQ(p.signalInitializations[wa0], UNINITIALIZED);
    EXPECT_EQ(p.constSignals[wa0], 0);
    EXPECT_EQ(p.signalInitializations[whz], HIZ);
    EXPECT_EQ(p.constSignals[whz], 0);
}

TEST(CircuitArrays, LabelsComeFromTheDesignationOrTheKind) {
    elaborate();
    const PhaseTwo& p = *phaseTwo;
    // A switch over four wires: each wire's own key and name.
    const char* expected[] = {"And",    "Cin",    "Or",     "p:sw", "a:k[3]",
                              "b:k[2]", "c:k[1]", "d:k[0]", "Iand", "Raw"};
    for (int c = 0; c < 10; ++c) EXPECT_STREQ(p.decal[c], expected[c]) << "component " << c;
    EXPECT_STREQ(p.rcpos[0], "1a");
    EXPECT_STREQ(p.rcpos[8], "3a.bb.cc");
    EXPECT_EQ(p.graphicLevel[0], 1);
    EXPECT_EQ(p.graphicLevel[8], 3);
}

TEST(CircuitArrays, IconIsLeftOutOnlyWhileInvisible) {
    elaborate();
    const PhaseTwo& p = *phaseTwo;
    EXPECT_NE(p.iconArrays[0], nullptr);
    EXPECT_NE(p.iconArrays[1], nullptr);
    EXPECT_EQ(p.iconArrays[2], nullptr);
    EXPECT_NE(p.iconArrays[3], nullptr);
}

TEST(CircuitArrays, ConnectionsInBundleOrderAndEmptyOnesAreNull) {
    elaborate();
    const PhaseTwo& p = *phaseTwo;
    EXPECT_EQ(ints(p.dataInputs[0], p.numberOfDataInputs[0]), (std::vector<int>{wa0, wa1}));
    EXPECT_EQ(p.numberOfControlInputs[0], 0);
    EXPECT_EQ(p.controlInputs[0], nullptr);
    EXPECT_EQ(ints(p.outputs[0], p.numberOfOutputs[0]), (std::vector<int>{wo[0]}));
    EXPECT_EQ(p.logicEvaluate[0], &and_);
    EXPECT_EQ(p.logicEvaluate[2], &or_);
    // The complemented bundle is the data input, the true one the control input.
    EXPECT_EQ(ints(p.dataInputs[8], p.numberOfDataInputs[8]), (std::vector<int>{wa1}));
    EXPECT_EQ(ints(p.controlInputs[8], p.numberOfControlInputs[8]), (std::vector<int>{wa0}));
    // Switches have no inputs and one wire each.
    EXPECT_EQ(p.numberOfDataInputs[3], 0);
    EXPECT_EQ(p.dataInputs[3], nullptr);
    EXPECT_EQ(ints(p.outputs[4], p.numberOfOutputs[4]), (std::vector<int>{wk[3]}));
    EXPECT_EQ(ints(p.outputs[7], p.numberOfOutputs[7]), (std::vector<int>{wk[0]}));
    // (hz, a): a first, then hz.
    EXPECT_EQ(ints(p.dataInputs[9], p.numberOfDataInputs[9]), (std::vector<int>{wa0, wa1, whz}));
    EXPECT_EQ(ints(p.controlInputs[9], p.numberOfControlInputs[9]), (std::vector<int>{0}));
}

TEST(CircuitArrays, FlagsHandlersAndParametersAreCopied) {
    elaborate();
    const PhaseTwo& p = *phaseTwo;
    EXPECT_EQ(p.selfActivating[3], 1);
    EXPECT_EQ(p.xEventTriggered[3], &toggleSwitch);
    EXPECT_EQ(p.drawDynamic[3], &switchPane);
    EXPECT_EQ(p.logicEvaluate[3], nullptr);
    EXPECT_EQ(p.selfActivating[0], 0);
    EXPECT_EQ(p.outputOverloadable[0], 0);
    EXPECT_EQ(p.xEventTriggered[0], nullptr);
    EXPECT_EQ(p.outputOverloadable[9], 1);
    EXPECT_EQ(p.logicEvaluate[9], nullptr);

    // A switch carries its init wire as its one integer parameter.
    EXPECT_EQ(ints(p.integerParameters[3], p.numberOfIntegerParameters[3]), (std::vector<int>{0}));
    EXPECT_EQ(ints(p.integerParameters[5], p.numberOfIntegerParameters[5]), (std::vector<int>{1}));
    EXPECT_EQ(p.numberOfIntegerParameters[0], 0);
    EXPECT_EQ(p.integerParameters[0], nullptr);

    EXPECT_EQ(ints(p.integerParameters[9], p.numberOfIntegerParameters[9]),
              (std::vector<int>{5, -6, 7}));
    EXPECT_NE(p.integerParameters[9], rawIntegers);  // a private copy

    // Each component knows the constructor that made it; the public form
    // registers a kind written outside the library.
    EXPECT_EQ(p.kind[0], ComponentKind::And);
    EXPECT_EQ(p.kind[2], ComponentKind::Or);
    EXPECT_EQ(p.kind[3], ComponentKind::Switch);
    EXPECT_EQ(p.kind[7], ComponentKind::Switch);
    EXPECT_EQ(p.kind[8], ComponentKind::Iand);
    EXPECT_EQ(p.kind[9], ComponentKind::Outside);
}

TEST(CircuitArrays, KeyTableListsBindingsInOrder) {
    elaborate();
    const PhaseTwo& p = *phaseTwo;
    const KeyBinding expected[5] = {
        {'p', 3, wp}, {'a', 4, wk[3]}, {'b', 5, wk[2]}, {'c', 6, wk[1]}, {'d', 7, wk[0]}};
    for (int i = 0; i < 5; ++i) {
        const KeyBinding& k = p.activationsFromWindow[i];
        EXPECT_EQ(k.keyChar, expected[i].keyChar) << "entry " << i;
        EXPECT_EQ(k.component, expected[i].component) << "entry " << i;
        EXPECT_EQ(k.wire, expected[i].wire) << "entry " << i;
    }
}

TEST(ComponentList, NumbersRecordsInOrderAndReportsTheCount) {
    testing::internal::CaptureStderr();
    {
        ComponentList list;
        EXPECT_EQ(list.numberOfComponents, 0);
        ComponentNode first{};
        first.kind = ComponentKind::Not;
        ComponentNode second{};
        second.kind = ComponentKind::Dff;
        EXPECT_EQ(list.add(first), 0);
        EXPECT_EQ(list.add(second), 1);
        ASSERT_EQ(list.records.size(), 2u);
        EXPECT_EQ(list.records[0].kind, ComponentKind::Not);
        EXPECT_EQ(list.records[1].kind, ComponentKind::Dff);
        EXPECT_EQ(list.numberOfComponents, 2);
    }
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "There are 2 components.\n");
}

// Texts and serial numbers go end to end into the list's blocks; an empty
// or absent text is the shared "" at place 0.
TEST(ComponentList, KeepsTextsAndWiresEndToEnd) {
    testing::internal::CaptureStderr();
    {
        ComponentList list;
        EXPECT_EQ(list.addText(nullptr), 0);
        EXPECT_EQ(list.addText(""), 0);
        const int ab = list.addText("ab");
        const int c = list.addText("c");
        EXPECT_STREQ(list.texts.data(), "");
        EXPECT_STREQ(list.texts.data() + ab, "ab");
        EXPECT_STREQ(list.texts.data() + c, "c");
        const int in[2] = {7, 3}, out[1] = {9};
        EXPECT_EQ(ComponentList::addInts(list.wires, in, 2), 0);
        EXPECT_EQ(ComponentList::addInts(list.wires, nullptr, 0), 2);
        EXPECT_EQ(ComponentList::addInts(list.wires, out, 1), 2);
        EXPECT_EQ(list.wires, (std::vector<int>{7, 3, 9}));
    }
    testing::internal::GetCapturedStderr();
}

// The cases below need a process of their own: a capture happens once.
TEST(CircuitArraysDeathTest, EmptyDescriptionStillHasLevelOne) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            captureAndElaborate([] {});
            bool ok = phaseTwo->numberOfComponents == 0 && phaseTwo->numberOfSignals == 2 &&
                      phaseTwo->numberOfSwitches == 0 && phaseTwo->maxGraphicDisplayLevel == 1;
            std::exit(ok ? 0 : 3);
        },
        testing::ExitedWithCode(0), exactly("There are 0 components.\nThere are 2 signals.\n"));
}

TEST(CircuitArraysDeathTest, FatalDiagnosticsStopAfterTheConversion) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(captureAndElaborate([] {
                    Signal w(1, "w");
                    And(SD("1a", 0), w, w);
                    phaseOne->fatalDiagnosticCount += 2;
                }),
                testing::ExitedWithCode(1), exactly("2 Fatal Diagnostic(s)--Can't Continue.\n"));
}
