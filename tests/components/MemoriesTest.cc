// The RAM and the ROM, constructed and run by the loop itself
// (SequentialFixture.h), and the hexadecimal display's decoding.
#include "components/Displays.h"
#include "components/LevelHelpers.h"
#include "components/Memories.h"

#include <random>

#include "SequentialFixture.h"

using namespace tessarel;

namespace {

// Each Placed holds the component index taken from next() just before the component is built, then
// its input wires in step order and its output wires.
Placed ram4x2, rom4x4;

}  // namespace

// A RAM of four 2-bit words (2 address and 2 data wires) and a ROM of four 4-bit words of which
// only the first two are given.
void description() {
    // Steps give: address (2), dataIn (2), writeEnable, clock.
    Signal a(2, "a"), d(2, "d"), we(1, "we"), clk(1, "clk"), q(2, "q");
    ram4x2 = {next(), wiresOf({&a, &d, &we, &clk}), wiresOf(q)};
    Ram(SD("1a", 0), a, d, we, clk, q, "ram");

    Signal ra(2, "ra"), rq(4, "rq");
    rom4x4 = {next(), wiresOf(ra), wiresOf(rq)};
    Rom(SD("1b", 0), ra, rq, {0x7, 0xc}, "rom");
}

// ----------------------------------------------------------------------------
// Ram. Steps: a0, a1, d0, d1, we, clk; outputs q0, q1.

TEST(Ram, WritesOnTheRisingEdgeAndReadsAtOnce) {
    restart();
    EXPECT_EQ(outputs(ram4x2), (std::vector<SignalValue>{X, X})) << "time 0: address undefined";
    // Each step gives a label, the input levels in a0, a1, d0, d1, we, clk order, and the outputs
    // expected; the first sets address 1 (a0 ONE), data 2 (d1 ONE), enable ONE and clock ZERO, so
    // after the rise word 1 reads {ZERO, ONE}.
    run(ram4x2,
        {
            {"clock low arms; word 1 never written reads XXX", {O, Z, Z, O, O, Z}, 2, {X, X}},
            {"rise writes 2 into word 1", {K, K, K, K, K, O}, 1, {Z, O}},
            {"data change while high is not written", {K, K, O, Z, K, K}, 1, {Z, O}},
            {"address 2: never written", {Z, O, K, K, K, K}, 1, {X, X}},
            {"fall, write disabled, data 3", {K, K, O, O, Z, Z}, 2, {X, X}},
            {"rise with enable ZERO writes nothing", {K, K, K, K, K, O}, 1, {X, X}},
            {"word 1 still 2", {O, Z, K, K, K, K}, 1, {Z, O}},
            {"fall; address wire 1 XXX, enable ONE", {K, X, K, K, O, Z}, 2, {X, X}},
            {"rise: words 1 and 3 may have been written", {K, K, K, K, K, O}, 1, {X, X}},
            {"word 1: the bit that 3 would change is XXX", {K, Z, K, K, K, K}, 1, {X, O}},
            {"word 3: every bit", {K, O, K, K, K, K}, 1, {X, X}},
            {"words 0 and 2 untouched", {Z, Z, K, K, K, K}, 1, {X, X}},
            {"fall; write 1 into word 0", {K, K, O, Z, K, Z}, 2, {X, X}},
            {"XXX clock is no edge", {K, K, K, K, K, X}, 2, {X, X}},
            {"XXX to ONE is a rising edge", {K, K, K, K, K, O}, 1, {O, Z}},
            {"fall; enable XXX, same data", {K, K, K, K, X, Z}, 2, {O, Z}},
            {"unsure write of what is there changes nothing", {K, K, K, K, K, O}, 1, {O, Z}},
            {"fall; enable HIZ, data 3", {K, K, O, O, H, Z}, 2, {O, Z}},
            {"unsure write of 3 over 1: bit 1 XXX", {K, K, K, K, K, O}, 1, {O, X}},
            {"fall; write HIZ levels as they are", {K, K, H, Z, O, Z}, 2, {O, X}},
            {"rise stores HIZ", {K, K, K, K, K, O}, 1, {H, Z}},
        });
    // memoryLevel reads the stored level itself: word 2 holds UNINITIALIZED, which the output
    // shows as XXX.
    EXPECT_EQ(memoryLevel(ram4x2.cind, 2, 0), U) << "word 2 was never written";
}

TEST(Ram, ForgetsItsWordsAtRestart) {
    restart();
    run(ram4x2, {
                    {"arm", {Z, Z, O, O, O, Z}, 2, {X, X}},
                    {"write 3 into word 0", {K, K, K, K, K, O}, 1, {O, O}},
                });
    // Restarting with address 0 sets every word back to UNINITIALIZED, so word 0 reads XXX
    // although 3 was written into it before.
    restart({{ram4x2.in[0], ZERO}, {ram4x2.in[1], ZERO}});
    EXPECT_EQ(memoryLevel(ram4x2.cind, 0, 0), U);
    EXPECT_EQ(outputs(ram4x2), (std::vector<SignalValue>{X, X}));
}

// The clocked write against a model of the rules, on random steps.
TEST(Ram, HoldsAModelOfTheClockedWriteOnRandomSteps) {
    restart();
    // A fixed seed makes the 400 steps the same on every run.
    std::mt19937 random(2024);
    const SignalValue levels[] = {Z, O, X, U, H};
    // Model of the four words, UNINITIALIZED after restart, kept by the write rules below.
    SignalValue words[4][2] = {{U, U}, {U, U}, {U, U}, {U, U}};
    // Present level of each input; next holds only this step's changes.
    std::vector<SignalValue> in(6, U);
    // Mirrors the component's state: 1 waits for the clock to go ZERO, 2 is armed and writes on
    // the next ONE; an XXX clock leaves either state as it is.
    int state = 1;
    for (int step = 0; step < 400; step++) {
        std::vector<SignalValue> next(6, K);
        for (int k = 0; k < 6; k++) {
            if (random() % 3 != 0) continue;
            // Mostly definite levels, so that edges and writes happen.
            const SignalValue v = levels[random() % 8 < 6 ? random() % 2 : 2 + random() % 3];
            next[static_cast<size_t>(k)] = v;
            in[static_cast<size_t>(k)] = v;
        }
        change(ram4x2, next);
        settle();
        const bool aDefinite = definite(in[0]) && definite(in[1]);
        // a counts only ONE wires and is used just when aDefinite holds.
        const int a = (in[0] == O) + 2 * (in[1] == O);
        if (state == 1 && in[5] == Z) {
            state = 2;
        } else if (state == 2 && in[5] == O) {
            state = 1;
            for (int w = 0; w < 4; w++) {
                // Word w may be addressed when each definite address wire matches its bit of w; an
                // undefined wire matches both, so a0 ONE and a1 XXX gives words 1 and 3.
                const bool may = (definite(in[0]) ? (w & 1) == (in[0] == O) : true) &&
                                 (definite(in[1]) ? (w >> 1) == (in[1] == O) : true);
                if (!may || in[4] == Z) continue;
                // A sure write (enable ONE, address definite) stores the data levels, HIZ
                // included; any other write with enable not ZERO turns only the bits that differ
                // from the data into XXX.
                for (int b = 0; b < 2; b++)
                    if (in[4] == O && aDefinite)
                        words[w][b] = in[static_cast<size_t>(2 + b)];
                    else if (words[w][b] != in[static_cast<size_t>(2 + b)])
                        words[w][b] = X;
            }
        }
        // ASSERT stops at the first step that departs from the model.
        ASSERT_EQ(phaseTwo->state[ram4x2.cind], state) << "step " << step;
        for (int w = 0; w < 4; w++)
            for (int b = 0; b < 2; b++)
                ASSERT_EQ(memoryLevel(ram4x2.cind, w, b), words[w][b]) << "step " << step;
        for (int b = 0; b < 2; b++) {
            // The output is the addressed word with UNINITIALIZED shown as XXX, and all XXX when
            // the address is not definite.
            SignalValue q = aDefinite ? words[a][b] : X;
            if (q == U) q = X;
            ASSERT_EQ(outputs(ram4x2)[static_cast<size_t>(b)], q) << "step " << step;
        }
    }
}

// ----------------------------------------------------------------------------
// Rom. Steps: address; words 7, 0xc, then ZERO.

TEST(Rom, ReadsItsWordsAndZeroBeyondThem) {
    restart();
    EXPECT_EQ(outputs(rom4x4), (std::vector<SignalValue>{X, X, X, X}));
    // An XXX address wire gives all XXX, and word 3, beyond the two given, reads 0.
    run(rom4x4, {
                    {"word 0", {Z, Z}, 1, bits(7, 4)},
                    {"word 1", {O, Z}, 1, bits(0xc, 4)},
                    {"an address wire XXX", {K, X}, 1, {X, X, X, X}},
                    {"word 3, not given", {K, O}, 1, bits(0, 4)},
                });
}

// ----------------------------------------------------------------------------
// The hexadecimal display's segments.

TEST(HexDisplay, LightsTheSegmentsOfEachDigitAndMarksTheUnsureOnes) {
    // With unknown nibble bits a segment is ONE or ZERO when every digit the nibble could be
    // agrees, and XXX when they differ (UNINITIALIZED in the 0-or-8 case), as the 8-or-9 case
    // shows for e; the point stays ZERO throughout.
    struct Case {
        std::vector<SignalValue> nibble;  // element 0 first
        std::vector<SignalValue> segments;  // a to g, the point
    } cases[] = {
        {bits(0, 4), {O, O, O, O, O, O, Z, Z}},
        {bits(1, 4), {Z, O, O, Z, Z, Z, Z, Z}},
        {bits(8, 4), {O, O, O, O, O, O, O, Z}},
        {bits(0xb, 4), {Z, Z, O, O, O, O, O, Z}},
        {bits(0xf, 4), {O, Z, Z, Z, O, O, O, Z}},
        // 8 or 9: only e differs
        {{X, Z, Z, O}, {O, O, O, O, X, O, O, Z}},
        // 0 or 8: only g differs; an UNINITIALIZED wire gives UNINITIALIZED
        {{Z, Z, Z, U}, {O, O, O, O, O, O, U, Z}},
        // anything: no segment is lit by all sixteen, and each by some
        {{H, U, U, U}, {X, X, X, X, X, X, X, Z}},
    };
    for (const Case& c : cases) {
        SignalValue segments[8];
        hexSegments(c.nibble.data(), segments);
        EXPECT_EQ(std::vector<SignalValue>(segments, segments + 8), c.segments);
    }
}

TEST(Memories, EachKindRegistersItsKindEvaluatorLabelAndBundles) {
    restart();
    const PhaseTwo& p = *phaseTwo;
    EXPECT_EQ(p.kind[ram4x2.cind], ComponentKind::Ram);
    EXPECT_EQ(p.logicEvaluate[ram4x2.cind], ram);
    EXPECT_STREQ(p.decal[ram4x2.cind], "ram");
    // Four data and two control inputs account for the six Ram inputs.
    EXPECT_EQ(p.numberOfDataInputs[ram4x2.cind], 4);
    EXPECT_EQ(p.numberOfControlInputs[ram4x2.cind], 2);
    EXPECT_EQ(p.kind[rom4x4.cind], ComponentKind::Rom);
    EXPECT_EQ(p.logicEvaluate[rom4x4.cind], rom);
    EXPECT_STREQ(p.decal[rom4x4.cind], "rom");
    EXPECT_STREQ(kindName(ComponentKind::HexDisplay), "HexDisplay");
}
