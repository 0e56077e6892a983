// The standard gates: what each evaluator requests for given input levels,
// the delays of a request, how the vector forms place their gates, and the
// length errors that stop a description.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "Sim.h"
#include "TestSupport.h"
#include "capture/CapturePhase.h"
#include "components/Gates.h"
#include "config/CommandLine.h"
#include "elaboration/CircuitArrays.h"
#include "elaboration/WireState.h"
#include "kernel/Scheduler.h"
#include "ssiPh1.h"

using namespace tessarel;

namespace {

// Links a gate's name to its component number, which indexes the phase-two tables, and to its
// output wire, where `requested` reads back the gate's request.
struct Placed {
    int cind;
    int out;
};
// Filled by `description`: each key is the name passed to `place`, and a name with "()" is the
// same kind of gate given empty input bundles.
std::map<std::string, Placed> gates;
int in0, in1, in2;

// Placement of the vector forms: the first component each produced, and
// the wires it was given.
int andRowFirst, orSharedFirst, andPairsFirst, andSharedSecondFirst, notRowFirst;
// Wire numbers of each vector form's bundles, copied during the description so the placement test
// can compare them with the registered input and output lists.
std::vector<int> v6, r3, e1, f4, h4, m2, n2, p2, s2, t1, u2, x3, y3;

// Copies the bundle's `length` consecutive serial numbers, element 0 first.
std::vector<int> wiresOf(const Signal& s) {
    return std::vector<int>(s.serialNumber, s.serialNumber + s.length);
}

// The component count before a gate is built is the index that gate will get, provided the gate
// places exactly one component.
int next() { return phaseOne->componentList.numberOfComponents; }

// The output signal is made and `next()` is read before `build` runs, so the stored number is the
// index of the component that `build` creates.
void place(const std::string& name, std::function<void(const Signal&)> build) {
    Signal out(1, "o");
    gates[name] = {next(), out.serialNumber[0]};
    build(out);
}

void description() {
    Signal i(3, "i");
    in0 = i.serialNumber[0];
    in1 = i.serialNumber[1];
    in2 = i.serialNumber[2];
    const Signal two = i.sub(1, 0);  // i0 at index 0, i1 at index 1
    // A zero-length bundle, used to check what each kind requests when it has no inputs at all.
    const Signal none(0, "none");
    const SD sd("1a", 0);
    place("and", [&](const Signal& o) { And(sd, two, o); });
    place("and()", [&](const Signal& o) { And(sd, none, o); });
    place("or", [&](const Signal& o) { Or(sd, two, o); });
    place("or()", [&](const Signal& o) { Or(sd, none, o); });
    place("not", [&](const Signal& o) { Not(sd, i[0], o); });
    place("nand", [&](const Signal& o) { Nand(sd, two, o); });
    place("nand()", [&](const Signal& o) { Nand(sd, none, o); });
    place("nor", [&](const Signal& o) { Nor(sd, two, o); });
    place("nor()", [&](const Signal& o) { Nor(sd, none, o); });
    place("xor", [&](const Signal& o) { Xor(sd, two, o); });
    // Drives all three wires, so `xor3` cases must give three levels.
    place("xor3", [&](const Signal& o) { Xor(sd, i, o); });
    place("xor()", [&](const Signal& o) { Xor(sd, none, o); });
    place("xnor", [&](const Signal& o) { Xnor(sd, two, o); });
    place("xnor()", [&](const Signal& o) { Xnor(sd, none, o); });
    // Complemented-input gates: i0 is the true input, i1 the complemented one.
    place("iand", [&](const Signal& o) { Iand(sd, i[0], i[1], o); });
    // Both bundles are empty, so this gate has neither a true nor a complemented input.
    place("iand()", [&](const Signal& o) { Iand(sd, none, none, o); });
    place("inand", [&](const Signal& o) { Inand(sd, i[0], i[1], o); });
    place("inand()", [&](const Signal& o) { Inand(sd, none, none, o); });
    place("cior", [&](const Signal& o) { CiOr(sd, i[0], i[1], o); });
    place("cior()", [&](const Signal& o) { CiOr(sd, none, none, o); });
    place("cinor", [&](const Signal& o) { CiNor(sd, i[0], i[1], o); });
    place("cinor()", [&](const Signal& o) { CiNor(sd, none, none, o); });
    place("mlc", [&](const Signal& o) { MultiLevelCompare(sd, two, o); });

    Signal v(6, "v"), r(3, "r");
    v6 = wiresOf(v);
    r3 = wiresOf(r);
    andRowFirst = next();
    // Six inputs over three outputs gives each output two adjacent input wires; the placement test
    // checks which wires go to which output.
    And(SD("2a", 0), v, r);

    Signal e(1, "e"), f(4, "f"), h(4, "h");
    e1 = wiresOf(e);
    f4 = wiresOf(f);
    h4 = wiresOf(h);
    orSharedFirst = next();
    // The first bundle has one wire and is paired with each of the four wires of `f`.
    Or(SD("2b", 0), e, f, h);

    Signal m(2, "m"), n(2, "n"), p(2, "p");
    m2 = wiresOf(m);
    n2 = wiresOf(n);
    p2 = wiresOf(p);
    andPairsFirst = next();
    // Equal two-wire bundles, so gate i takes `m[i]` and `n[i]`.
    And(SD("2c", 0), m, n, p);

    Signal s(2, "s"), t(1, "t"), u(2, "u");
    s2 = wiresOf(s);
    t1 = wiresOf(t);
    u2 = wiresOf(u);
    andSharedSecondFirst = next();
    // This time the one-wire bundle is the second argument, which checks that sharing works from
    // either side.
    And(SD("2d", 0), s, t, u);

    Signal x(3, "x"), y(3, "y");
    x3 = wiresOf(x);
    y3 = wiresOf(y);
    notRowFirst = next();
    // Inverts element by element, so three inputs give three Not gates.
    Not(SD("2e", 0), x, y);
}

void setUpCircuit() { buildOnce(description); }

// Outside the five levels the cases use, so it can never be mistaken for a real request.
const SignalValue NOTHING = static_cast<SignalValue>(7);  // no request at all

// The level a gate requests for its output, read back from the schedule.
// From a last scheduled ONE every other request is queued as itself; a
// second try from UNINITIALIZED tells a request for ONE from no request.
SignalValue requested(const Placed& g, const std::vector<SignalValue>& inputs) {
    // `inputs[k]` goes to wire `wires[k]`, so a case may give at most three levels.
    const int wires[] = {in0, in1, in2};
    // One request can't be told apart from no request with a single starting value, so the gate is
    // evaluated twice, each time from a different last scheduled level.
    for (SignalValue last : {ONE, UNINITIALIZED}) {
        // Resets the circuit so that nothing from an earlier try or case is left on the wires.
        phaseFour->runInitialize();
        for (size_t k = 0; k < inputs.size(); ++k) phaseThree->currentSignals[wires[k]] = inputs[k];
        // The gate compares its result with this last scheduled level, which is why the starting
        // value decides what a request looks like.
        phaseThree->scheduledSignals[g.out] = last;
        // Calls the component's evaluator through the phase-two table, with its own index as the
        // argument.
        phaseTwo->logicEvaluate[g.cind](g.cind);
        SignalValue got = phaseThree->scheduledSignals[g.out];
        // From ONE, anything other than ONE must be a new request: an And of ZERO and XXX replaces
        // ONE with ZERO, and ZERO is returned.
        if (last == ONE && got != ONE) return got;
        // If the first try left ONE, the request was ONE or nothing. From UNINITIALIZED a request
        // for ONE shows as ONE, and anything else means there was no request.
        if (last == UNINITIALIZED) return got == ONE ? ONE : NOTHING;
    }
    return NOTHING;
}

// A null list stands for no wires, so a gate without, say, control inputs compares as an empty
// vector.
std::vector<int> ints(const int* p, int n) {
    return p ? std::vector<int>(p, p + n) : std::vector<int>();
}

}  // namespace

TEST(Gates, EachGateRequestsItsLevelForTheGivenInputs) {
    setUpCircuit();
    const SignalValue Z = ZERO, U = UNINITIALIZED, X = XXX, H = HIZ, O = ONE;
    const struct {
        const char* gate;
        std::vector<SignalValue> in;  // i0, i1, i2
        SignalValue expected;
    } cases[] = {
        // And is the minimum in the order ZERO < UNINITIALIZED < XXX < HIZ < ONE.
        {"and", {O, H}, H}, {"and", {Z, X}, Z}, {"and", {O, O}, O}, {"and", {U, X}, U},
        {"and", {X, H}, X}, {"and", {H, H}, H}, {"and()", {}, O},
        // Or the maximum.
        {"or", {Z, H}, H}, {"or", {O, X}, O}, {"or", {Z, Z}, Z}, {"or", {U, X}, X},
        {"or", {X, H}, H}, {"or", {U, Z}, U}, {"or()", {}, Z},
        // Not and the inverted gates map anything not binary to XXX.
        {"not", {O}, Z}, {"not", {Z}, O}, {"not", {U}, X}, {"not", {X}, X}, {"not", {H}, X},
        {"nand", {O, H}, X}, {"nand", {O, O}, Z}, {"nand", {Z, X}, O}, {"nand", {U, O}, X},
        {"nand()", {}, Z},
        {"nor", {Z, Z}, O}, {"nor", {Z, O}, Z}, {"nor", {Z, H}, X}, {"nor", {X, O}, Z},
        {"nor()", {}, O},
        // Xor counts ONEs; any other level makes it XXX.
        {"xor", {O, U}, X}, {"xor", {O, Z}, O}, {"xor", {O, O}, Z}, {"xor", {Z, Z}, Z},
        {"xor", {H, O}, X}, {"xor3", {O, O, O}, O}, {"xor3", {O, O, Z}, Z},
        {"xor3", {Z, Z, X}, X}, {"xor()", {}, Z},
        {"xnor", {O, O}, O}, {"xnor", {O, Z}, Z}, {"xnor", {Z, Z}, O}, {"xnor", {X, Z}, X},
        {"xnor()", {}, O},
        // The complement keeps unknown levels unknown but swaps them.
        {"iand", {O, Z}, O}, {"iand", {O, X}, U}, {"iand", {O, U}, X}, {"iand", {O, O}, Z},
        {"iand", {Z, Z}, Z}, {"iand", {H, Z}, H}, {"iand", {O, H}, H}, {"iand()", {}, O},
        {"inand", {O, Z}, Z}, {"inand", {O, X}, X}, {"inand", {O, U}, U}, {"inand", {H, Z}, H},
        {"inand", {Z, Z}, O}, {"inand()", {}, Z},
        {"cior", {Z, O}, Z}, {"cior", {Z, Z}, O}, {"cior", {O, O}, O}, {"cior", {Z, X}, U},
        {"cior", {U, O}, U}, {"cior", {X, U}, X}, {"cior", {H, O}, H}, {"cior()", {}, Z},
        {"cinor", {Z, O}, O}, {"cinor", {Z, Z}, Z}, {"cinor", {Z, X}, X}, {"cinor", {H, O}, H},
        {"cinor()", {}, O},
        // Exactly the same level, whichever of the five.
        {"mlc", {H, H}, O}, {"mlc", {Z, U}, Z}, {"mlc", {X, X}, O}, {"mlc", {U, U}, O},
        {"mlc", {O, Z}, Z}, {"mlc", {O, O}, O},
    };
    for (const auto& c : cases) {
        // Stops the case at once if a name in the table was never placed, because `gates[c.gate]`
        // would otherwise add an empty entry.
        ASSERT_TRUE(gates.count(c.gate)) << c.gate;
        std::string ins;
        // Writes the input levels as their numbers, so a failure message shows exactly which
        // inputs were set.
        for (SignalValue v : c.in) ins += std::string(" ") + std::to_string(v);
        EXPECT_EQ(requested(gates[c.gate], c.in), c.expected) << c.gate << " of" << ins;
    }
}

TEST(Gates, AChangeShowsXXXAfterSevenAndTheLevelAfterTen) {
    setUpCircuit();
    const Placed g = gates["and"];
    phaseFour->runInitialize();
    phaseThree->currentSignals[in0] = ONE;
    phaseThree->currentSignals[in1] = ONE;
    // The last scheduled ZERO differs from And(ONE, ONE), so the evaluation has to queue a change.
    phaseThree->scheduledSignals[g.out] = ZERO;
    // Starting at time 0 makes the event times equal to the delays themselves.
    phaseFour->time = 0;
    and_(g.cind);
    // A change is queued as two events: XXX on the output while it moves, then the new level.
    ASSERT_EQ(phaseFour->skewHeap.getLength(), 2);
    // `min` gives the earliest event, so `first` is the XXX at 7 and `second` the ONE at 10.
    Event first = phaseFour->skewHeap.min();
    phaseFour->skewHeap.removeMin();
    Event second = phaseFour->skewHeap.min();
    phaseFour->skewHeap.removeMin();
    EXPECT_EQ(first.signalSerialNumber, g.out);
    EXPECT_EQ(first.time, 7u);
    EXPECT_EQ(first.sigValue, XXX);
    EXPECT_EQ(second.time, 10u);
    EXPECT_EQ(second.sigValue, ONE);

    // The same result again queues nothing.
    and_(g.cind);
    // The first call leaves nothing on the heap, so an empty heap here shows that the second call
    // queued nothing.
    EXPECT_TRUE(phaseFour->skewHeap.isEmpty());
}

TEST(Gates, KindsRegisterTheirEvaluatorLabelAndInputClasses) {
    setUpCircuit();
    const PhaseTwo& p = *phaseTwo;
    const struct {
        const char* gate;
        void (*evaluate)(int);
        const char* label;
    } cases[] = {
        {"and", and_, "And"},     {"or", or_, "Or"},         {"not", not_, "Not"},
        {"nand", nand, "Nand"},   {"nor", nor, "Nor"},       {"xor", xor_, "Xor"},
        {"xnor", xnor, "Xnor"},   {"iand", iand, "Iand"},    {"inand", inand, "Inand"},
        {"cior", cior, "CiOr"},   {"cinor", cinor, "CiNor"}, {"mlc", multiLevelCompare, "mLevCmp"},
    };
    for (const auto& c : cases) {
        const int cind = gates[c.gate].cind;
        // The evaluator in the table must be the kind's own function, compared by address.
        EXPECT_EQ(p.logicEvaluate[cind], c.evaluate) << c.gate;
        EXPECT_STREQ(p.decal[cind], c.label) << c.gate;
        // Every one of these kinds has exactly one output, the wire that `place` recorded.
        EXPECT_EQ(ints(p.outputs[cind], p.numberOfOutputs[cind]),
                  (std::vector<int>{gates[c.gate].out}))
            << c.gate;
        EXPECT_EQ(p.drawDynamic[cind], nullptr) << c.gate;
        EXPECT_EQ(p.xEventTriggered[cind], nullptr) << c.gate;
        // None of these kinds activates itself, takes integer parameters or has hooks for dynamic
        // drawing or XXX events.
        EXPECT_EQ(p.selfActivating[cind], 0) << c.gate;
        EXPECT_EQ(p.outputOverloadable[cind], 0) << c.gate;
        EXPECT_EQ(p.numberOfIntegerParameters[cind], 0) << c.gate;
    }
    // Complemented inputs are the data inputs; true inputs the control inputs.
    for (const char* g : {"iand", "inand", "cior", "cinor"}) {
        const int cind = gates[g].cind;
        // For the complemented-input kinds the complemented input `i[1]` is the only data input,
        // and the true input `i[0]` the only control input.
        EXPECT_EQ(ints(p.dataInputs[cind], p.numberOfDataInputs[cind]), (std::vector<int>{in1})) << g;
        EXPECT_EQ(ints(p.controlInputs[cind], p.numberOfControlInputs[cind]),
                  (std::vector<int>{in0}))
            << g;
    }
    const int a = gates["and"].cind;
    // A plain And lists both inputs as data inputs, in bundle order, and has no control inputs.
    EXPECT_EQ(ints(p.dataInputs[a], p.numberOfDataInputs[a]), (std::vector<int>{in0, in1}));
    EXPECT_EQ(p.numberOfControlInputs[a], 0);
}

TEST(Gates, VectorFormsPlaceOneGatePerOutputHighestFirst) {
    setUpCircuit();
    const PhaseTwo& p = *phaseTwo;
    auto data = [&](int c) { return ints(p.dataInputs[c], p.numberOfDataInputs[c]); };
    auto out = [&](int c) { return ints(p.outputs[c], p.numberOfOutputs[c]); };
    using V = std::vector<int>;

    // And of 6 over 3: output i from in.sub(2i, 2i + 1), index 0 the upper wire.
    for (int k = 0; k < 3; ++k) {
        // The k-th component placed drives output `i = 2 - k`, so the highest output comes first.
        // For k = 0 the component drives `r3[2]` from data `{v6[5], v6[4]}`, the upper wire of the
        // pair listed first.
        const int i = 2 - k, c = andRowFirst + k;
        EXPECT_EQ(out(c), (V{r3[i]})) << "And row, output " << i;
        EXPECT_EQ(data(c), (V{v6[2 * i + 1], v6[2 * i]})) << "And row, output " << i;
        EXPECT_EQ(p.logicEvaluate[c], and_);
    }
    // A one-wire first bundle is shared by every gate of the row.
    for (int k = 0; k < 4; ++k) {
        const int i = 3 - k, c = orSharedFirst + k;
        EXPECT_EQ(out(c), (V{h4[i]})) << "Or row, output " << i;
        // The wire from the longer bundle comes first and the shared `e` wire second.
        EXPECT_EQ(data(c), (V{f4[i], e1[0]})) << "Or row, output " << i;
        EXPECT_EQ(p.logicEvaluate[c], or_);
    }
    for (int k = 0; k < 2; ++k) {
        const int i = 1 - k;
        EXPECT_EQ(out(andPairsFirst + k), (V{p2[i]}));
        // With equal bundles the second bundle's wire comes first: output 1 takes `{n2[1],
        // m2[1]}`.
        EXPECT_EQ(data(andPairsFirst + k), (V{n2[i], m2[i]}));
        EXPECT_EQ(out(andSharedSecondFirst + k), (V{u2[i]}));
        // The shared one-wire `t` comes first here, because it was passed as the second bundle.
        EXPECT_EQ(data(andSharedSecondFirst + k), (V{t1[0], s2[i]}));
    }
    for (int k = 0; k < 3; ++k) {
        const int i = 2 - k, c = notRowFirst + k;
        EXPECT_EQ(out(c), (V{y3[i]}));
        EXPECT_EQ(data(c), (V{x3[i]}));
        EXPECT_EQ(p.logicEvaluate[c], not_);
    }
    // The Not row was placed last, so the total count shows that no vector form placed extra
    // components.
    EXPECT_EQ(p.numberOfComponents, notRowFirst + 3);
}

// Each error ends a description at once; every case runs in a fresh process.
class GatesDeathTest : public testing::Test {
protected:
    // The threadsafe style runs each death case in a new process that starts over, so the
    // placements in the other tests can't disturb it.
    void SetUp() override { GTEST_FLAG_SET(death_test_style, "threadsafe"); }
};

// Each case must print exactly its one error line and exit with code 1; the lengths in the line
// are those of the bundles passed.
TEST_F(GatesDeathTest, LengthErrorsAreReportedInOneLineAndEndTheProcess) {
    const struct {
        const char* what;
        std::function<void()> place;
        const char* line;
    } cases[] = {
        {"And without outputs", [] { And(SD("5a", 0), Signal(2, "i"), Signal(0, "o")); },
         "ERROR -- And with out.length == 0 at 5a  length error:  in.length = 2 out.length = 0\n"},
        {"And not divisible", [] { And(SD("5a", 0), Signal(5, "i"), Signal(2, "o")); },
         "ERROR -- And (vector) with inputs not divisible over outputs at 5a length error:  "
         "in.length = 5 out.length = 2\n"},
        {"And row of 3, 2, 3",
         [] { And(SD("5a", 0), Signal(3, "a"), Signal(2, "b"), Signal(3, "o")); },
         "ERROR -- And (vector) component at 5a length error:  in1.length = 3 in2.length = 2 "
         "out.length = 3\n"},
        {"And row, shared wire, wrong width",
         [] { And(SD("5a", 0), Signal(1, "a"), Signal(3, "b"), Signal(2, "o")); },
         "ERROR -- And (vector) component at 5a length error:  in1.length = 1 in2.length = 3 "
         "out.length = 2\n"},
        {"Or without outputs", [] { Or(SD("5b", 0), Signal(3, "i"), Signal(0, "o")); },
         "ERROR -- Or with out.length == 0 at 5b  length error:  in.length = 3 out.length = 0\n"},
        {"Or not divisible", [] { Or(SD("5b", 0), Signal(7, "i"), Signal(3, "o")); },
         "ERROR -- Or (vector) with inputs not divisible over outputs at 5b length error:  "
         "in.length = 7 out.length = 3\n"},
        {"Or row of 2, 4, 2",
         [] { Or(SD("5b", 0), Signal(2, "a"), Signal(4, "b"), Signal(2, "o")); },
         "ERROR -- Or (vector) component at 5b length error:  in1.length = 2 in2.length = 4 "
         "out.length = 2\n"},
        {"Not 2 to 3", [] { Not(SD("5c", 0), Signal(2, "i"), Signal(3, "o")); },
         "ERROR -- Not (vector) at 5c length error:  in.length = 2 out.length = 3\n"},
        {"Not 2 to 1", [] { Not(SD("5c", 0), Signal(2, "i"), Signal(1, "o")); },
         "ERROR -- Not (vector) at 5c length error:  in.length = 2 out.length = 1\n"},
    };
    // Each lambda builds its own signals inside the child process, so the error happens there and
    // not in the test process.
    for (const auto& c : cases)
        EXPECT_EXIT(c.place(), testing::ExitedWithCode(1), exactly(c.line)) << c.what;
}

TEST_F(GatesDeathTest, GatesThatCannotDriveAnOutputAreRefused) {
    // One line naming the kind and the position; exit 1.
    EXPECT_EXIT(Nand(SD("6a", 0), Signal(2, "i"), Signal(0, "o")), testing::ExitedWithCode(1),
                "^[^\n]*Nand[^\n]*6a[^\n]*\n$");
    EXPECT_EXIT(CiNor(SD("6b", 0), Signal(1, "t"), Signal(1, "c"), Signal(0, "o")),
                testing::ExitedWithCode(1), "^[^\n]*CiNor[^\n]*6b[^\n]*\n$");
    EXPECT_EXIT(MultiLevelCompare(SD("6c", 0), Signal(1, "i"), Signal(1, "o")),
                testing::ExitedWithCode(1), "^[^\n]*MultiLevelCompare[^\n]*6c[^\n]*\n$");
}
