// Level helpers for evaluators: complement, wires read as a number, and the
// packed two-bits-per-wire form of a group of present levels.
#include <gtest/gtest.h>

#include <vector>

#include "Sim.h"
#include "driver/SimSteps.h"
#include "components/LevelHelpers.h"
#include "elaboration/WireState.h"

using namespace tessarel;

namespace {

// Serial number of description's first wire; wire i is first + i, so at most count levels may be
// given.
int first;  // forty free wires
const int count = 40;

// A single signal of count wires that the tests set by hand.
void description() {
    Signal v(count, "v");
    first = v.serialNumber[0];
}

// Gives the wires these present levels and returns their serial numbers.
std::vector<int> wiresHolding(const std::vector<SignalValue>& levels) {
    // Elaborates on the first call only, so all tests share one phaseThree; stderr is captured and
    // dropped to keep elaboration messages out of the test output.
    static bool elaborated = false;
    if (!elaborated) {
        elaborated = true;
        testing::internal::CaptureStderr();
        captureAndElaborate(description);
        testing::internal::GetCapturedStderr();
    }
    std::vector<int> wires;
    for (size_t i = 0; i < levels.size(); ++i) {
        wires.push_back(first + static_cast<int>(i));
        // Writes the present level straight into currentSignals without settling, which is what
        // the helpers under test read.
        phaseThree->currentSignals[first + i] = levels[i];
    }
    return wires;
}

const SignalValue Z = ZERO, U = UNINITIALIZED, X = XXX, H = HIZ, O = ONE;

}  // namespace

TEST(LevelHelpers, ComplementSwapsBinaryAndUnknownLevels) {
    EXPECT_EQ(complement(ZERO), ONE);
    EXPECT_EQ(complement(ONE), ZERO);
    EXPECT_EQ(complement(UNINITIALIZED), XXX);
    EXPECT_EQ(complement(XXX), UNINITIALIZED);
    EXPECT_EQ(complement(HIZ), HIZ);
    EXPECT_EQ(complement(static_cast<SignalValue>(6)), HIZ);
    for (SignalValue v : {Z, U, X, H, O}) EXPECT_EQ(complement(complement(v)), v);
}

// Wire 0 is bit 0: {O, Z, O} reads as 1 + 0·2 + 1·4 = 5; any wire that is neither ZERO nor ONE
// makes the whole read -1, and no wires read 0.
TEST(LevelHelpers, IntegerFromSignalsReadsBinaryWiresLowestFirst) {
    const struct {
        std::vector<SignalValue> levels;
        int expected;
    } cases[] = {
        {{O, Z, O}, 5},
        {{Z, O, O, Z}, 6},
        {{O, X, O}, -1},
        {{H}, -1},
        {{U, O}, -1},
        {{O, O, O, Z, H}, -1},  // an undefined wire anywhere
        {{}, 0},
    };
    for (const auto& c : cases) {
        std::vector<int> w = wiresHolding(c.levels);
        EXPECT_EQ(integerFromSignals(static_cast<int>(w.size()), w.data()), c.expected);
    }
    // Thirty-one ONE wires give the largest int, still apart from the -1 that marks an undefined
    // read.
    std::vector<int> w = wiresHolding(std::vector<SignalValue>(31, O));
    EXPECT_EQ(integerFromSignals(31, w.data()), 0x7FFFFFFF);
    // Only the first numberOfBits wires are read.
    w = wiresHolding({O, Z, X});
    // Only two wires are read, so the third wire's XXX cannot make the result -1.
    EXPECT_EQ(integerFromSignals(2, w.data()), 1);
}

TEST(LevelHelpers, PackingPutsSixteenWiresInAWordFromTheLowestBits) {
    // Codes: UNINITIALIZED 0, ZERO 1, ONE 2, XXX 3.
    std::vector<int> w = wiresHolding({Z, O, X, U});
    // All ones beforehand shows that the used word is overwritten, not ORed into.
    unsigned int words[2] = {0xFFFFFFFFu, 0xA5A5A5A5u};
    packSignals(4, w.data(), words);
    EXPECT_EQ(words[0], 1u | 2u << 2 | 3u << 4 | 0u << 6);
    EXPECT_EQ(words[1], 0xA5A5A5A5u);  // beyond the words used

    std::vector<SignalValue> seventeen(17, Z);
    seventeen[15] = X;
    seventeen[16] = O;
    w = wiresHolding(seventeen);
    unsigned int three[3] = {0, 0xFFFFFFFFu, 0x12345678u};
    packSignals(17, w.data(), three);
    // Wires 0 to 14 are ZERO, code 1 in every pair (0x55555555); wire 15's pair, bits 30 and 31,
    // holds 3 for XXX instead.
    EXPECT_EQ(three[0], 0x55555555u - (1u << 30) + (3u << 30));
    EXPECT_EQ(three[1], 2u);  // wire 16 alone, in the lowest two bits
    EXPECT_EQ(three[2], 0x12345678u);

    unsigned int none[2] = {0xFFFFFFFFu, 0xFFFFFFFFu};
    // With no wires the first word is still set to 0 and the second left alone.
    packSignals(0, w.data(), none);
    EXPECT_EQ(none[0], 0u);
    EXPECT_EQ(none[1], 0xFFFFFFFFu);
}

TEST(LevelHelpers, HizPacksAsXXXWithoutDisturbingItsNeighbours) {
    std::vector<int> w = wiresHolding({O, H, Z});
    unsigned int word = 0;
    packSignals(3, w.data(), &word);
    // Two bits hold only the four codes, so HIZ takes the XXX code 3 and comes back from unpacking
    // as XXX.
    EXPECT_EQ(word, 2u | 3u << 2 | 1u << 4);
    SignalValue back[3];
    unpackSignals(3, &word, back);
    EXPECT_EQ(back[0], ONE);
    EXPECT_EQ(back[1], XXX);
    EXPECT_EQ(back[2], ZERO);
}

TEST(LevelHelpers, UnpackingGivesBackWhatWasPacked) {
    const SignalValue cycle[] = {Z, O, X, U};
    std::vector<SignalValue> levels;
    // (i·7) mod 4 runs 0, 3, 2, 1, so all four codes recur across 35 wires, which fill two words
    // and part of a third.
    for (int i = 0; i < 35; ++i) levels.push_back(cycle[(i * 7) % 4]);
    std::vector<int> w = wiresHolding(levels);
    unsigned int words[3];
    packSignals(35, w.data(), words);
    std::vector<SignalValue> back(36, H);
    unpackSignals(35, words, back.data());
    for (int i = 0; i < 35; ++i) EXPECT_EQ(back[i], levels[i]) << "wire " << i;
    EXPECT_EQ(back[35], HIZ);  // nothing written past the count
}
