// The selectors: which data wire a multiplexer passes, which line a decoder
// raises, which input an encoder reports, with their delays and their
// counted length errors.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "Sim.h"
#include "driver/SimSteps.h"
#include "TestSupport.h"
#include "capture/CapturePhase.h"
#include "components/Selectors.h"
#include "config/CommandLine.h"
#include "elaboration/CircuitArrays.h"
#include "elaboration/WireState.h"
#include "kernel/Scheduler.h"
#include "ssiPh1.h"

using namespace tessarel;

namespace {

// Control, data and output wires are kept apart because the registration test compares each with
// its own table. cind stays -1 until description() runs.
struct Placed {
    int cind = -1;
    std::vector<int> control, data, out;
};
Placed mux4, muxWide, muxNoSelect, dec, enc;

// A signal's wires are numbered consecutively from serialNumber; a 4-wire signal starting at 20,
// for example, gives 20-23.
std::vector<int> wiresOf(const Signal& s) {
    return std::vector<int>(s.serialNumber, s.serialNumber + s.length);
}
// Read before the constructor call, this is the number the next component gets, which the
// registration test checks against logicEvaluate and decal.
int next() { return phaseOne->componentList.numberOfComponents; }

void description() {
    Signal s(2, "s"), d(4, "d"), o(1, "o");
    mux4 = {next(), wiresOf(s), wiresOf(d), wiresOf(o)};
    // Two select wires pick one of the four data wires for the single output.
    Mux(SD("1a", 0), s, d, o);

    Signal t(1, "t"), e(4, "e"), q(2, "q");
    muxWide = {next(), wiresOf(t), wiresOf(e), wiresOf(q)};
    // One select wire and two outputs: the four data wires form two groups of two, and the select
    // value picks the group.
    Mux(SD("1b", 0), t, e, q);

    Signal g(2, "g"), r(2, "r");
    muxNoSelect = {next(), {}, wiresOf(g), wiresOf(r)};
    // With a zero-length select only group 0 exists, so the output copies the data.
    Mux(SD("1c", 0), Signal(0, "none"), g, r);

    Signal en(1, "en"), a(2, "a"), y(4, "y");
    dec = {next(), wiresOf(en), wiresOf(a), wiresOf(y)};
    // The enable is the control, and the two address wires choose among four lines.
    Decoder(SD("2a", 0), en, a, y);

    Signal x(4, "x"), n(2, "n"), v(1, "v");
    std::vector<int> outs = wiresOf(n);
    outs.push_back(v.serialNumber[0]);  // the valid flag comes last
    // The encoder has no control bundle, so the registration check expects an empty control list.
    enc = {next(), {}, wiresOf(x), outs};
    Encoder(SD("2b", 0), x, n, v);
}

void setUpCircuit() { buildOnce(description); }

// In results from requested(), this value marks an output the evaluator did not schedule; it is
// never one of the five levels below.
const SignalValue NOTHING = static_cast<SignalValue>(7);  // no request at all
// Short names keep each expected row on one line.
const SignalValue Z = ZERO, U = UNINITIALIZED, X = XXX, H = HIZ, O = ONE;

// The levels a component requests for its outputs, read back from the
// schedule: from a last scheduled ONE every other request is queued as
// itself; a second try from UNINITIALIZED tells ONE from no request.
std::vector<SignalValue> requested(const Placed& c, const std::vector<SignalValue>& control,
                                   const std::vector<SignalValue>& data) {
    // The same inputs are evaluated twice: first with each output's schedule preset to ONE, then
    // with it preset to UNINITIALIZED.
    std::vector<SignalValue> fromOne, fromUninitialized;
    for (SignalValue last : {ONE, UNINITIALIZED}) {
        // The run is restarted before each pass, so the second pass does not see what the first
        // left behind.
        phaseFour->runInitialize();
        for (size_t k = 0; k < control.size(); ++k) phaseThree->currentSignals[c.control[k]] = control[k];
        for (size_t k = 0; k < data.size(); ++k) phaseThree->currentSignals[c.data[k]] = data[k];
        for (int w : c.out) phaseThree->scheduledSignals[w] = last;
        // The evaluator is called directly with no settling, so scheduledSignals differs from the
        // preset only where this call made a request.
        phaseTwo->logicEvaluate[c.cind](c.cind);
        for (int w : c.out)
            (last == ONE ? fromOne : fromUninitialized).push_back(phaseThree->scheduledSignals[w]);
    }
    std::vector<SignalValue> result;
    // A ZERO request reads ZERO in the first pass and is kept. A ONE request reads ONE in both
    // passes. No request reads ONE and then UNINITIALIZED, which gives NOTHING.
    for (size_t j = 0; j < c.out.size(); ++j)
        result.push_back(fromOne[j] != ONE ? fromOne[j]
                                           : (fromUninitialized[j] == ONE ? ONE : NOTHING));
    return result;
}

struct Case {
    const char* what;
    std::vector<SignalValue> control, data, expected;
};

// Each row's what text labels its failure.
void check(const Placed& c, const std::vector<Case>& cases) {
    for (const Case& k : cases) EXPECT_EQ(requested(c, k.control, k.data), k.expected) << k.what;
}

}  // namespace

// Select wires are read element 0 first, so {O,Z} is 1 and {Z,O} is 2. The selected wire passes
// unchanged even when it is HIZ or UNINITIALIZED, while any undefined select wire gives XXX
// whatever the data.
TEST(Mux, PassesTheSelectedDataWireWhateverItsLevel) {
    setUpCircuit();
    check(mux4, {
                    {"select 1", {O, Z}, {Z, O, Z, Z}, {O}},
                    {"select 1, others high", {O, Z}, {O, Z, O, O}, {Z}},
                    {"select 0", {Z, Z}, {X, Z, O, O}, {X}},
                    {"select 2", {Z, O}, {Z, Z, O, Z}, {O}},
                    {"select 3", {O, O}, {Z, Z, Z, H}, {H}},
                    {"selected HIZ passes", {O, Z}, {Z, H, Z, Z}, {H}},
                    {"selected UNINITIALIZED passes", {O, Z}, {Z, U, Z, Z}, {U}},
                    {"select wire HIZ", {H, Z}, {O, O, O, O}, {X}},
                    {"select wire UNINITIALIZED", {Z, U}, {O, O, O, O}, {X}},
                });
}

TEST(Mux, WideGroupsAndNoSelectWires) {
    setUpCircuit();
    // Select 1 takes data elements 2 and 3, so {Z,Z,O,Z} gives {O,Z}. An XXX select makes both
    // outputs XXX.
    check(muxWide, {
                       {"select 1: elements 2 and 3", {O}, {Z, Z, O, Z}, {O, Z}},
                       {"select 1: elements 2 and 3 again", {O}, {O, O, Z, O}, {Z, O}},
                       {"select 0: elements 0 and 1", {Z}, {O, Z, Z, O}, {O, Z}},
                       {"select XXX", {X}, {O, O, O, O}, {X, X}},
                   });
    // Group 0 passes as it stands, HIZ included.
    check(muxNoSelect, {{"group 0", {}, {O, H}, {O, H}}});
}

TEST(Mux, RequestsWithTheLargerDelays) {
    setUpCircuit();
    phaseFour->runInitialize();
    phaseThree->currentSignals[mux4.control[0]] = ZERO;
    phaseThree->currentSignals[mux4.control[1]] = ZERO;
    phaseThree->currentSignals[mux4.data[0]] = ONE;
    phaseFour->time = 100;
    // With select 0 and data 0 ONE at time 100, the evaluator queues two events on its output: XXX
    // at 113, then ONE at 117.
    mux(mux4.cind);
    std::vector<std::pair<unsigned long, SignalValue>> events;
    // Every queued event is drained, so the check also shows that none went to another wire.
    while (!phaseFour->skewHeap.isEmpty()) {
        Event e = phaseFour->skewHeap.min();
        phaseFour->skewHeap.removeMin();
        EXPECT_EQ(e.signalSerialNumber, mux4.out[0]);
        events.push_back({e.time, e.sigValue});
    }
    EXPECT_EQ(events, (std::vector<std::pair<unsigned long, SignalValue>>{{113, XXX}, {117, ONE}}));
}

TEST(Decoder, RaisesTheAddressedLineOnlyWhenEnabled) {
    setUpCircuit();
    check(dec, {
                   {"disabled", {Z}, {X, H}, {Z, Z, Z, Z}},
                   {"enable UNINITIALIZED", {U}, {O, O}, {X, X, X, X}},
                   {"enable HIZ", {H}, {Z, Z}, {X, X, X, X}},
                   {"enable XXX", {X}, {Z, Z}, {X, X, X, X}},
                   {"address 3", {O}, {O, O}, {Z, Z, Z, O}},
                   {"address 1", {O}, {O, Z}, {Z, O, Z, Z}},
                   {"address 0", {O}, {Z, Z}, {O, Z, Z, Z}},
                   {"undefined address", {O}, {H, Z}, {X, X, X, X}},
               });
}

// The highest ONE input wins: inputs 1 and 2 give number 2, which is {Z,O}, with valid ONE. All
// ZERO gives number 0 with valid ZERO. In these rows any undefined input, above or below the
// winner, makes all three outputs XXX.
TEST(Encoder, ReportsTheHighestActiveInput) {
    setUpCircuit();
    // Outputs: number bit 0, number bit 1, valid.
    check(enc, {
                   {"inputs 1 and 2", {}, {Z, O, O, Z}, {Z, O, O}},
                   {"all ZERO", {}, {Z, Z, Z, Z}, {Z, Z, Z}},
                   {"input 3 with input 0 XXX", {}, {X, Z, Z, O}, {X, X, X}},
                   {"input 0 alone", {}, {O, Z, Z, Z}, {Z, Z, O}},
                   {"input 3 alone", {}, {Z, Z, Z, O}, {O, O, O}},
                   {"undefined above the ONEs", {}, {O, O, O, H}, {X, X, X}},
                   {"undefined below the winner", {}, {Z, U, O, Z}, {X, X, X}},
               });
}

TEST(Selectors, RegisterTheirConnectionsAndLabels) {
    setUpCircuit();
    const PhaseTwo& p = *phaseTwo;
    // Turns a table pointer and its count into a vector, with a null pointer becoming empty, so it
    // can match the empty control lists.
    auto ints = [](const int* a, int n) { return a ? std::vector<int>(a, a + n) : std::vector<int>(); };
    const struct {
        const Placed* c;
        void (*evaluate)(int);
        const char* label;
    } cases[] = {{&mux4, mux, "Mux"},     {&muxWide, mux, "Mux"}, {&muxNoSelect, mux, "Mux"},
                 {&dec, decoder, "Decoder"}, {&enc, encoder, "Encoder"}};
    for (const auto& k : cases) {
        const int c = k.c->cind;
        EXPECT_EQ(p.logicEvaluate[c], k.evaluate) << k.label << " " << c;
        EXPECT_STREQ(p.decal[c], k.label);
        EXPECT_EQ(ints(p.controlInputs[c], p.numberOfControlInputs[c]), k.c->control) << c;
        EXPECT_EQ(ints(p.dataInputs[c], p.numberOfDataInputs[c]), k.c->data) << c;
        EXPECT_EQ(ints(p.outputs[c], p.numberOfOutputs[c]), k.c->out) << c;
        // None of them is self-activating or has overloadable outputs.
        EXPECT_EQ(p.selfActivating[c], 0);
        EXPECT_EQ(p.outputOverloadable[c], 0);
    }
}

TEST(SelectorsDeathTest, LengthErrorsAreCountedThenStopTheRun) {
    // In the threadsafe style the child re-runs the test program, so this elaboration starts
    // without the circuit the other tests built.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // Each of the three length errors is reported when it is met. Only then does the run stop,
    // with status 1 and a count of three. The errors are a Mux with 3 data wires to 1 select wire,
    // a Decoder with a 2-wire enable and an Encoder with a 2-wire valid.
    EXPECT_EXIT(captureAndElaborate([] {
                    Mux(SD("1a", 0), Signal(1, "s"), Signal(3, "d"), Signal(1, "o"));
                    Decoder(SD("1b", 0), Signal(2, "en"), Signal(2, "a"), Signal(4, "y"));
                    // "E1" is printed after the kind name in its message. The others pass 0 and
                    // print nothing there, which gives the two spaces in "Mux  at".
                    Encoder(SD("1c", "E1"), Signal(4, "x"), Signal(2, "n"), Signal(2, "v"));
                }),
                testing::ExitedWithCode(1),
                exactly("I/O length error--Mux  at 1a dataIn.length = 3 controlIn.length = 1 "
                        "out.length = 1\n"
                        "I/O length error--Decoder  at 1b dataIn.length = 2 controlIn.length = 2 "
                        "out.length = 4\n"
                        "I/O length error--Encoder E1 at 1c dataIn.length = 4 out.length = 2 "
                        "valid.length = 2\n"
                        "3 Fatal Diagnostic(s)--Can't Continue.\n"));
}
