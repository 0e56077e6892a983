// Wire bundles: serial numbers, recorded wires, the bundle operators and
// their errors. Everything is recorded in the one capture phase of the
// process, so each test counts from the serial number it finds.
#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <string>
#include <vector>

#include "Signal.h"
#include "TestSupport.h"
#include "capture/CapturePhase.h"

using namespace tessarel;

namespace {

// The serial numbers of a bundle's wires, in index order from wire 0.
std::vector<int> wires(const Signal& s) {
    return std::vector<int>(s.serialNumber, s.serialNumber + s.length);
}

// Searches the capture phase's records in order and gives the first one with that serial. Null
// means the wire was never recorded.
const SignalNode* record(int serial) {
    for (const SignalNode& n : phaseOne->signalList.records)
        if (n.signalSerialNumber == serial) return &n;
    return nullptr;
}

std::string nameOf(const SignalNode* n) { return phaseOne->signalList.nameOf(*n); }

// Wires are numbered from 0 without gaps, so the count of wires so far is the serial the next new
// wire receives.
int nextSerial() { return phaseOne->signalList.numberOfSignals; }

}  // namespace

// Zero and One exist before any test runs, so they take serials 0 and 1. Their records are the
// first in the list, named with their index and marked constant.
TEST(Signal, ZeroAndOneAreTheFirstTwoConstantWires) {
    ASSERT_NE(phaseOne, nullptr);  // made by Zero during static initialisation
    EXPECT_EQ(Zero.length, 1);
    EXPECT_EQ(Zero.serialNumber[0], 0);
    EXPECT_EQ(Zero.constSignal, 1);
    EXPECT_EQ(One.serialNumber[0], 1);
    EXPECT_EQ(One.constSignal, 1);
    const SignalNode* z = record(0);
    const SignalNode* o = record(1);
    ASSERT_TRUE(z && o);
    EXPECT_EQ(nameOf(z), "Zero[0]");
    EXPECT_EQ(z->value, ZERO);
    EXPECT_EQ(z->constSignal, 1);
    EXPECT_EQ(nameOf(o), "One[0]");
    EXPECT_EQ(o->value, ONE);
    EXPECT_EQ(o->constSignal, 1);
    EXPECT_EQ(&phaseOne->signalList.records.front(), z);
}

// Each test starts from the current count because earlier tests in the same process have already
// used serials. A 4-wire bundle takes the next four serials, and a length of 0 takes none and has
// no array.
TEST(Signal, ConstructorsHandOutConsecutiveNumbersAndRecordEachWire) {
    int base = nextSerial();
    Signal q(4, "q");
    EXPECT_EQ(wires(q), (std::vector<int>{base, base + 1, base + 2, base + 3}));
    EXPECT_EQ(q.constSignal, 0);
    EXPECT_STREQ(q.nameTag, "q");
    EXPECT_EQ(nextSerial(), base + 4);
    for (int i = 0; i < 4; ++i) {
        const SignalNode* n = record(base + i);
        ASSERT_NE(n, nullptr);
        EXPECT_EQ(nameOf(n), "q[" + std::to_string(i) + "]");
        EXPECT_EQ(n->value, UNINITIALIZED);
        EXPECT_EQ(n->constSignal, 0);
    }
    EXPECT_EQ(&phaseOne->signalList.records.back(), record(base + 3));

    Signal empty(0, "e");
    EXPECT_EQ(empty.length, 0);
    EXPECT_EQ(empty.serialNumber, nullptr);
    EXPECT_EQ(nextSerial(), base + 4);
}

// The level and the constant flag given to the constructor go into every wire's record, so both
// wires of h start at HIZ and are constant.
TEST(Signal, ValueConstructorRecordsTheGivenLevelAndConstness) {
    int base = nextSerial();
    Signal h(2, HIZ, 1, "h");
    EXPECT_EQ(h.constSignal, 1);
    EXPECT_EQ(wires(h), (std::vector<int>{base, base + 1}));
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(record(base + i)->value, HIZ);
        EXPECT_EQ(record(base + i)->constSignal, 1);
    }
    Signal x(1, XXX, 0, "x");
    EXPECT_EQ(x.constSignal, 0);
    EXPECT_EQ(record(base + 2)->value, XXX);
    EXPECT_EQ(record(base + 2)->constSignal, 0);
}

// Wire i takes bit i mod 32 of the mask. 5 is binary 101, so k gets ONE, ZERO, ONE. For 0x80000001
// over 34 wires, wires 0 and 31 are ONE, and wires 32 and 33 repeat bits 0 and 1.
TEST(Signal, MaskConstructorMakesConstantsFromTheBitsModulo32) {
    int base = nextSerial();
    Signal k(3, 5u, "k");
    EXPECT_EQ(k.constSignal, 1);
    const SignalValue expectK[] = {ONE, ZERO, ONE};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(record(base + i)->value, expectK[i]) << i;
        EXPECT_EQ(record(base + i)->constSignal, 1);
        EXPECT_EQ(nameOf(record(base + i)), "k[" + std::to_string(i) + "]");
    }
    base = nextSerial();
    Signal m(34, 0x80000001u, "m");
    EXPECT_EQ(record(base + 0)->value, ONE);
    EXPECT_EQ(record(base + 1)->value, ZERO);
    EXPECT_EQ(record(base + 31)->value, ONE);
    EXPECT_EQ(record(base + 32)->value, ONE);   // bit 0 again
    EXPECT_EQ(record(base + 33)->value, ZERO);  // bit 1 again
}

// A bundle made without a name has a null tag, and each of its wires is recorded under the name
// "Annon".
TEST(Signal, UnnamedBundleRecordsItsWiresAsAnnon) {
    int base = nextSerial();
    Signal s(2, static_cast<const char*>(nullptr));
    EXPECT_EQ(s.nameTag, nullptr);
    EXPECT_EQ(nameOf(record(base)), "Annon");
    EXPECT_EQ(nameOf(record(base + 1)), "Annon");
}

// Every expected result is given as offsets from q[0] and checked against serials. sub(hi, lo)
// keeps index order when hi is above lo and reverses it otherwise. In a comma, the right operand
// takes the low indices. A replication repeats the operand's wires as a whole.
TEST(Signal, OperatorsRearrangeExistingWiresWithoutCreatingAny) {
    Signal q(4, "q");
    const int q0 = q.serialNumber[0];
    const int base = nextSerial();
    struct Case {
        const char* what;
        Signal result;
        std::vector<int> offsets;  // from q[0]
        const char* name;
    };
    const Case cases[] = {
        {"q[2]", q[2], {2}, "q[2]"},
        {"q.sub(3, 0)", q.sub(3, 0), {0, 1, 2, 3}, "q"},
        {"q.sub(0, 3)", q.sub(0, 3), {3, 2, 1, 0}, "q"},
        {"q.sub(2, 2)", q.sub(2, 2), {2}, "q"},
        {"q[3] - q[1]", q[3] - q[1], {1, 2, 3}, "q[3]"},
        {"q[1] - q[3]", q[1] - q[3], {3, 2, 1}, "q[1]"},
        {"q[2] - q[2]", q[2] - q[2], {2}, "q[2]"},
        {"(q[3], q[0])", (q[3], q[0]), {0, 3}, "q[3],q[0]"},
        {"(q[1], q[2], q[3])", (q[1], q[2], q[3]), {3, 2, 1}, "q[1],q[2],q[3]"},
        {"3 * q[0]", 3 * q[0], {0, 0, 0}, "q[0]"},
        {"2 * q.sub(1, 0)", 2 * q.sub(1, 0), {0, 1, 0, 1}, "q"},
    };
    for (const Case& c : cases) {
        std::vector<int> expected;
        for (int o : c.offsets) expected.push_back(q0 + o);
        EXPECT_EQ(wires(c.result), expected) << c.what;
        EXPECT_EQ(c.result.length, static_cast<int>(expected.size())) << c.what;
        EXPECT_STREQ(c.result.nameTag, c.name) << c.what;
        EXPECT_EQ(c.result.constSignal, 0) << c.what;
    }
    // No case made a new wire, so the serial counter is where it was before the cases were built.
    EXPECT_EQ(nextSerial(), base);

    // A replication count of zero gives an empty bundle and still records nothing.
    Signal none = 0 * q;
    EXPECT_EQ(none.length, 0);
    EXPECT_EQ(nextSerial(), base);
}

// Picking a wire from a one-wire bundle keeps the bare bundle name rather than adding "[0]".
TEST(Signal, SelectingTheOnlyWireKeepsTheBundleName) {
    Signal x(1, "x");
    EXPECT_STREQ(x[0].nameTag, "x");
    EXPECT_STREQ(One[0].nameTag, "One");
}

// A selection keeps its source's constant flag. A comma or a range takes the flag of its left
// operand, so (Zero, q) is constant and (q, Zero) is not.
TEST(Signal, ConstFlagComesFromTheSourceOrTheLeftOperand) {
    Signal q(2, "q");
    EXPECT_EQ(One[0].constSignal, 1);
    EXPECT_EQ(Zero.sub(0, 0).constSignal, 1);
    EXPECT_EQ((Zero, q).constSignal, 1);
    EXPECT_EQ((q, Zero).constSignal, 0);
    EXPECT_EQ((One - Zero).constSignal, 1);
    EXPECT_EQ((2 * One).constSignal, 1);
    // A range over serial numbers takes whatever wires lie between: here the
    // two constants themselves.
    EXPECT_EQ(wires(One - Zero), (std::vector<int>{0, 1}));
    EXPECT_STREQ((One - Zero).nameTag, "One");
}

// Copying records no wires. The copy gets its own serial array and name text holding the same
// values.
TEST(Signal, CopyHasItsOwnArrayAndNameText) {
    Signal q(3, HIZ, 1, "q");
    const int base = nextSerial();
    Signal c(q);
    EXPECT_EQ(nextSerial(), base);
    EXPECT_EQ(c.length, 3);
    EXPECT_EQ(c.constSignal, 1);
    EXPECT_EQ(wires(c), wires(q));
    EXPECT_NE(c.serialNumber, q.serialNumber);
    EXPECT_STREQ(c.nameTag, "q");
    EXPECT_NE(c.nameTag, q.nameTag);
}

// The wires were recorded when the bundle was made, so deleting the bundle leaves the records and
// the counter alone. A selection copied from it still names serial base + 1.
TEST(Signal, DestroyingABundleLeavesItsWires) {
    const int base = nextSerial();
    Signal* s = new Signal(2, "gone");
    Signal kept((*s)[1]);
    delete s;
    EXPECT_EQ(nextSerial(), base + 2);
    EXPECT_EQ(nameOf(record(base + 1)), "gone[1]");
    EXPECT_EQ(wires(kept), (std::vector<int>{base + 1}));
}

// An out-of-range sub writes two lines to standard error and returns an empty bundle instead of
// ending the process. The second call checks only the message.
TEST(Signal, SubWithABadRangeReportsAndGoesOn) {
    Signal q(4, "q");
    testing::internal::CaptureStderr();
    Signal r = q.sub(1, 4);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "Signal member sub(int,int)--bad range: 1,4\nSource length = 4\n");
    EXPECT_EQ(r.length, 0);
    testing::internal::CaptureStderr();
    q.sub(-1, 2);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "Signal member sub(int,int)--bad range: -1,2\nSource length = 4\n");
}

// The fatal count is put back at the end so that the diagnostic this test provokes does not affect
// later checks of it.
TEST(Signal, AssignmentIsRefusedChangesNothingAndCountsAFatalDiagnostic) {
    Signal a(1, "a"), b(2, "b");
    const std::vector<int> wa = wires(a), wb = wires(b);
    const int fatalBefore = phaseOne->fatalDiagnosticCount;
    testing::internal::CaptureStderr();
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
    // Assignment writes its message and returns a length-0 bundle named "UnNamed", leaving both
    // operands' wires and names as they were.
    Signal r = (a = b);
#pragma GCC diagnostic pop
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "Assignment from SignalName = b to Signal Name = a not implemented.\n"
              "  Try to use initialization instead -- or talk to the Prof.\n");
    EXPECT_EQ(r.length, 0);
    EXPECT_STREQ(r.nameTag, "UnNamed");
    EXPECT_EQ(wires(a), wa);
    EXPECT_EQ(wires(b), wb);
    EXPECT_STREQ(a.nameTag, "a");
    EXPECT_EQ(phaseOne->fatalDiagnosticCount, fatalBefore + 1);
    phaseOne->fatalDiagnosticCount = fatalBefore;
}

// The name is changed after construction, so passing shows the bundle holds its own copy.
// bundleName of a selection is the bundle name followed by the index.
TEST(Signal, NameIsCopiedNotBorrowed) {
    char name[] = "data";
    Signal s(4, name);
    name[0] = 'x';
    EXPECT_STREQ(s.nameTag, "data");
    EXPECT_STREQ(bundleName(s[3]), "data[3]");
    Signal nameless(2, nullptr);
    EXPECT_EQ(nameless.nameTag, nullptr);
}

// exactly() anchors and escapes the whole message, so any extra output fails the test. Subscripts
// of 4 and -1 on a 4-wire bundle both end the process with status 1.
TEST(SignalDeathTest, SubscriptOutOfRangeEndsTheProcess) {
    Signal q(4, "q");
    EXPECT_EXIT(q[4], testing::ExitedWithCode(1),
                exactly("Signal :: operator[] subscript out of range--\n"
                        "  -- Signal = q sub = 4\n"));
    EXPECT_EXIT(q[-1], testing::ExitedWithCode(1),
                exactly("Signal :: operator[] subscript out of range--\n"
                        "  -- Signal = q sub = -1\n"));
}

// Both operands of the range operator must be single wires. A 4-wire left side fails, and so does
// a 2-wire right side.
TEST(SignalDeathTest, RangeOperatorNeedsSingleWires) {
    Signal q(4, "q");
    EXPECT_EXIT(q - q[0], testing::ExitedWithCode(1),
                exactly("Error--operator - arguments are not length = 1.\n"));
    EXPECT_EXIT(q[0] - q.sub(1, 0), testing::ExitedWithCode(1),
                exactly("Error--operator - arguments are not length = 1.\n"));
}

TEST(SignalDeathTest, NegativeReplicationEndsTheProcess) {
    Signal q(2, "q");
    // The empty pattern matches any output, so only the exit status of 1 is checked.
    EXPECT_EXIT(-1 * q, testing::ExitedWithCode(1), "");
}

// A bundle may hold exactly maxBundleWires wires, however it is built.
TEST(Signal, ABundleMayHoldExactlyTheLimit) {
    // maxBundleWires copies of one wire fill a bundle exactly. Joining the low maxBundleWires - 1
    // wires of it with one more wire also reaches the limit without going over.
    Signal q(1, "q");
    const int base = nextSerial();
    const Signal big = maxBundleWires * q;
    EXPECT_EQ(big.length, maxBundleWires);
    EXPECT_EQ(big.serialNumber[maxBundleWires - 1], q.serialNumber[0]);
    const Signal joined = (big.sub(maxBundleWires - 2, 0), q);
    EXPECT_EQ(joined.length, maxBundleWires);
    EXPECT_EQ(nextSerial(), base);
}

// One wire more than a bundle may hold, from each constructor and each
// operator that makes a longer bundle, and counts that overflow an int: the
// message names the bundle and the process ends before anything is made.
TEST(SignalDeathTest, BundlesBeyondTheLimitEndTheProcessNamingTheBundle) {
    // Each case runs in its own child process, so building one bundle does not affect the next.
    // Each message gives the wire count that was asked for: -1 as unsigned is 4294967295, and
    // INT_MAX copies of a 2-wire bundle make 4294967294.
    Signal q(2, "q");
    const Signal wire = q[0];
    const struct {
        const char* what;
        std::function<void()> build;
        const char* message;
    } cases[] = {
        {"a length of -1", [] { Signal(static_cast<unsigned int>(-1), "x"); },
         "Error--Signal length too large: 4294967295 wires (at most 16777216 in one bundle)\n"
         "  -- Signal = x\n"},
        {"constants, one past the limit, no name", [] { Signal(maxBundleWires + 1u, 5u, nullptr); },
         "Error--Signal length too large: 16777217 wires (at most 16777216 in one bundle)\n"
         "  -- Signal = Annon\n"},
        {"a start level, past the largest int", [] { Signal(0x80000000u, HIZ, 1, "h"); },
         "Error--Signal length too large: 2147483648 wires (at most 16777216 in one bundle)\n"
         "  -- Signal = h\n"},
        {"a replication whose product overflows an int", [&] { INT_MAX* q; },
         "Error--operator * replication too large: 2147483647 * 2 = 4294967294 wires (at most "
         "16777216 in one bundle)\n"
         "  -- Signal = q\n"},
        {"a replication one past the limit", [&] { (maxBundleWires + 1) * wire; },
         "Error--operator * replication too large: 16777217 * 1 = 16777217 wires (at most "
         "16777216 in one bundle)\n"
         "  -- Signal = q[0]\n"},
        {"a concatenation one past the limit",
         [&] {
             // big is exactly at the limit, so adding one more wire gives 16777216 + 1.
             const Signal big = maxBundleWires * wire;
             (big, wire);
         },
         "Error--operator , concatenation too large: 16777216 + 1 = 16777217 wires (at most "
         "16777216 in one bundle)\n"
         "  -- Signal = q[0],q[0]\n"},
    };
    for (const auto& c : cases)
        EXPECT_EXIT(c.build(), testing::ExitedWithCode(1), exactly(c.message)) << c.what;
}

// The circuit's limit and a range between wires far apart. The count of
// wires is set as if the description had already made that many.
TEST(SignalDeathTest, TheCircuitLimitAndLongRangesEndTheProcess) {
    // Setting the count to the circuit limit minus 2 lets "fits" take the last two serials. The
    // next wire would be 67108865 in all, which is over the circuit's limit.
    EXPECT_EXIT(
        {
            phaseOne->signalList.numberOfSignals = maxCircuitWires - 2;
            Signal fits(2, "fits");  // the circuit is full now
            Signal c(1, "c");
        },
        testing::ExitedWithCode(1),
        exactly("Error--Signal length too large: 1 more after 67108864 = 67108865 wires (at "
                "most 67108864 in the circuit)\n"
                "  -- Signal = c\n"));
    // With the count at maxBundleWires, far gets serial 16777216. far - One covers serials 1 to
    // 16777216, which is exactly the limit, while far - Zero adds serial 0 and goes one over.
    EXPECT_EXIT(
        {
            phaseOne->signalList.numberOfSignals = maxBundleWires;
            Signal far(1, "far");
            const Signal longest = far - One;  // wires 1 to 16777216: exactly the limit
            if (longest.length == maxBundleWires) far - Zero;
        },
        testing::ExitedWithCode(1),
        exactly("Error--operator - range too large: wires 0 to 16777216 = 16777217 wires (at "
                "most 16777216 in one bundle)\n"
                "  -- Signal = far\n"));
}

// Each level has to print the same name through saySignalValue and signalValueName. Values 5 and 7
// are not levels, so both functions give "NOT A SIGNAL".
TEST(Signal, LevelNamesForDiagnostics) {
    const struct {
        SignalValue v;
        const char* name;
    } cases[] = {{ZERO, "ZERO"},
                 {UNINITIALIZED, "UNINITIALIZED"},
                 {XXX, "XXX"},
                 {HIZ, "HIZ"},
                 {ONE, "ONE"},
                 {static_cast<SignalValue>(5), "NOT A SIGNAL"},
                 {static_cast<SignalValue>(7), "NOT A SIGNAL"}};
    for (const auto& c : cases) {
        testing::internal::CaptureStderr();
        saySignalValue(c.v);
        EXPECT_EQ(testing::internal::GetCapturedStderr(), c.name);
        EXPECT_STREQ(signalValueName(c.v), c.name);
    }
}

// The object's address follows the fixed head, so only the head and the tail are compared. The
// tail lists the serials from the highest index down: b + 2, b + 1, b.
TEST(Signal, PrintListsTheWiresFromTheTop) {
    Signal q(3, "pq");
    const int b = q.serialNumber[0];
    testing::internal::CaptureStderr();
    q.print();
    std::string out = testing::internal::GetCapturedStderr();
    const std::string head = "Signal.print() this=";
    ASSERT_EQ(out.compare(0, head.size(), head), 0) << out;
    const std::string tail = " nameTag=pq constSignal=0 length=3, numbered:\n     " +
                             std::to_string(b + 2) + " " + std::to_string(b + 1) + " " +
                             std::to_string(b) + " \n";
    ASSERT_GE(out.size(), head.size() + tail.size());
    EXPECT_EQ(out.substr(out.size() - tail.size()), tail);
}

// add records a wire without changing numberOfSignals, which stays 0 until the test sets it to 3.
// That 3 is the count in the final line, and the ONE level prints as 4 in the record line.
TEST(SignalList, AddLeavesTheCountToTheCallerAndTheDestructorReportsIt) {
    testing::internal::CaptureStderr();
    {
        SignalList list;
        EXPECT_EQ(list.numberOfSignals, 0);
        EXPECT_TRUE(list.records.empty());
        list.add(7, ONE, "w[0]", 1);
        EXPECT_EQ(list.numberOfSignals, 0);
        ASSERT_EQ(list.records.size(), 1u);
        EXPECT_EQ(list.records[0].signalSerialNumber, 7);
        EXPECT_STREQ(list.nameOf(list.records[0]), "w[0]");
        list.numberOfSignals = 3;
        list.print();
    }
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "   Signal number 7   constSignal = 1  Name: w[0]  Value: 4\n"
              "There are 3 signals.\n");
}
