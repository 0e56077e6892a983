// The clocked components and the adders, run by the loop itself: each step
// changes some input wires one time unit ahead, lets the circuit settle,
// and then reads the component's state, its settled outputs and what it
// printed. Inputs are plain undriven wires, so only the steps move them.
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "Sim.h"
#include "driver/SimSteps.h"
#include "capture/CapturePhase.h"
#include "components/LargerEvaluators.h"
#include "config/CommandLine.h"
#include "driver/RunLoop.h"
#include "elaboration/CircuitArrays.h"
#include "elaboration/WireState.h"
#include "kernel/Scheduler.h"
#include "ssiPh1.h"

namespace {

// One placed component: its number, its input wires in the order that the
// step tables of its test use, and its output wires.
struct Placed {
    // Stays -1 until `description` places the component.
    int cind = -1;
    std::vector<int> in, out;
};
// Filled once by `description`; every test reads these to find the component and its wires.
Placed adder3, increment4, counter3, flipFlopD, flipFlopJK, clockGate, wordRegister, bitRegister,
    stderrOut, intOut4, intOut31, hexOut6, hexOut8;

std::vector<int> wiresOf(const Signal& s) {
    return std::vector<int>(s.serialNumber, s.serialNumber + s.length);
}
// Joins the bundles in the order given, which sets the order of the levels in each step table.
std::vector<int> wiresOf(std::initializer_list<const Signal*> bundles) {
    std::vector<int> all;
    for (const Signal* s : bundles)
        all.insert(all.end(), s->serialNumber, s->serialNumber + s->length);
    return all;
}
// The component count before building is the index of the next component placed.
int next() { return phaseOne->componentList.numberOfComponents; }

void description() {
    Signal a(3, "a"), b(3, "b"), sum(3, "sum");
    // The step tables list a's wires then b's, whatever order the bundle passed to `Adder` uses.
    adder3 = {next(), wiresOf({&a, &b}), wiresOf(sum)};
    Adder(SD("1a", 0), (b, a), sum);

    Signal x(4, "x"), xPlusOne(4, "xPlusOne");
    increment4 = {next(), wiresOf(x), wiresOf(xPlusOne)};
    Increment(SD("1b", 0), x, xPlusOne);

    Signal clk(1, "clk"), clr(1, "clr"), count(3, "count");
    // Steps give the clock first, then the clear, although the bundle passes the clear first.
    counter3 = {next(), wiresOf({&clk, &clr}), wiresOf(count)};
    Counter(SD("1c", 0), (clr, clk), count);

    // Flip-flops and gate: steps give the inputs in element order.
    Signal dIn(4, "dIn"), q(1, "q");
    // Per the section header the four wires are R, C, D and S in that order.
    flipFlopD = {next(), wiresOf(dIn), wiresOf(q)};
    Dff(SD("2a", 0), dIn, q);

    Signal jkIn(5, "jkIn"), jkOut(2, "jkOut");
    flipFlopJK = {next(), wiresOf(jkIn), wiresOf(jkOut)};
    Jkff(SD("2b", 0), jkIn, jkOut);

    Signal gIn(2, "gIn"), gc(1, "gc");
    clockGate = {next(), wiresOf(gIn), wiresOf(gc)};
    Gate(SD("2c", 0), gIn, gc);

    // Register steps: write, enable, data 0, data 1.
    Signal enable(1, "enable"), write(1, "write"), data(2, "data"), held(2, "held");
    // Steps give write before enable, although `Register` takes enable first.
    wordRegister = {next(), wiresOf({&write, &enable, &data}), wiresOf(held)};
    Register(SD("3a", 0), enable, write, data, held);

    // Bit-addressable register steps: write, enable, set, clear, bitIn,
    // write address 0 and 1, read address 0 and 1. Outputs: cells 0-3, bitOut.
    Signal bw(1, "bw"), be(1, "be"), bs(1, "bs"), bc(1, "bc"), bitIn(1, "bitIn"),
        writeAddress(2, "writeAddress"), readAddress(2, "readAddress"), bitOut(1, "bitOut"),
        cells(4, "cells");
    bitRegister = {next(), wiresOf({&bw, &be, &bs, &bc, &bitIn, &writeAddress, &readAddress}),
                   wiresOf({&cells, &bitOut})};
    // The inputs are listed as set, clear, enable, write, but `bitRegister.in` keeps the
    // write-first order that the step tables use.
    BitAddressibleRegister(SD("3b", 0), bc, bs, be, bw, bitIn, writeAddress, readAddress, bitOut,
                           cells);

    // Output device steps: the number's wires, then strobe and enable.
    Signal ch(8, "ch"), chStrobe(1, "chStrobe"), chEnable(1, "chEnable");
    // Output devices drive no wires, so `out` stays empty and `outputs` returns an empty vector.
    stderrOut = {next(), wiresOf({&ch, &chStrobe, &chEnable}), {}};
    Stderr(SD("4a", 0), (chEnable, chStrobe, ch));

    Signal n4(4, "n4"), n4Control(2, "n4Control");
    // The number's wires come first in the step order, then the two control wires.
    intOut4 = {next(), wiresOf({&n4, &n4Control}), {}};
    IntOut(SD("4b", 0), n4Control, n4);

    Signal n31(31, "n31"), n31Control(2, "n31Control");
    intOut31 = {next(), wiresOf({&n31, &n31Control}), {}};
    IntOut(SD("4c", 0), n31Control, n31);

    Signal h6(6, "h6"), h6Control(2, "h6Control");
    hexOut6 = {next(), wiresOf({&h6, &h6Control}), {}};
    HexOut(SD("4d", 0), h6Control, h6);

    Signal h8(8, "h8"), h8Control(2, "h8Control");
    hexOut8 = {next(), wiresOf({&h8, &h8Control}), {}};
    HexOut(SD("4e", 0), h8Control, h8);
}

const SignalValue Z = ZERO, U = UNINITIALIZED, X = XXX, H = HIZ, O = ONE;
// Keep the wire as it is: no level, but within the range that the
// enumeration can hold (0 to 7), so that copying it is well defined.
const SignalValue K = static_cast<SignalValue>(7);

// Runs until nothing is queued or activated; returns what was printed.
std::string settle() {
    // Everything the components print while the queue drains is captured and returned, for
    // comparison with a step's `printed`.
    testing::internal::CaptureStderr();
    runPasses();
    return testing::internal::GetCapturedStderr();
}

// Captures and elaborates the description once per program.
void build() {
    // The description is captured only on the first call; later calls return at once, so every
    // test shares one circuit.
    static bool ready = false;
    if (ready)
        return;
    ready = true;
    testing::internal::CaptureStderr();
    captureAndElaborate(description);
    // Cleared before `createRunPhases`, so the run phases are created with no display.
    useXDisplay = 0;
    createRunPhases();
    startRun();
    // Drops what capture and elaboration printed, so tests see only what their own steps print.
    testing::internal::GetCapturedStderr();
}

// A fresh run of the whole circuit from time 0, optionally with some wires
// already at a level when the first pass evaluates every component.
std::string restart(const std::vector<std::pair<int, SignalValue>>& startLevels = {}) {
    build();
    // Resets the run state to time 0 before any start levels are written.
    phaseFour->runInitialize();
    for (const auto& wl : startLevels) {
        // Setting the scheduled level too makes the wire already at that level with no change
        // pending, so the first pass sees it as the starting input.
        phaseThree->currentSignals[wl.first] = wl.second;
        phaseThree->scheduledSignals[wl.first] = wl.second;
    }
    return settle();
}

// Queues the given levels on the input wires one time unit from now.
void change(const Placed& c, const std::vector<SignalValue>& levels) {
    // Levels go to `c.in` in order; K entries are skipped, so those wires keep their level.
    for (size_t k = 0; k < levels.size(); ++k)
        if (levels[k] != K)
            phaseFour->recordEventQueueInput(
                Event(phaseFour->time + 1, signalChange, c.in[k], levels[k]));
}

// Reads the settled levels, in the order of `c.out`, from the current levels and not the scheduled
// ones.
std::vector<SignalValue> outputs(const Placed& c) {
    std::vector<SignalValue> v;
    for (int w : c.out)
        v.push_back(phaseThree->currentSignals[w]);
    return v;
}

struct Step {
    const char* what;
    std::vector<SignalValue> in;  // new input levels, K = unchanged
    // The component's `state` value is compared as a bare number, as the tests list it.
    int state;  // the state after settling
    std::vector<SignalValue> out;  // the settled outputs
    std::string printed = "";  // standard error while settling
};

// For each step, in order: apply the inputs, settle, then check what was printed, the state and
// the outputs.
void run(const Placed& c, const std::vector<Step>& steps) {
    for (const Step& s : steps) {
        change(c, s.in);
        EXPECT_EQ(settle(), s.printed) << s.what;
        EXPECT_EQ(phaseTwo->state[c.cind], s.state) << s.what;
        EXPECT_EQ(outputs(c), s.out) << s.what;
    }
}

// The numbers' wires, element 0 first, for the given value.
std::vector<SignalValue> bits(unsigned value, int width) {
    std::vector<SignalValue> v;
    for (int i = 0; i < width; i++)
        v.push_back(value >> i & 1 ? O : Z);
    return v;
}
std::vector<SignalValue> join(std::vector<SignalValue> a, const std::vector<SignalValue>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

}  // namespace

// ----------------------------------------------------------------------------
// Adder and Increment

TEST(Adder, AddsBitByBitAndKeepsACarryThatTwoInputsDecide) {
    restart();
    // Before any input is driven, all three sum bits are XXX.
    EXPECT_EQ(outputs(adder3), std::vector<SignalValue>({X, X, X})) << "undefined numbers";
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
        // The levels are given as a's three wires then b's, the order of `adder3.in`.
        change(adder3, join(c.a, c.b));
        settle();
        EXPECT_EQ(outputs(adder3), c.sum) << c.what;
    }
}

TEST(Increment, AddsOneAndTakesAnUndefinedBitToCarry) {
    restart();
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
    phaseFour->recordEventQueueInput(Event(t, signalChange, clk, ZERO));
    phaseFour->recordEventQueueInput(Event(t + 5, signalChange, clk, ONE));
    phaseFour->recordEventQueueInput(Event(t + 14, signalChange, clk, ZERO));
    // The fall at t + 14 comes while bit 0 is in transition, which leaves the count at ONE in bit
    // 0 and puts the counter in state 0.
    EXPECT_EQ(settle(), "Counter clocked when the count is in transition\n");
    EXPECT_EQ(phaseTwo->state[counter3.cind], 0);
    EXPECT_EQ(outputs(counter3), (std::vector<SignalValue>{O, Z, Z}));
    // In state 0 clock edges change nothing until a clear followed by a release brings it back to
    // state 2.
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
// Dff. Steps: R, C, D, S.

TEST(Dff, TakesDOnTheRisingEdgeOnlyAfterTheClockWasSeenLow) {
    restart();
    // At time 0 the Dff starts in state 1 with its output XXX, whatever its inputs.
    EXPECT_EQ(phaseTwo->state[flipFlopD.cind], 1);
    EXPECT_EQ(outputs(flipFlopD), (std::vector<SignalValue>{X}))
        << "time 0: XXX whatever the inputs";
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
    // The argument list below reads `flipFlopD.in`, which is filled only once the circuit exists,
    // so the build has to come first.
    build();  // the wires are known once the circuit is built
    // R ZERO with S ONE would set the flip-flop later, but on the first evaluation the state stays
    // 1 and the output XXX.
    restart({{flipFlopD.in[0], ZERO}, {flipFlopD.in[3], ONE}});
    EXPECT_EQ(phaseTwo->state[flipFlopD.cind], 1);
    EXPECT_EQ(outputs(flipFlopD), (std::vector<SignalValue>{X}));
}

// ----------------------------------------------------------------------------
// Jkff. Steps: R, K, C, J, S. Outputs: QP, Q.

TEST(Jkff, SamplesOnTheRiseAndActsOnTheFall) {
    restart();
    // Before any step the JK flip-flop's two outputs, QP and Q, are both XXX.
    EXPECT_EQ(phaseTwo->state[flipFlopJK.cind], 1);
    EXPECT_EQ(outputs(flipFlopJK), (std::vector<SignalValue>{X, X}));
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
    // State 1 means a defined enable has not been seen yet, so the output stays UNINITIALIZED.
    EXPECT_EQ(phaseTwo->state[clockGate.cind], 1) << "waits for a defined enable";
    EXPECT_EQ(outputs(clockGate), (std::vector<SignalValue>{U}));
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
    // Each case restarts with the clock and enable already at their levels, to show which state
    // the first evaluation picks.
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
    // The wire numbers in the `restart` arguments are known only after the build.
    build();  // the wires are known once the circuit is built
    for (const auto& k : cases) {
        // Each case restarts from time 0, so no case depends on the one before it.
        restart({{clockGate.in[0], k.c}, {clockGate.in[1], k.e}});
        EXPECT_EQ(phaseTwo->state[clockGate.cind], k.state) << k.c << " " << k.e;
        EXPECT_EQ(outputs(clockGate), (std::vector<SignalValue>{k.gc})) << k.c << " " << k.e;
    }
}

// ----------------------------------------------------------------------------
// Register. Steps: write, enable, data 0, data 1.

TEST(Register, LoadsOnARiseOfWriteWhileEnabled) {
    restart();
    // The register starts in state 1, waiting for a defined enable, just as the other clocked
    // components do.
    EXPECT_EQ(phaseTwo->state[wordRegister.cind], 1);
    run(wordRegister, {
                          {"write rises before enable was ever defined", {O, U, O, Z}, 1, {U, U}},
                          {"enable ONE: armed, no load", {K, O, K, K}, 2, {U, U}},
                          {"fall", {Z, K, K, K}, 2, {U, U}},
                          {"rise loads", {O, K, K, K}, 4, {O, Z}},
                          {"data change while write is high is not taken", {K, K, Z, O}, 4, {O, Z}},
                          {"fall", {Z, K, K, K}, 2, {O, Z}},
                          {"enable ZERO", {K, Z, K, K}, 2, {O, Z}},
                          {"rise while disabled", {O, K, K, K}, 3, {O, Z}},
                          {"enabled while write is high", {K, O, K, K}, 3, {O, Z}},
                          {"fall", {Z, K, K, K}, 2, {O, Z}},
                          {"rise loads the new data", {O, K, K, K}, 4, {Z, O}},
                          {"fall, undefined data", {Z, K, X, H}, 2, {Z, O}},
                          {"rise loads it as it is", {O, K, K, K}, 4, {X, H}},
                          {"XXX write is not a fall", {X, K, O, O}, 4, {X, H}},
                          {"fall", {Z, K, K, K}, 2, {X, H}},
                          {"XXX write is not a rise", {X, K, K, K}, 2, {X, H}},
                          {"rise", {O, K, K, K}, 4, {O, O}},
                      });
}

// ----------------------------------------------------------------------------
// BitAddressibleRegister. Steps: write, enable, set, clear, bitIn, write
// address (2 wires), read address (2 wires). Outputs: cells 0-3, bitOut.

TEST(BitAddressibleRegister, ClearsSetsWritesOneCellAndReads) {
    restart();
    EXPECT_EQ(phaseTwo->state[bitRegister.cind], 1);
    // At time 0 the four cells and the read bit are all XXX.
    EXPECT_EQ(outputs(bitRegister), (std::vector<SignalValue>{X, X, X, X, X})) << "time 0";
    run(bitRegister,
        {
            {"all low: ready without a clear", {Z, O, Z, Z, O, Z, O, Z, O}, 3, {X, X, X, X, X}},
            {"write cell 2, read cell 2", {O, K, K, K, K, K, K, K, K}, 4, {X, X, O, X, O}},
            {"write falls", {Z, K, K, K, K, K, K, K, K}, 3, {X, X, O, X, O}},
            {"clear", {K, K, K, O, K, K, K, K, K}, 2, {Z, Z, Z, Z, Z}},
            {"write rises during the clear: no write",
             {O, K, K, K, K, K, K, K, K},
             2,
             {Z, Z, Z, Z, Z}},
            {"clear off, write still high", {K, K, K, Z, K, K, K, K, K}, 2, {Z, Z, Z, Z, Z}},
            {"write low: ready", {Z, K, K, K, K, K, K, K, K}, 3, {Z, Z, Z, Z, Z}},
            {"write cell 2, read cell 2", {O, K, K, K, K, K, K, K, K}, 4, {Z, Z, O, Z, O}},
            {"fall", {Z, K, K, K, K, K, K, K, K}, 3, {Z, Z, O, Z, O}},
            {"read cell 1", {K, K, K, K, K, K, K, O, Z}, 3, {Z, Z, O, Z, Z}},
            {"write cell 3 reading cell 1", {O, K, K, K, K, O, O, K, K}, 4, {Z, Z, O, O, Z}},
            {"fall", {Z, K, K, K, K, K, K, K, K}, 3, {Z, Z, O, O, Z}},
            {"read cell 3", {K, K, K, K, K, K, K, O, O}, 3, {Z, Z, O, O, O}},
            {"undefined write address writes nothing",
             {O, K, K, K, Z, X, K, K, K},
             4,
             {Z, Z, O, O, O}},
            {"fall", {Z, K, K, K, K, K, K, K, K}, 3, {Z, Z, O, O, O}},
            {"undefined read address", {K, K, K, K, K, K, K, H, K}, 3, {Z, Z, O, O, X}},
            {"rise while disabled: no write", {O, Z, K, K, K, Z, O, O, O}, 4, {Z, Z, O, O, O}},
            {"fall", {Z, O, K, K, K, K, K, K, K}, 3, {Z, Z, O, O, O}},
            {"write cell 1 with XXX", {O, K, K, K, X, O, Z, O, Z}, 4, {Z, X, O, O, X}},
            {"set while write is high: all ONE, stays high",
             {K, K, O, K, K, K, K, K, K},
             4,
             {O, O, O, O, O}},
            {"clear and set together are neither", {K, K, K, O, K, K, K, K, K}, 4, {O, O, O, O, O}},
            {"clear alone while write is high", {K, K, Z, K, K, K, K, K, K}, 4, {Z, Z, Z, Z, Z}},
            {"write falls with clear still ONE: only the fall is taken",
             {Z, K, K, K, K, K, K, K, K},
             3,
             {Z, Z, Z, Z, Z}},
            {"clear and set both ONE in state 3: a write is still taken",
             {O, K, O, K, O, O, O, Z, Z},
             4,
             {Z, Z, Z, O, Z}},
            {"fall", {Z, K, K, K, K, K, K, K, K}, 3, {Z, Z, Z, O, Z}},
            {"set", {K, K, K, Z, K, K, K, K, K}, 2, {O, O, O, O, O}},
            {"clear and set both ONE keep it from re-arming",
             {K, K, K, O, K, K, K, K, K},
             2,
             {O, O, O, O, O}},
            {"all low", {K, K, Z, Z, K, K, K, K, K}, 3, {O, O, O, O, O}},
        });
}

TEST(BitAddressibleRegister, ClearWithAnUndefinedReadAddressGivesTheReadBitTheClearedLevel) {
    restart();
    run(bitRegister,
        {
            {"read address undefined", {Z, Z, Z, Z, Z, Z, Z, X, Z}, 3, {X, X, X, X, X}},
            {"clear: every cell, the read bit included",
             {K, K, K, O, K, K, K, K, K},
             2,
             {Z, Z, Z, Z, Z}},
            {"clear off: the read bit reads XXX again",
             {K, K, K, Z, K, K, K, K, K},
             3,
             {Z, Z, Z, Z, X}},
        });
}

TEST(BitAddressibleRegister, ChangingTheReadAddressReDrivesTheReadBit) {
    restart();
    // A change of the read address alone drives the read bit again from the addressed cell, with
    // no write.
    run(bitRegister, {
                         {"clear", {Z, O, Z, O, O, Z, Z, Z, Z}, 2, {Z, Z, Z, Z, Z}},
                         {"ready", {K, K, K, Z, K, K, K, K, K}, 3, {Z, Z, Z, Z, Z}},
                         {"write cell 0", {O, K, K, K, K, K, K, K, K}, 4, {O, Z, Z, Z, O}},
                         {"read cell 2", {K, K, K, K, K, K, K, Z, O}, 4, {O, Z, Z, Z, Z}},
                         {"read cell 0 again", {K, K, K, K, K, K, K, Z, Z}, 4, {O, Z, Z, Z, O}},
                     });
}

// ----------------------------------------------------------------------------
// Output devices. One strobe pulse per case; steps: the number's wires, then
// strobe and enable.

std::string strobe(const Placed& c, const std::vector<SignalValue>& number) {
    // First the number goes on with the strobe ZERO and the enable ONE; then the strobe rises, and
    // each number wire is K so the number stays. The text printed in both settles is returned.
    change(c, join(number, {Z, O}));
    std::string printed = settle();
    change(c, join(std::vector<SignalValue>(number.size(), K), {O, K}));
    printed += settle();
    // Every case must end in state 4, the state after a rise that printed.
    EXPECT_EQ(phaseTwo->state[c.cind], 4);
    return printed;
}

std::string errorText(const char* kind) {
    // The text expected when a device meets a number wire that is not ZERO or ONE; it reports
    // state 4.
    return std::string("\nERROR -- ") + kind +
           " component trying to output uninitialized bits \n or bits in transition. state = 4\n";
}

TEST(Stderr, PrintsEachCodeInItsForm) {
    restart();
    const struct {
        unsigned code;
        const char* printed;
    } cases[] = {
        {72, "H"},    {10, "\n"},   {7, "^G"},    {27, "^["},    {0, "^@"},
        {31, "^_"},   {32, " "},    {126, "~"},   {127, "\x7f"}, {200, "|H"},
        {129, "|^A"}, {138, "|^J"}, {128, "|^@"}, {160, "| "},   {255, "|\x7f"},
    };
    // Codes of 128 and above print "|" and then the form of the code minus 128: 200 gives "|H",
    // because 200 − 128 = 72 prints "H".
    for (const auto& c : cases)
        EXPECT_EQ(strobe(stderrOut, bits(c.code, 8)), c.printed) << c.code;
    std::vector<SignalValue> undefined = bits(72, 8);
    // Bit 3 undefined makes the output the error text, with no character printed.
    undefined[3] = U;
    EXPECT_EQ(strobe(stderrOut, undefined), errorText("Stderr"));
}

TEST(Stderr, PrintsOncePerRiseOfTheStrobeWhileEnabled) {
    restart();
    // Steps: code (8 wires), strobe, enable.
    const std::vector<SignalValue> keep(8, K);
    run(stderrOut,
        {
            {"a rise before the enable was ever defined", join(bits(65, 8), {O, U}), 1, {}},
            {"enable defined while high: armed, nothing printed", join(keep, {K, O}), 2, {}},
            {"fall", join(keep, {Z, K}), 2, {}},
            {"rise prints", join(keep, {O, K}), 4, {}, "A"},
            {"code changes while high", join(bits(66, 8), {K, K}), 4, {}},
            {"fall", join(keep, {Z, K}), 2, {}},
            {"rise with enable ZERO", join(keep, {O, Z}), 3, {}},
            {"enable ONE while high prints nothing", join(keep, {K, O}), 3, {}},
            {"XXX strobe is not a fall", join(keep, {X, K}), 3, {}},
            {"fall", join(keep, {Z, K}), 2, {}},
            {"rise prints the present code", join(keep, {O, K}), 4, {}, "B"},
        });
}

TEST(IntOut, PrintsTheNumberAndANewlineOnEveryStrobe) {
    restart();
    // Every strobe prints again, even with an unchanged number.
    EXPECT_EQ(strobe(intOut4, bits(11, 4)), "11\n");
    EXPECT_EQ(strobe(intOut4, bits(11, 4)), "11\n");
    EXPECT_EQ(strobe(intOut4, bits(0, 4)), "0\n");
    EXPECT_EQ(strobe(intOut4, {O, Z, X, Z}), errorText("IntOut"));
    // All 31 wires ONE give 2^31 − 1 = 2147483647.
    EXPECT_EQ(strobe(intOut31, std::vector<SignalValue>(31, O)), "2147483647\n");
}

TEST(HexOut, PrintsTheTopPartialDigitFirstAndRunsOn) {
    restart();
    // Six bits give a top digit of two bits and then a full low digit: 47 is 0x2f, printed "2f",
    // with no newline.
    EXPECT_EQ(strobe(hexOut6, bits(47, 6)), "2f");
    EXPECT_EQ(strobe(hexOut6, bits(10, 6)), "0a");
    EXPECT_EQ(strobe(hexOut8, bits(0xb3, 8)), "b3");
    std::vector<SignalValue> lowUndefined = bits(0xc0, 8);
    lowUndefined[2] = X;
    // Digits are printed highest first. With bit 2 undefined, the top digit "c" is printed before
    // the error for the low digit.
    EXPECT_EQ(strobe(hexOut8, lowUndefined), "c" + errorText("HexOut"));
    std::vector<SignalValue> highUndefined = bits(0x05, 8);
    highUndefined[7] = H;
    // With bit 7 undefined, the error for the top digit comes first and the low digit "5" still
    // follows.
    EXPECT_EQ(strobe(hexOut8, highUndefined), errorText("HexOut") + "5");
    std::vector<SignalValue> topUndefined = bits(0x0d, 6);
    topUndefined[5] = U;
    EXPECT_EQ(strobe(hexOut6, topUndefined), errorText("HexOut") + "d");
}

// ----------------------------------------------------------------------------
// Registration

TEST(Registration, EachKindHasItsEvaluatorLabelAndBundles) {
    restart();
    const PhaseTwo& p = *phaseTwo;
    const struct {
        const Placed* c;
        void (*evaluate)(int);
        const char* label;
        int dataInputs, controlInputs;
    } cases[] = {
        {&adder3, adder, "Adder", 6, 0},
        {&increment4, increment, "Increment", 4, 0},
        {&counter3, counter, "Counter", 2, 0},
        {&flipFlopD, dff, "Dff", 4, 0},
        {&flipFlopJK, jkff, "Jkff", 5, 0},
        {&clockGate, gate, "Gate", 2, 0},
        {&wordRegister, enabledRegister, "Register", 2, 2},
        {&bitRegister, bitAddressibleRegister, "BitAddrReg", 5, 4},
        {&stderrOut, _stderr, "Stderr", 10, 0},
        {&intOut4, intOut, "IntOut", 4, 2},
        {&hexOut6, hexOut, "HexOut", 6, 2},
    };
    for (const auto& k : cases) {
        const int c = k.c->cind;
        EXPECT_EQ(p.logicEvaluate[c], k.evaluate) << k.label;
        EXPECT_STREQ(p.decal[c], k.label);
        EXPECT_EQ(p.numberOfDataInputs[c], k.dataInputs) << k.label;
        EXPECT_EQ(p.numberOfControlInputs[c], k.controlInputs) << k.label;
        EXPECT_EQ(p.numberOfOutputs[c], static_cast<int>(k.c->out.size())) << k.label;
        EXPECT_EQ(p.outputOverloadable[c], 0) << k.label;
        EXPECT_EQ(p.selfActivating[c], 0) << k.label;
        EXPECT_EQ(p.drawDynamic[c], nullptr) << k.label;
        EXPECT_EQ(p.xEventTriggered[c], nullptr) << k.label;
        // Of these kinds only the adder takes an integer parameter; it is 3, the width of its
        // bundles.
        EXPECT_EQ(p.numberOfIntegerParameters[c], c == adder3.cind ? 1 : 0) << k.label;
    }
    EXPECT_EQ(p.integerParameters[adder3.cind][0], 3);
}
