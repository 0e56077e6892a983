// The adder, the incrementer and the counter, constructed and run by the loop itself (SequentialFixture.h).
#include "components/Arithmetic.h"

#include "SequentialFixture.h"

using namespace tessarel;

namespace {

// Filled in by description(). Each keeps the index next() gave just before its component was
// built, with the input and output wires the tests drive and read.
Placed adder3, increment4, counter3;

}  // namespace

void description() {
    Signal a(3, "a"), b(3, "b"), sum(3, "sum");
    // The record lists a then b, the order join(c.a, c.b) uses below, while the Adder itself is
    // handed (b, a).
    adder3 = {next(), wiresOf({&a, &b}), wiresOf(sum)};
    Adder(SD("1a", 0), (b, a), sum);

    Signal x(4, "x"), xPlusOne(4, "xPlusOne");
    increment4 = {next(), wiresOf(x), wiresOf(xPlusOne)};
    Increment(SD("1b", 0), x, xPlusOne);

    Signal clk(1, "clk"), clr(1, "clr"), count(3, "count");
    // As with the adder, the record lists clk before clr, so steps give clock then clear, while
    // the Counter is handed (clr, clk).
    counter3 = {next(), wiresOf({&clk, &clr}), wiresOf(count)};
    Counter(SD("1c", 0), (clr, clk), count);
}

// ----------------------------------------------------------------------------
// Adder and Increment

TEST(Adder, AddsBitByBitAndKeepsACarryThatTwoInputsDecide) {
    restart();
    EXPECT_EQ(outputs(adder3), std::vector<SignalValue>({X, X, X})) << "undefined numbers";
    // Vectors list bit 0 first, so 3 is {O, O, Z}, and 5 + 6 = 11 shows as 3 because the carry out
    // of bit 2 is dropped. In the fifth case, bit 0 gives 1 + 1 = 0 carry 1 and bit 1 is X. B's
    // ONE and that carry still make bit 1's carry ONE, so bit 2 is ONE.
    const struct {
        const char* what;
        std::vector<SignalValue> a, b, sum;
    } cases[] = {
        {"3 + 1", {O, O, Z}, {O, Z, Z}, {Z, Z, O}},
        {"5 + 6 drops the carry out of the top", {O, Z, O}, {Z, O, O}, {O, O, Z}},
        {"7 + 7", {O, O, O}, {O, O, O}, {Z, O, O}},
        {"0 + 0", {Z, Z, Z}, {Z, Z, Z}, {Z, Z, Z}},
        {"bit 1 of A undefined, the carry decided by B and the carry in",
         {O, X, Z},
         {O, O, Z},
         {Z, X, O}},
        {"bit 0 of A undefined: the carry into bit 1 is undefined too",
         {H, Z, Z},
         {O, Z, Z},
         {X, X, Z}},
        {"bit 0 undefined, its carry decided by B and the carry in",
         {U, Z, O},
         {Z, Z, Z},
         {X, Z, O}},
    };
    for (const auto& c : cases) {
        // Each case replaces all six inputs at once and settles before the sum is read.
        change(adder3, join(c.a, c.b));
        settle();
        EXPECT_EQ(outputs(adder3), c.sum) << c.what;
    }
}

TEST(Increment, AddsOneAndTakesAnUndefinedBitToCarry) {
    restart();
    // In the last case, U and H at bits 0 and 1 both come out X yet still carry, so bit 2 turns
    // from ONE to ZERO and carries into bit 3.
    const struct {
        const char* what;
        std::vector<SignalValue> in, out;
    } cases[] = {
        {"7", {O, O, O, Z}, {Z, Z, Z, O}},
        {"15 wraps", {O, O, O, O}, {Z, Z, Z, Z}},
        {"0", {Z, Z, Z, Z}, {O, Z, Z, Z}},
        {"undefined bit 0: the carry is still taken", {X, Z, O, Z}, {X, O, O, Z}},
        {"undefined bit above the carry passes as it is", {Z, H, U, O}, {O, H, U, O}},
        {"undefined bits keep carrying", {U, H, O, Z}, {X, X, Z, O}},
    };
    for (const auto& c : cases) {
        change(increment4, c.in);
        settle();
        EXPECT_EQ(outputs(increment4), c.out) << c.what;
    }
}

// ----------------------------------------------------------------------------
// Counter. Steps: clock, clear.

TEST(Counter, ClearsThenCountsOnEachFallOfTheClock) {
    restart();
    // Read from the steps, the states are: 0 before the first clear, 1 while cleared, 2 waiting
    // for a rise, and 3 after a rise, when the next fall counts.
    EXPECT_EQ(phaseTwo->state[counter3.cind], 0);
    run(counter3, {
                      {"clear ONE: still waiting for a clear", {Z, O}, 0, {U, U, U}},
                      {"clear", {K, Z}, 1, {Z, Z, Z}},
                      {"a rise while cleared is ignored", {O, K}, 1, {Z, Z, Z}},
                      {"clear let go while the clock is high", {K, O}, 2, {Z, Z, Z}},
                      {"a fall that followed no armed rise", {Z, K}, 2, {Z, Z, Z}},
                      {"rise", {O, K}, 3, {Z, Z, Z}},
                      {"fall: 1", {Z, K}, 2, {O, Z, Z}},
                      {"rise", {O, K}, 3, {O, Z, Z}},
                      {"fall: 2", {Z, K}, 2, {Z, O, Z}},
                      {"an XXX clock does not arm", {X, K}, 2, {Z, O, Z}},
                      {"rise from XXX", {O, K}, 3, {Z, O, Z}},
                      {"an XXX clock does not count", {X, K}, 3, {Z, O, Z}},
                      {"fall: 3", {Z, K}, 2, {O, O, Z}},
                      {"clear HIZ still lets it run", {O, H}, 3, {O, O, Z}},
                      {"fall: 4", {Z, K}, 2, {Z, Z, O}},
                      {"rise", {O, O}, 3, {Z, Z, O}},
                      {"clear while the clock is high", {K, Z}, 1, {Z, Z, Z}},
                      {"clear XXX does not release it", {K, X}, 1, {Z, Z, Z}},
                      {"released, clock still high", {K, O}, 2, {Z, Z, Z}},
                      {"fall", {Z, K}, 2, {Z, Z, Z}},
                  });
    // Seven more pulses from 0 give 7, the eighth wraps.
    for (int pulse = 1; pulse <= 8; pulse++) {
        change(counter3, {O, K});
        settle();
        change(counter3, {Z, K});
        settle();
        EXPECT_EQ(outputs(counter3), bits(pulse % 8, 3)) << "pulse " << pulse;
    }
}

TEST(Counter, AFallWhileTheCountIsInTransitionStopsItUntilTheNextClear) {
    restart();
    run(counter3, {
                      {"clear", {Z, Z}, 1, {Z, Z, Z}},
                      {"release", {K, O}, 2, {Z, Z, Z}},
                      {"rise", {O, K}, 3, {Z, Z, Z}},
                  });
    // The fall at T counts: bit 0 shows XXX from T + 13 to T + 17. A second
    // pulse whose fall lands at T + 14 finds it there.
    const unsigned long t = phaseFour->time + 1;
    const int clk = counter3.in[0];
    // The edges are queued as events so they land at exact times, which single steps cannot place.
    // The fall at t counts, and the fall at t + 14 arrives while bit 0 is XXX.
    phaseFour->recordEventQueueInput(Event(t, signalChange, clk, ZERO));
    phaseFour->recordEventQueueInput(Event(t + 5, signalChange, clk, ONE));
    phaseFour->recordEventQueueInput(Event(t + 14, signalChange, clk, ZERO));
    EXPECT_EQ(settle(), "Counter clocked when the count is in transition\n");
    // After the report the state is 0. The count keeps the 1 from the first fall, and only a clear
    // restarts counting.
    EXPECT_EQ(phaseTwo->state[counter3.cind], 0);
    EXPECT_EQ(outputs(counter3), (std::vector<SignalValue>{O, Z, Z}));
    run(counter3, {
                      {"rise: not counting", {O, K}, 0, {O, Z, Z}},
                      {"fall: not counting", {Z, K}, 0, {O, Z, Z}},
                      {"clear", {K, Z}, 1, {Z, Z, Z}},
                      {"release", {K, O}, 2, {Z, Z, Z}},
                      {"rise", {O, K}, 3, {Z, Z, Z}},
                      {"fall: counts again", {Z, K}, 2, {O, Z, Z}},
                  });
}

// ----------------------------------------------------------------------------
// Registration

TEST(Arithmetic, EachKindRegistersItsKindEvaluatorLabelAndBundles) {
    // 6, 4 and 2 equal the number of input wires each record lists.
    expectRegistered({
        {&adder3, ComponentKind::Adder, adder, "Adder", 6, 0},
        {&increment4, ComponentKind::Increment, increment, "Increment", 4, 0},
        {&counter3, ComponentKind::Counter, counter, "Counter", 2, 0},
    });
    // The adder's first integer parameter is 3, the width of a, b and sum.
    EXPECT_EQ(phaseTwo->integerParameters[adder3.cind][0], 3);
}
