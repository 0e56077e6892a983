// Writing the dump: vectors, and the changes of one time gathered into one
// value per variable, even when they came back within their time.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <unistd.h>

#include "config/Version.h"
#include "harness/VcdDump.h"

using namespace tessarel;

TEST(VcdDump, OneValuePerVariableAndTime) {
    std::FILE* file = std::tmpfile();
    ASSERT_NE(file, nullptr);
    const int fd = dup(fileno(file));
    // a (wire 0), n (wires 1 to 3, 1 the least significant), and c (wire 4)
    // in a box.
    VcdScope layout{"t", {{"a", 0, 1}, {"n", 1, 3}}, {{"box", {{"c", 4, 1}}, {}}}};
    const SignalValue start[] = {UNINITIALIZED, ZERO, ONE, HIZ, ONE};
    VcdDump dump(file);
    dump.start(layout, 5, start);
    dump.change(5, 1, ONE);
    dump.change(5, 2, ZERO);
    dump.change(5, 0, XXX);  // the same letter, but a change
    dump.change(7, 4, ZERO);  // back within its time, but changed

    dump.change(7, 4, ONE);
    dump.change(9, 3, ZERO);
    dump.end(12);
    ASSERT_TRUE(dump.finish());

    std::FILE* back = fdopen(fd, "r");
    ASSERT_NE(back, nullptr);
    std::rewind(back);
    std::string text;
    for (int c; (c = std::getc(back)) != EOF;) text += static_cast<char>(c);
    std::fclose(back);
    const size_t firstLine = text.find('\n');
    ASSERT_NE(firstLine, std::string::npos);
    EXPECT_EQ(text.substr(0, 9), "$version ");
    EXPECT_EQ(text.substr(firstLine + 1),
              "$timescale 1ns $end\n"
              "$scope module t $end\n"
              "$var wire 1 ! a $end\n"
              "$var wire 3 \" n [2:0] $end\n"
              "$scope module box $end\n"
              "$var wire 1 # c $end\n"
              "$upscope $end\n"
              "$upscope $end\n"
              "$enddefinitions $end\n"
              "#0\n"
              "$dumpvars\n"
              "x!\n"
              "bz10 \"\n"
              "1#\n"
              "$end\n"
              "#5\n"
              "x!\n"
              "bz01 \"\n"
              "#7\n"
              "1#\n"
              "#9\n"
              "b001 \"\n"
              "#12\n");
}

// The dump names its writer as --version does, and the constants, which it
// does not declare, write nothing even when a description drives them: no
// time stamp for a time at which only they changed.
TEST(VcdDump, VersionAndUndeclaredConstants) {
    std::FILE* file = std::tmpfile();
    ASSERT_NE(file, nullptr);
    const int fd = dup(fileno(file));
    VcdScope layout{"t", {{"a", 2, 1}}, {}};
    const SignalValue start[] = {ZERO, ONE, UNINITIALIZED};
    VcdDump dump(file);
    dump.start(layout, 3, start);
    dump.change(5, 0, XXX);
    dump.change(5, 1, ZERO);
    dump.change(8, 2, ONE);
    dump.change(8, 0, ONE);
    dump.restart(10, start);  // Zero and One back at their levels, a back at x
    dump.end(12);
    ASSERT_TRUE(dump.finish());

    std::FILE* back = fdopen(fd, "r");
    ASSERT_NE(back, nullptr);
    std::rewind(back);
    std::string text;
    for (int c; (c = std::getc(back)) != EOF;) text += static_cast<char>(c);
    std::fclose(back);
    EXPECT_EQ(text, std::string("$version ") + versionText +
                        " $end\n"
                        "$timescale 1ns $end\n"
                        "$scope module t $end\n"
                        "$var wire 1 ! a $end\n"
                        "$upscope $end\n"
                        "$enddefinitions $end\n"
                        "#0\n"
                        "$dumpvars\n"
                        "x!\n"
                        "$end\n"
                        "#8\n"
                        "1!\n"
                        "#10\n"
                        "x!\n"
                        "#22\n");
}

// Restarts add the time reached to the dump's time line; near the largest
// time the sum stays there (with a message) instead of wrapping, so the
// stamps never go backwards.
TEST(VcdDump, TimesAfterRestartsStopAtTheLargestTime) {
    const unsigned long top = ~0UL;
    const struct {
        unsigned long firstChange, reached, secondChange, end;
    } cases[] = {
        {top - 10, top - 5, 20, 30},  // the restart's sum wraps
        {5, top - 3, 4, 5},           // the offset fits, the change after it does not
        {top, top, top, top},         // everything at the largest time
    };
    for (const auto& c : cases) {
        std::FILE* file = std::tmpfile();
        ASSERT_NE(file, nullptr);
        const int fd = dup(fileno(file));
        VcdScope layout{"t", {{"a", 0, 1}}, {}};
        SignalValue levels[] = {ZERO};
        VcdDump dump(file);
        dump.start(layout, 1, levels);
        dump.change(c.firstChange, 0, ONE);
        levels[0] = ZERO;
        testing::internal::CaptureStderr();
        dump.restart(c.reached, levels);
        dump.change(c.secondChange, 0, ONE);
        dump.end(c.end);
        const std::string message = testing::internal::GetCapturedStderr();
        ASSERT_TRUE(dump.finish());
        std::FILE* back = fdopen(fd, "r");
        ASSERT_NE(back, nullptr);
        std::rewind(back);
        unsigned long last = 0, stamps = 0;
        char line[256];
        while (std::fgets(line, sizeof line, back))
            if (line[0] == '#') {
                const unsigned long t = std::stoul(line + 1);
                EXPECT_GE(t, last) << "a stamp goes backwards after " << c.firstChange;
                last = t;
                stamps++;
            }
        std::fclose(back);
        EXPECT_EQ(last, top);
        EXPECT_GE(stamps, 2u);
        EXPECT_NE(message.find("TIME OVERFLOW"), std::string::npos) << message;
    }
}
