// The flip-flops and the clock gate, constructed and run by the loop itself (SequentialFixture.h).
#include "components/FlipFlops.h"

#include "SequentialFixture.h"

using namespace tessarel;

namespace {

// Filled in by description() with the index from next() and each component's wires, in the order
// the steps give them.
Placed flipFlopD, flipFlopJK, clockGate;

}  // namespace

void description() {
    // Flip-flops and gate: steps give the inputs in element order.
    Signal dIn(4, "dIn"), q(1, "q");
    flipFlopD = {next(), wiresOf(dIn), wiresOf(q)};
    Dff(SD("1a", 0), dIn, q);

    Signal jkIn(5, "jkIn"), jkOut(2, "jkOut");
    flipFlopJK = {next(), wiresOf(jkIn), wiresOf(jkOut)};
    Jkff(SD("1b", 0), jkIn, jkOut);

    Signal gIn(2, "gIn"), gc(1, "gc");
    clockGate = {next(), wiresOf(gIn), wiresOf(gc)};
    Gate(SD("1c", 0), gIn, gc);
}

// ----------------------------------------------------------------------------
// Dff. Steps: R, C, D, S.

TEST(Dff, TakesDOnTheRisingEdgeOnlyAfterTheClockWasSeenLow) {
    restart();
    // A Dff starts in state 1, waiting to see the clock low, with its output XXX.
    EXPECT_EQ(phaseTwo->state[flipFlopD.cind], 1);
    EXPECT_EQ(outputs(flipFlopD), (std::vector<SignalValue>{X}))
        << "time 0: XXX whatever the inputs";
    // Read from the steps, state 2 means the clock was seen low. The next rise, including XXX to
    // ONE, then takes D and returns to 1. A set or reset also leaves state 1, so the clock must be
    // seen low again. R and S both ONE, or either of them XXX, hold Q.
    run(flipFlopD, {
                       {"clock high at first: not an edge", {Z, O, O, Z}, 1, {X}},
                       {"clock low arms", {K, Z, K, K}, 2, {X}},
                       {"rise takes D", {K, O, K, K}, 1, {O}},
                       {"D changes while high", {K, K, Z, K}, 1, {O}},
                       {"fall", {K, Z, K, K}, 2, {O}},
                       {"rise takes ZERO", {K, O, K, K}, 1, {Z}},
                       {"fall, D HIZ", {K, Z, H, K}, 2, {Z}},
                       {"rise takes HIZ as it is", {K, O, K, K}, 1, {H}},
                       {"fall, D ONE", {K, Z, O, K}, 2, {H}},
                       {"XXX clock", {K, X, K, K}, 2, {H}},
                       {"XXX to ONE is a rising edge", {K, O, K, K}, 1, {O}},
                       {"reset", {O, K, K, K}, 1, {Z}},
                       {"R and S both ONE hold", {K, K, K, O}, 1, {Z}},
                       {"set", {Z, K, K, K}, 1, {O}},
                       {"S XXX holds", {K, K, K, X}, 1, {O}},
                       {"R XXX holds", {X, K, K, Z}, 1, {O}},
                       {"set and reset off, clock high: no edge", {Z, K, Z, K}, 1, {O}},
                       {"after a set the clock must be seen low", {K, Z, K, K}, 2, {O}},
                       {"rise", {K, O, K, K}, 1, {Z}},
                   });
}

TEST(Dff, IgnoresSetAndResetOnItsFirstEvaluation) {
    // build() comes first so that in[0] and in[3] hold real wire indices.
    build();  // the wires are known once the circuit is built
    // R ZERO with S ONE is the pair that sets Q in the steps above. Given at restart, it still
    // leaves the output XXX and the state 1.
    restart({{flipFlopD.in[0], ZERO}, {flipFlopD.in[3], ONE}});
    EXPECT_EQ(phaseTwo->state[flipFlopD.cind], 1);
    EXPECT_EQ(outputs(flipFlopD), (std::vector<SignalValue>{X}));
}

// ----------------------------------------------------------------------------
// Jkff. Steps: R, K, C, J, S. Outputs: QP, Q.

TEST(Jkff, SamplesOnTheRiseAndActsOnTheFall) {
    restart();
    EXPECT_EQ(phaseTwo->state[flipFlopJK.cind], 1);
    EXPECT_EQ(outputs(flipFlopJK), (std::vector<SignalValue>{X, X}));
    // Outputs are QP then Q. Read from the steps, the state after a rise records what the fall
    // will do: 3 resets, 4 sets, 5 makes both outputs XXX, and 1 holds. J and K changes while the
    // clock is high are not seen.
    run(flipFlopJK, {
                        {"clock low arms", {Z, O, Z, O, Z}, 2, {X, X}},
                        {"toggle with Q XXX", {K, K, O, K, K}, 5, {X, X}},
                        {"fall: both XXX", {K, K, Z, K, K}, 2, {X, X}},
                        {"set at once", {K, K, K, K, O}, 1, {Z, O}},
                        {"set off, clock low: armed", {K, K, K, K, Z}, 2, {Z, O}},
                        {"toggle with Q ONE", {K, K, O, K, K}, 3, {Z, O}},
                        {"fall resets", {K, K, Z, K, K}, 2, {O, Z}},
                        {"toggle with Q ZERO", {K, K, O, K, K}, 4, {O, Z}},
                        {"fall sets", {K, K, Z, K, K}, 2, {Z, O}},
                        {"J ZERO, K ONE", {K, K, O, Z, K}, 3, {Z, O}},
                        {"J and K change while high: no effect", {K, Z, K, O, K}, 3, {Z, O}},
                        {"fall resets", {K, K, Z, K, K}, 2, {O, Z}},
                        {"J ONE, K ZERO", {K, K, O, K, K}, 4, {O, Z}},
                        {"K ONE before the fall", {K, O, K, K, K}, 4, {O, Z}},
                        {"fall still sets", {K, K, Z, K, K}, 2, {Z, O}},
                        {"J and K ZERO hold", {K, Z, O, Z, K}, 1, {Z, O}},
                        {"fall", {K, K, Z, K, K}, 2, {Z, O}},
                        {"K undefined", {K, H, O, K, K}, 5, {Z, O}},
                        {"fall: both XXX", {K, K, Z, K, K}, 2, {X, X}},
                        {"reset at once", {O, K, K, K, K}, 1, {O, Z}},
                        {"R and S both ONE hold", {K, K, K, K, O}, 1, {O, Z}},
                        {"S UNINITIALIZED holds", {Z, K, K, K, U}, 1, {O, Z}},
                    });
}

// ----------------------------------------------------------------------------
// Gate. Steps: C, E.

TEST(Gate, PassesWholePulsesThatBeganWhileEnabled) {
    restart();
    EXPECT_EQ(phaseTwo->state[clockGate.cind], 1) << "waits for a defined enable";
    EXPECT_EQ(outputs(clockGate), (std::vector<SignalValue>{U}));
    // Read from the steps: 2 is the clock low, 3 is a pulse that began closed and shows ZERO, and
    // 4 is a pulse that began enabled and passes ONE until its fall. Enable changes during a pulse
    // leave it as it began, and XXX on the clock counts as neither a rise nor a fall.
    run(clockGate,
        {
            {"clock alone does nothing yet", {O, K}, 1, {U}},
            {"enable defined while the clock is high: rise taken, closed", {K, Z}, 3, {Z}},
            {"enable ONE during the pulse", {K, O}, 3, {Z}},
            {"fall", {Z, K}, 2, {Z}},
            {"rise while enabled", {O, K}, 4, {O}},
            {"enable ZERO during the pulse", {K, Z}, 4, {O}},
            {"fall ends it", {Z, K}, 2, {Z}},
            {"rise while disabled", {O, K}, 3, {Z}},
            {"fall", {Z, K}, 2, {Z}},
            {"enable XXX", {K, X}, 2, {Z}},
            {"rise with enable XXX: closed", {O, K}, 3, {Z}},
            {"XXX clock is not a fall", {X, O}, 3, {Z}},
            {"fall", {Z, K}, 2, {Z}},
            {"XXX clock is not a rise", {X, K}, 2, {Z}},
            {"rise", {O, K}, 4, {O}},
        });
}

TEST(Gate, FirstEvaluationFallsThroughToTheClock) {
    // Each case starts the circuit with the given clock and enable. Clock ONE goes straight to 4
    // or 3 depending on the enable, clock ZERO goes to 2, and an XXX enable leaves state 1 with
    // the output U.
    const struct {
        SignalValue c, e;
        int state;
        SignalValue gc;
    } cases[] = {
        {O, O, 4, O},
        {O, Z, 3, Z},
        {Z, O, 2, Z},
        {O, X, 1, U},
    };
    // build() comes first so that in[0] and in[1] hold real wire indices before restart uses them.
    build();  // the wires are known once the circuit is built
    for (const auto& k : cases) {
        restart({{clockGate.in[0], k.c}, {clockGate.in[1], k.e}});
        EXPECT_EQ(phaseTwo->state[clockGate.cind], k.state) << k.c << " " << k.e;
        EXPECT_EQ(outputs(clockGate), (std::vector<SignalValue>{k.gc})) << k.c << " " << k.e;
    }
}

// ----------------------------------------------------------------------------
// Registration

TEST(FlipFlops, EachKindRegistersItsKindEvaluatorLabelAndBundles) {
    // 4, 5 and 2 equal the number of input wires each record lists.
    expectRegistered({
        {&flipFlopD, ComponentKind::Dff, dff, "Dff", 4, 0},
        {&flipFlopJK, ComponentKind::Jkff, jkff, "Jkff", 5, 0},
        {&clockGate, ComponentKind::Gate, gate, "Gate", 2, 0},
    });
}
