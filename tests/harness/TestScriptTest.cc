// Reading test scripts: the lines that are commands, the lines that are
// not, and every way a line can be malformed.
#include <gtest/gtest.h>

#include <csignal>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "harness/TestScript.h"
#include "kernel/RunFlags.h"
#include "harness/VcdDump.h"

using namespace tessarel;

// Each row is a line that parseScriptLine must accept as a command. Press rows compare only
// keyKind and key, and expect rows compare only name and level; the fields a row does not use hold
// 0, "" or ZERO and are never read. "7 press F" has no digits after F, so it is the plain
// character 'F' (kind 1), not a function key.
TEST(TestScriptLine, WellFormedLines) {
    const struct {
        const char* text;
        ScriptLine::Kind kind;
        // The largest row, 18446744071562067968, is 2^64 - 2^31, which equals (2^64 - 1) - (2^31 -
        // 1): the largest time less the longest delay a press may ask for. An unsigned long must
        // be 64 bits to hold it.
        unsigned long time;
        // As the rows use it: 1 is a character whose key is its code, 2 is a function key whose
        // key is its number (F35 gives 35), and 3 is an arrow (Left 0, Up 1, Right 2, Down 3).
        int keyKind;  // press
        int key;
        const char* name;  // expect
        SignalValue level;
    } cases[] = {
        {"0 press a", ScriptLine::press, 0, 1, 'a', "", ZERO},
        {"  12\tpress   #", ScriptLine::press, 12, 1, '#', "", ZERO},
        {"5 press ~", ScriptLine::press, 5, 1, '~', "", ZERO},
        {"7 press F1", ScriptLine::press, 7, 2, 1, "", ZERO},
        {"7 press F35", ScriptLine::press, 7, 2, 35, "", ZERO},
        {"7 press F", ScriptLine::press, 7, 1, 'F', "", ZERO},
        {"8 press Left", ScriptLine::press, 8, 3, 0, "", ZERO},
        {"8 press Up", ScriptLine::press, 8, 3, 1, "", ZERO},
        {"8 press Right", ScriptLine::press, 8, 3, 2, "", ZERO},
        {"8 press Down", ScriptLine::press, 8, 3, 3, "", ZERO},
        {"9 press a # a trailing comment", ScriptLine::press, 9, 1, 'a', "", ZERO},
        {"18446744071562067968 press a", ScriptLine::press, 18446744071562067968ul, 1, 'a', "",
         ZERO},  // the latest time a script may have
        {"200 expect z ONE", ScriptLine::expect, 200, 0, 0, "z", ONE},
        {"200 expect c_out[0] ZERO", ScriptLine::expect, 200, 0, 0, "c_out[0]", ZERO},
        {"1 expect z XXX", ScriptLine::expect, 1, 0, 0, "z", XXX},
        {"1 expect z HIZ", ScriptLine::expect, 1, 0, 0, "z", HIZ},
        {"1 expect z UNINITIALIZED", ScriptLine::expect, 1, 0, 0, "z", UNINITIALIZED},
        {"1 expect z 0", ScriptLine::expect, 1, 0, 0, "z", ZERO},
        {"1 expect z 1", ScriptLine::expect, 1, 0, 0, "z", ONE},
        {"1 expect z X", ScriptLine::expect, 1, 0, 0, "z", XXX},
        {"1 expect z Z", ScriptLine::expect, 1, 0, 0, "z", HIZ},
        {"1 expect z U\r", ScriptLine::expect, 1, 0, 0, "z", UNINITIALIZED},
        {"1 expect z U #why", ScriptLine::expect, 1, 0, 0, "z", UNINITIALIZED},
    };
    for (const auto& c : cases) {
        ScriptLine line;
        bool isCommand = false;
        std::string error;
        // ASSERT ends the test on a rejected row, so the checks below never read a line that
        // parsing left unfilled.
        ASSERT_TRUE(parseScriptLine(c.text, line, isCommand, error)) << c.text << ": " << error;
        EXPECT_TRUE(isCommand) << c.text;
        EXPECT_EQ(line.kind, c.kind) << c.text;
        EXPECT_EQ(line.time, c.time) << c.text;
        // Parsing by itself fills no wires for any row, press or expect alike.
        EXPECT_TRUE(line.wires.empty()) << c.text;
        if (c.kind == ScriptLine::press) {
            EXPECT_EQ(line.keyKind, c.keyKind) << c.text;
            EXPECT_EQ(line.key, c.key) << c.text;
        } else {
            EXPECT_EQ(line.name, c.name) << c.text;
            std::vector<SignalValue> levels;
            std::string why;
            // The expect value is kept as text and checked here by decoding it for one wire. So
            // "1", "ONE" and the spelled-out names all give the same single level; for example,
            // "X" gives {XXX}.
            EXPECT_TRUE(valueLevels(line.value, 1, levels, why)) << c.text << ": " << why;
            EXPECT_EQ(levels, std::vector<SignalValue>{c.level}) << c.text;
        }
    }
}

// A bundle's value, element 0 (the least significant wire) first.
TEST(TestScriptValue, BundleValuesInEveryRadix) {
    // Short aliases keep the expected vectors below readable.
    const SignalValue O = ONE, Z = ZERO, X = XXX, H = HIZ, U = UNINITIALIZED;
    const struct {
        const char* value;
        size_t width;
        // Digits are written most significant first but listed from element 0. So "0b1XZU" ends in
        // U, which becomes element 0, giving {U, H, X, O}.
        std::vector<SignalValue> levels;
    } cases[] = {
        {"5", 4, {O, Z, O, Z}},
        {"0x5", 4, {O, Z, O, Z}},
        {"0b0101", 4, {O, Z, O, Z}},
        {"0b101", 4, {O, Z, O, Z}},    // fewer digits: the top wires are ZERO
        {"0b00101", 4, {O, Z, O, Z}},  // a leading ZERO beyond the width fits
        {"0", 3, {Z, Z, Z}},
        {"15", 4, {O, O, O, O}},
        {"0xF", 4, {O, O, O, O}},
        {"0x1f", 5, {O, O, O, O, O}},
        {"0b1XZU", 4, {U, H, X, O}},
        {"18446744073709551616", 65, std::vector<SignalValue>(64, Z)},  // 2^64: bit 64 set
        {"ONE", 1, {O}},
        {"1", 1, {O}},
        {"U", 1, {U}},
    };
    for (const auto& c : cases) {
        std::vector<SignalValue> levels;
        std::string error;
        ASSERT_TRUE(valueLevels(c.value, c.width, levels, error)) << c.value << ": " << error;
        std::vector<SignalValue> want = c.levels;
        // The table entry for the 65-wire row holds only the 64 ZEROs. The loop appends ONE as
        // element 64, because 2^64 sets only bit 64, and that bit needs a 65th wire.
        if (c.width == 65) want.push_back(O);
        EXPECT_EQ(levels, want) << c.value;
    }
}

// Each row must be refused with exactly this message. One wire takes only a level name or a single
// digit, so "0x1" is refused even though it equals 1. Four wires take only numbers, so "ONE" is
// refused for them. "0bX0000" has five digits whose top one is X, not a leading ZERO, so unlike
// "0b00101" it does not fit.
TEST(TestScriptValue, ValuesThatDoNotFitAreErrors) {
    const struct {
        const char* value;
        size_t width;
        const char* error;
    } cases[] = {
        {"16", 4, "'16' does not fit 4 wires"},
        {"0x10", 4, "'0x10' does not fit 4 wires"},
        {"0b10000", 4, "'0b10000' does not fit 4 wires"},
        {"0bX0000", 4, "'0bX0000' does not fit 4 wires"},
        {"2", 1, "'2' is no level (ZERO, ONE, XXX, HIZ, UNINITIALIZED, 0, 1, X, Z or U)"},
        {"0x1", 1, "'0x1' is no level (ZERO, ONE, XXX, HIZ, UNINITIALIZED, 0, 1, X, Z or U)"},
        {"ONE", 4, "'ONE' is no value for a bundle of 4 wires (a number such as 5, 0x5 or 0b0101)"},
    };
    for (const auto& c : cases) {
        std::vector<SignalValue> levels;
        std::string error;
        EXPECT_FALSE(valueLevels(c.value, c.width, levels, error)) << c.value;
        EXPECT_EQ(error, c.error) << c.value;
    }
}

TEST(TestScriptLine, BlankAndCommentLinesAreNotCommands) {
    for (const char* text : {"", "   ", "\t", "# a comment", "   #indented", "#100 press a"}) {
        ScriptLine line;
        // isCommand starts true so that the test sees parseScriptLine clear it. A line that begins
        // with # is a comment even when the rest reads like a command.
        bool isCommand = true;
        std::string error;
        EXPECT_TRUE(parseScriptLine(text, line, isCommand, error)) << text;
        EXPECT_FALSE(isCommand) << text;
        EXPECT_EQ(error, "") << text;
    }
}

// Each row must fail with this exact message. The first word is checked as a time before anything
// else, so "press a" is reported for its time. The third time row lies below 2^64 - 1 but above
// 2^64 - 2^31, so it is refused as well. Command names and key names are case-sensitive.
TEST(TestScriptLine, MalformedLinesSayWhatIsWrong) {
    const struct {
        const char* text;
        const char* error;
    } cases[] = {
        {"press a", "'press' is not a time (a whole number of time units)"},
        {"-5 press a", "'-5' is not a time (a whole number of time units)"},
        {"1.5 press a", "'1.5' is not a time (a whole number of time units)"},
        // Times: what a line starts must land within the largest time,
        // 2^64 - 1, and a press may ask for changes up to 2^31 - 1 later.
        {"99999999999999999999999 press a",
         "time 99999999999999999999999 is beyond the latest time a script may have "
         "(18446744071562067968)"},
        {"18446744073709551616 expect z 1",
         "time 18446744073709551616 is beyond the latest time a script may have "
         "(18446744071562067968)"},
        {"18446744073709551610 press a",
         "time 18446744073709551610 is beyond the latest time a script may have "
         "(18446744071562067968)"},
        {"18446744071562067969 expect z 1",
         "time 18446744071562067969 is beyond the latest time a script may have "
         "(18446744071562067968)"},
        {"10", "a command (press, expect, set or snapshot) must follow the time"},
        {"10 push a", "unknown command 'push' (press, expect, set or snapshot)"},
        {"10 Press a", "unknown command 'Press' (press, expect, set or snapshot)"},
        {"10 press", "press needs a key"},
        {"10 press ab", "unknown key 'ab' (a character, F1-F35, Left, Up, Right or Down)"},
        {"10 press F0", "unknown key 'F0' (a character, F1-F35, Left, Up, Right or Down)"},
        {"10 press F36", "unknown key 'F36' (a character, F1-F35, Left, Up, Right or Down)"},
        {"10 press F01", "unknown key 'F01' (a character, F1-F35, Left, Up, Right or Down)"},
        {"10 press left", "unknown key 'left' (a character, F1-F35, Left, Up, Right or Down)"},
        {"10 press a b", "unexpected 'b' after the command"},
        {"10 expect", "expect needs a name and a level"},
        {"10 expect z", "expect needs a name and a level"},
        {"10 expect z one", "unknown level 'one' (ZERO, ONE, XXX, HIZ, UNINITIALIZED, 0, 1, X, Z "
                            "or U; for a bundle a number such as 5, 0x5 or 0b0101)"},
        {"10 expect z 0x", "unknown level '0x' (ZERO, ONE, XXX, HIZ, UNINITIALIZED, 0, 1, X, Z "
                           "or U; for a bundle a number such as 5, 0x5 or 0b0101)"},
        {"10 expect z 0b012", "unknown level '0b012' (ZERO, ONE, XXX, HIZ, UNINITIALIZED, 0, 1, "
                              "X, Z or U; for a bundle a number such as 5, 0x5 or 0b0101)"},
        {"10 set", "set needs a name and a level"},
        {"10 expect z ONE now", "unexpected 'now' after the command"},
    };
    for (const auto& c : cases) {
        ScriptLine line;
        bool isCommand = false;
        std::string error;
        // On failure only the message is compared; isCommand is not checked.
        EXPECT_FALSE(parseScriptLine(c.text, line, isCommand, error)) << c.text;
        EXPECT_EQ(error, c.error) << c.text;
    }
}

TEST(TestScriptRead, KeepsTheCommandsWithTheirLineNumbers) {
    std::istringstream in("# ALU\n"
                          "\n"
                          "0 expect z U\n"
                          "100 press a\n"
                          "100 expect z ZERO\n"
                          "   # later\n"
                          "200 expect z ONE\n");
    TestScript script;
    script.file = "alu.test";
    std::string error;
    ASSERT_TRUE(script.read(in, error)) << error;
    ASSERT_EQ(script.lines.size(), 4u);
    const int numbers[] = {3, 4, 5, 7};
    const unsigned long times[] = {0, 100, 100, 200};
    for (size_t i = 0; i < 4; i++) {
        EXPECT_EQ(script.lines[i].lineNumber, numbers[i]);
        EXPECT_EQ(script.lines[i].time, times[i]);
    }
}

TEST(TestScriptRead, ReportsTheFirstFaultWithFileAndLine) {
    const struct {
        const char* text;
        const char* error;
    } cases[] = {
        {"10 press a\n\n20 expect z\n30 oops\n", "t.test:3: expect needs a name and a level"},
        {"10 press a\n# x\n5 expect z 1\n", "t.test:3: time 5 is before the time of line 1 (10)"},
        {"10 press a\n10 press b\n9 press c\n",
         "t.test:3: time 9 is before the time of line 2 (10)"},
    };
    for (const auto& c : cases) {
        std::istringstream in(c.text);
        TestScript script;
        script.file = "t.test";
        std::string error;
        EXPECT_FALSE(script.read(in, error)) << c.text;
        EXPECT_EQ(error, c.error) << c.text;
    }
}

// Input is bounded and shown as it is: a line may have 4096 characters and
// no more (so input without line ends stops at once), a byte-order mark
// before the first line is passed over, and bytes that are not printable
// appear escaped in messages.
TEST(TestScriptRead, BoundsLinesAndShowsOddBytes) {
    // This is the shared tail of every unknown-level message.
    const std::string level = " (ZERO, ONE, XXX, HIZ, UNINITIALIZED, 0, 1, X, Z or U; for a bundle "
                              "a number such as 5, 0x5 or 0b0101)";
    const struct {
        std::string text;
        std::string error;  // empty: read without a fault
        // This is compared only when read succeeds.
        size_t commands;
    } cases[] = {
        {"10 press a\n#" + std::string(4095, 'x') + "\n20 press b\n", "", 2},
        {"10 press a\n#" + std::string(4096, 'x') + "\n20 press b\n",
         "t.test:2: the line is longer than 4096 characters", 0},
        {"10 press a" + std::string(4087, ' ') + "\n",
         "t.test:1: the line is longer than 4096 characters", 0},
        {std::string(100000, '\0'), "t.test:1: the line is longer than 4096 characters", 0},
        {"\xEF\xBB\xBF"
         "100 press a\n200 expect z 1\n",
         "", 2},
        {"\xEF\xBB\xBF"
         "# a comment first\n100 press a\n",
         "", 1},
        {"10 press a\n\xEF\xBB\xBF"
         "20 press b\n",
         "t.test:2: '\\xef\\xbb\\xbf20' is not a time (a whole number of time units)", 0},
        {std::string("10 expect z O\0NE\n", 17), "t.test:1: unknown level 'O\\x00NE'" + level, 0},
        {"10 press \x01\n",
         "t.test:1: unknown key '\\x01' (a character, F1-F35, Left, Up, Right or Down)", 0},
        {"10 expect z 1 \x7f\xff\n", "t.test:1: unexpected '\\x7f\\xff' after the command", 0},
        {"10 bl\x1b[1mink\n",
         "t.test:1: unknown command 'bl\\x1b[1mink' (press, expect, set or snapshot)", 0},
    };
    for (const auto& c : cases) {
        std::istringstream in(c.text);
        TestScript script;
        script.file = "t.test";
        std::string error;
        // read must return true exactly when no error is expected.
        EXPECT_EQ(script.read(in, error), c.error.empty()) << c.text.substr(0, 40);
        // Only the first 40 characters identify a failing row, which keeps the output short for
        // the 100000-byte input.
        EXPECT_EQ(error, c.error) << c.text.substr(0, 40);
        if (c.error.empty()) {
            EXPECT_EQ(script.lines.size(), c.commands) << c.text.substr(0, 40);
        }
    }
}

// Every identifier must use only the printable characters '!' to '~'. It may have one character
// below 94, two below 94 * 94 (8836), and three beyond that. Running to 200000 exercises the
// three-character length, and the set catches any repeat.
TEST(VcdIdentifiers, AreShortPrintableAndDistinct) {
    EXPECT_EQ(VcdDump::identifier(0), "!");
    EXPECT_EQ(VcdDump::identifier(93), "~");
    EXPECT_EQ(VcdDump::identifier(94), "!\"");
    std::set<std::string> seen;
    for (size_t n = 0; n < 200000; n++) {
        const std::string id = VcdDump::identifier(n);
        for (char c : id) ASSERT_TRUE(c >= '!' && c <= '~') << n;
        ASSERT_LE(id.size(), n < 94 ? 1u : n < 94 * 94 ? 2u : 3u) << n;
        ASSERT_TRUE(seen.insert(id).second) << n;
    }
}

// A batch of lines due at one time stops at the first line after a signal
// asked the run to end, however many remain. Expectations of no wires hold
// without a circuit.
TEST(TestScriptRun, ASignalStopsTheLinesDueAtOneTime) {
    // The batch has 20000 expectations, all due at time 5 and all naming no wires.
    TestScript script;
    script.file = "batch.test";
    ScriptLine line{};
    line.kind = ScriptLine::expect;
    line.time = 5;
    // line{} is value-initialized, so every copy has no wires and zero or empty fields apart from
    // kind and time.
    script.lines.assign(20000, line);
    unsigned long clock = 0;
    testing::internal::CaptureStderr();
    // The signal is raised before the call, so the batch is interrupted before its first line.
    stopSignal = SIGINT;
    const bool stopped = script.carryOutDue(true, 0, clock);
    // stopSignal is cleared at once so that the second call, and any later test, runs unstopped.
    stopSignal = 0;
    testing::internal::GetCapturedStderr();
    EXPECT_TRUE(stopped);
    // next stays 0: no line of the batch was carried out, and the script is not done.
    EXPECT_EQ(script.next, 0u);
    EXPECT_FALSE(script.done());
    // Without the signal the whole batch is carried out.
    testing::internal::CaptureStderr();
    script.carryOutDue(true, 0, clock);
    testing::internal::GetCapturedStderr();
    EXPECT_TRUE(script.done());
    // Each of the 20000 expectations is counted as passed, since an expectation of no wires holds
    // without a circuit.
    EXPECT_EQ(script.passed, 20000);
}
