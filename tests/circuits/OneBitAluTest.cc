// The one-bit ALU as shipped: its capture wire by wire and component by
// component, its layout, and its settled results for every input.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Sim.h"
#include "driver/SimSteps.h"
#include "components/Gates.h"
#include "components/Stimuli.h"
#include "components/Selectors.h"
#include "config/CommandLine.h"
#include "driver/RunLoop.h"
#include "elaboration/CircuitArrays.h"
#include "elaboration/WireState.h"
#include "kernel/Scheduler.h"

using namespace tessarel;

// The circuit description that setUpAlu passes to captureAndElaborate; every test below checks
// what it builds.
void simnet();

namespace {

std::string captureReport;

// Builds the circuit at most once per test process. The static flag makes later calls return at
// once, so every test shares one elaboration and one set of phase tables.
void setUpAlu() {
    static bool ready = false;
    if (ready) return;
    ready = true;
    config.useXDisplay = 0;
    // Standard error is captured around both calls so that the exact count lines they print can be
    // checked, along with the absence of anything else.
    testing::internal::CaptureStderr();
    captureAndElaborate(simnet);
    createRunPhases();
    captureReport = testing::internal::GetCapturedStderr();
}

// Copies n ints from p so that whole wire lists compare with EXPECT_EQ. A null p gives an empty
// vector whatever n is, which is how switches without data inputs and output components without
// outputs compare equal to {}.
std::vector<int> ints(const int* p, int n) {
    return p ? std::vector<int>(p, p + n) : std::vector<int>();
}

// The switches in component order drive c, a, b, s[1] and s[0].
const int switchWire[5] = {2, 3, 4, 5, 6};
// z and c_out of the ALU, wires 7 and 8 in creation order.
const int zWire = 7, carryWire = 8;

}  // namespace

// The report must be exactly the two count lines, so any warning printed during capture fails the
// test. Levels run from 1 for top-level components to 3 for the gates inside the Full_Adder.
TEST(Alu, CaptureReportsItsCountsAndNoWarning) {
    setUpAlu();
    EXPECT_EQ(captureReport, "There are 21 components.\nThere are 19 signals.\n");
    EXPECT_EQ(phaseTwo->numberOfSignals, 19);
    EXPECT_EQ(phaseTwo->numberOfComponents, 21);
    EXPECT_EQ(phaseTwo->numberOfSwitches, 5);
    EXPECT_EQ(phaseTwo->maxGraphicDisplayLevel, 3);
}

TEST(Alu, WiresInCreationOrder) {
    setUpAlu();
    const char* names[19] = {"Zero[0]",    "One[0]",    "c[0]",       "a[0]",      "b[0]",
                             "y[0]",       "x[0]",      "z[0]",       "c_out[0]",  "c_outX[0]",
                             "Out_Sum[0]", "Out_Not[0]", "Out_And[0]", "Out_Or[0]", "ns1[0]",
                             "ns0[0]",     "x[0]",      "y[0]",       "z[0]"};
    // Only wires 0 and 1, Zero and One, are constant. x, y and z appear twice because wires 16 to
    // 18 are the Full_Adder's inner nets, which reuse those names.
    for (int w = 0; w < 19; ++w) {
        EXPECT_STREQ(phaseTwo->signalNames[w], names[w]) << "wire " << w;
        EXPECT_EQ(phaseTwo->constSignals[w], w < 2 ? 1 : 0) << "wire " << w;
    }
}

TEST(Alu, ComponentsInRegistrationOrder) {
    setUpAlu();
    using V = std::vector<int>;
    // Wires 5 and 6, s[1] and s[0], feed the Mux control and, through the two Not gates, wires 14
    // and 15. The last And passes the Full_Adder carry on wire 9 to c_out only when both selects
    // are ZERO. The Mux picks z from wires 10 to 13: sum, not a, a and b, a or b.
    const struct {
        const char* position;
        int level;
        V data, control, out;
        const char* label;
    } rows[21] = {
        {"1a", 1, {}, {}, {2}, "c:c"},
        {"3a", 1, {}, {}, {3}, "a:a"},
        {"4a", 1, {}, {}, {4}, "b:b"},
        {"6a", 1, {}, {}, {5}, "1:y"},
        {"7a", 1, {}, {}, {6}, "0:x"},
        {"2b-5b", 1, {6, 5, 2, 4, 3}, {}, {8, 7}, "One_Bit_ALU"},
        {"2b-5b.aa", 2, {2, 4, 3}, {}, {10, 9}, "Full_Adder"},
        {"2b-5b.aa.aa", 3, {2, 4}, {}, {16}, "Xor"},
        {"2b-5b.aa.ab", 3, {3, 16}, {}, {10}, "Xor"},
        {"2b-5b.aa.bb", 3, {2, 4}, {}, {17}, "And"},
        {"2b-5b.aa.cb", 3, {16, 3}, {}, {18}, "And"},
        {"2b-5b.aa.bc-cc", 3, {18, 17}, {}, {9}, "Or"},
        {"2b-5b.aa", 2, {3}, {}, {11}, "Not"},
        {"2b-5b.aa", 2, {4, 3}, {}, {12}, "And"},
        {"2b-5b.aa", 2, {4, 3}, {}, {13}, "Or"},
        {"2b-5b.ab", 2, {10, 11, 12, 13}, {6, 5}, {7}, "Mux"},
        {"2b-5b.ab", 2, {5}, {}, {14}, "Not"},
        {"2b-5b.ab", 2, {6}, {}, {15}, "Not"},
        {"2b-5b.ab", 2, {9, 15, 14}, {}, {8}, "And"},
        {"3c", 1, {7}, {}, {}, "z"},
        {"1c", 1, {8}, {}, {}, "c_out"},
    };
    const PhaseTwo& p = *phaseTwo;
    for (int c = 0; c < 21; ++c) {
        EXPECT_STREQ(p.rcpos[c], rows[c].position) << "component " << c;
        EXPECT_EQ(p.graphicLevel[c], rows[c].level) << "component " << c;
        EXPECT_EQ(ints(p.dataInputs[c], p.numberOfDataInputs[c]), rows[c].data) << "component " << c;
        EXPECT_EQ(ints(p.controlInputs[c], p.numberOfControlInputs[c]), rows[c].control)
            << "component " << c;
        EXPECT_EQ(ints(p.outputs[c], p.numberOfOutputs[c]), rows[c].out) << "component " << c;
        EXPECT_STREQ(p.decal[c], rows[c].label) << "component " << c;
    }
    // Twelve components have evaluators, 7 to 18: the gates and the Mux. The switches, the ALU,
    // the Full_Adder and the two outputs have none.
    void (*const evaluators[21])(int) = {nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                         nullptr, xor_,    xor_,    and_,    and_,    or_,
                                         not_,    and_,    or_,     mux,     not_,    not_,
                                         and_,    nullptr, nullptr};
    for (int c = 0; c < 21; ++c) EXPECT_EQ(p.logicEvaluate[c], evaluators[c]) << "component " << c;
    // Components 0 to 4 are the switches. Each is self-activating and runs toggleSwitch on its X
    // event.
    for (int c = 0; c < 5; ++c) {
        EXPECT_EQ(p.xEventTriggered[c], &toggleSwitch) << "switch " << c;
        EXPECT_EQ(p.selfActivating[c], 1) << "switch " << c;
    }
    // Components 5 and 6, the ALU and the Full_Adder, are marked outputOverloadable. Their outputs
    // are also driven by the gates inside them.
    EXPECT_EQ(p.outputOverloadable[5], 1);
    EXPECT_EQ(p.outputOverloadable[6], 1);
}

TEST(Alu, KeysBindTheFiveSwitches) {
    setUpAlu();
    const KeyBinding keys[5] = {{'c', 0, 2}, {'a', 1, 3}, {'b', 2, 4}, {'1', 3, 5}, {'0', 4, 6}};
    for (int i = 0; i < 5; ++i) {
        const KeyBinding& k = phaseTwo->activationsFromWindow[i];
        EXPECT_EQ(k.keyChar, keys[i].keyChar) << "key " << i;
        EXPECT_EQ(k.component, keys[i].component) << "key " << i;
        EXPECT_EQ(k.wire, keys[i].wire) << "key " << i;
    }
}

TEST(Alu, TilesFollowThePositions) {
    setUpAlu();
    startRun();
    auto tile = [](int c) {
        const ScreenTile& t = phaseTwo->tile[c];
        return std::vector<int>{t.x, t.y, t.w, t.h};
    };
    using V = std::vector<int>;
    // Tile sizes follow the position strings. 2b-5b spans four rows, so tile 5 is 4 × 2396745 =
    // 9586980 tall. The inner components split its width into two columns of 2796202: aa at the
    // ALU's x, and ab at 5592405 + 2796202 = 8388607.
    EXPECT_EQ(tile(0), (V{0, 0, 5592405, 2396745}));
    EXPECT_EQ(tile(19), (V{11184810, 4793490, 5592405, 2396745}));
    EXPECT_EQ(tile(5), (V{5592405, 2396745, 5592405, 9586980}));
    EXPECT_EQ(tile(11), (V{7456539, 5592405, 932067, 6391320}));
    // The four components at 2b-5b.aa, then the four at 2b-5b.ab, stacked.
    const int aa[4] = {6, 12, 13, 14}, ab[4] = {15, 16, 17, 18};
    for (int k = 0; k < 4; ++k) {
        EXPECT_EQ(tile(aa[k]), (V{5592405, 2396745 + k * 2396745, 2796202, 2396745})) << k;
        EXPECT_EQ(tile(ab[k]), (V{8388607, 2396745 + k * 2396745, 2796202, 2396745})) << k;
    }
}

TEST(Alu, KeyPressesFromRest) {
    setUpAlu();
    startRun();
    runPasses();
    // The pointer is taken once and read after later passes, so these checks expect currentSignals
    // to stay the same array.
    const SignalValue* level = phaseThree->currentSignals;
    EXPECT_EQ(level[zWire], ZERO);
    EXPECT_EQ(level[carryWire], ZERO);
    toggleSwitch(1);  // a
    runPasses();
    EXPECT_EQ(level[zWire], ONE);
    EXPECT_EQ(level[carryWire], ZERO);
    toggleSwitch(2);  // b
    runPasses();
    EXPECT_EQ(level[zWire], ZERO);
    EXPECT_EQ(level[carryWire], ONE);
    // Switch 3 drives s[1], giving selection 2 (And): z = 1 & 1 = 1. c_out drops to ZERO because
    // the Not of s[1] now blocks the adder carry.
    toggleSwitch(3);  // 1: select And
    runPasses();
    EXPECT_EQ(level[zWire], ONE);
    EXPECT_EQ(level[carryWire], ZERO);
}

TEST(Alu, SettlesToItsFunctionForEveryInput) {
    setUpAlu();
    testing::internal::CaptureStderr();
    startRun();
    runPasses();
    // toggleSwitch only flips a switch, so the test tracks each switch's level to know which
    // switches need a toggle.
    int state[5] = {0, 0, 0, 0, 0};  // what each switch drives now
    for (int combination = 0; combination < 32; ++combination) {
        // Visit the combinations in Gray-code order, then also jump back to
        // each from the all-ONE corner, so many switches change at once.
        for (int pass = 0; pass < 2; ++pass) {
            // Pass 0 uses the Gray code, so successive settings differ in one switch: combinations
            // 2 and 3 give 3 and 2. Pass 1 first drives every switch ONE, then jumps to the plain
            // binary value, which for 0 flips all five at once.
            const int bits = pass == 0 ? (combination ^ (combination >> 1)) : combination;
            if (pass == 1) {
                for (int k = 0; k < 5; ++k)
                    if (!state[k]) {
                        toggleSwitch(k);
                        state[k] = 1;
                    }
                runPasses();
            }
            // Bits follow switch order, from bit 0 for c to bit 4 for s[0]. For example, 10
            // (01010) gives a = 1, s[1] = 1 and s[0] = 0, the And selection.
            const int c = bits & 1, a = (bits >> 1) & 1, b = (bits >> 2) & 1, s1 = (bits >> 3) & 1,
                      s0 = (bits >> 4) & 1;
            const int want[5] = {c, a, b, s1, s0};
            for (int k = 0; k < 5; ++k)
                if (state[k] != want[k]) {
                    toggleSwitch(k);
                    state[k] = want[k];
                }
            runPasses();
            // The switches are checked first, so that a wrong z or carry cannot come from a switch
            // that failed to change.
            for (int k = 0; k < 5; ++k)
                ASSERT_EQ(phaseThree->currentSignals[switchWire[k]], want[k] ? ONE : ZERO);
            int z, carry = 0;
            // The selection is s[1] * 2 + s[0]: 0 adds a, b and c, 1 gives not a, 2 gives a and b,
            // and 3 gives a or b. carry stays 0 outside selection 0, matching the final And gate.
            switch (s1 * 2 + s0) {
                case 0:
                    z = a ^ b ^ c;
                    carry = a + b + c >= 2;
                    break;
                case 1: z = !a; break;
                case 2: z = a & b; break;
                default: z = a | b; break;
            }
            EXPECT_EQ(phaseThree->currentSignals[zWire], z ? ONE : ZERO)
                << "c=" << c << " a=" << a << " b=" << b << " s=" << s1 << s0;
            EXPECT_EQ(phaseThree->currentSignals[carryWire], carry ? ONE : ZERO)
                << "c=" << c << " a=" << a << " b=" << b << " s=" << s1 << s0;
        }
    }
    // Any TIME WARP or Warning text from these runs fails the test.
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(err.find("TIME WARP"), std::string::npos);
    EXPECT_EQ(err.find("Warning"), std::string::npos);
}
