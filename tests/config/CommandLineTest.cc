// The option parser and the run configuration it fills in.
#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

#include "TestSupport.h"
#include "config/CommandLine.h"
#include "config/OptionParser.h"
#include "config/OptionTable.h"

using namespace tessarel;

namespace {

// A writable argument vector, as a program receives it.
class Args {
public:
    // Each word is copied with its terminating null into store, so the parsers get writable
    // strings and an argv they may rearrange, not pointers into literals.
    Args(std::initializer_list<const char*> words) {
        for (const char* w : words) store.push_back(std::vector<char>(w, w + std::strlen(w) + 1));
        point();
    }
    // argv is rebuilt over this object's own copy of store; copying the other object's argv would
    // leave pointers into its strings.
    Args(const Args& other) : store(other.store) { point(); }
    // Deleted because a default assignment would copy argv's pointers into the other object.
    Args& operator=(const Args&) = delete;
    // argv ends in a null pointer, as a program's does, so argc is one less than its size.
    int argc() const { return static_cast<int>(argv.size()) - 1; }
    char** data() { return argv.data(); }
    char* operator[](int i) { return argv[i]; }

private:
    // Called only from the constructors, on an empty argv and a complete store. store is never
    // changed afterwards, so these pointers stay valid.
    void point() {
        for (auto& s : store) argv.push_back(s.data());
        argv.push_back(nullptr);
    }
    std::vector<std::vector<char>> store;
    std::vector<char*> argv;
};

// In the getopt option string, a letter followed by ':' takes an argument (C c S F g K p T u W z);
// E, h, m, t and X take none.
char options[] = "C:c:S:EF:g:K:hmp:T:tu:W:Xz:";

// Parses the arguments from the start configuration; returns what went to
// standard error.
std::string parse(Args args) {
    // Resetting first makes each parse start from the start configuration, whatever an earlier
    // test parsed. args is taken by value, so the caller's words are left untouched.
    resetConfiguration();
    testing::internal::CaptureStderr();
    commandLine(args.argc(), args.data());
    // What commandLine printed to standard error during the parse.
    return testing::internal::GetCapturedStderr();
}

// One expected getopt result: the letter returned, and its argument or null.
struct Step {
    int letter;
    const char* argument;  // null: none
};

}  // namespace

TEST(Getopt, WalksClustersAttachedArgumentsAndStopsAtNonOptions) {
    const struct {
        const char* what;
        Args args;
        std::vector<Step> steps;  // up to and including the final -1
        int finalOptind;
    } cases[] = {
        {"cluster", {"p", "-tE"}, {{'t', nullptr}, {'E', nullptr}, {-1, nullptr}}, 2},
        {"attached argument", {"p", "-T500", "x"}, {{'T', "500"}, {-1, nullptr}}, 2},
        {"separate argument",
         {"p", "-T", "7", "-t"},
         {{'T', "7"}, {'t', nullptr}, {-1, nullptr}},
         4},
        {"argument that looks like an option", {"p", "-T", "-t"}, {{'T', "-t"}, {-1, nullptr}}, 3},
        {"argument ends a cluster",
         {"p", "-tT9", "-E"},
         {{'t', nullptr}, {'T', "9"}, {'E', nullptr}, {-1, nullptr}},
         3},
        {"double dash is consumed", {"p", "--", "-t"}, {{-1, nullptr}}, 2},
        {"anything after a double dash", {"p", "--help", "-t"}, {{-1, nullptr}}, 2},
        {"lone dash is not consumed", {"p", "-", "-t"}, {{-1, nullptr}}, 1},
        {"first non-option ends parsing", {"p", "file", "-t"}, {{-1, nullptr}}, 1},
        {"no arguments", {"p"}, {{-1, nullptr}}, 1},
    };
    for (const auto& c : cases) {
        // The case table is const, while getopt needs a writable vector, so each case walks a
        // copy.
        Args args = c.args;
        // resetGetopt sets optind back to 1, as checked next, so each case starts at the first
        // argument.
        opt::resetGetopt();
        EXPECT_EQ(opt::optind, 1);
        testing::internal::CaptureStderr();
        for (size_t k = 0; k < c.steps.size(); ++k) {
            int got = opt::getopt(args.argc(), args.data(), options);
            EXPECT_EQ(got, c.steps[k].letter) << c.what << ", step " << k;
            // optarg is checked only when the letter matched, so a wrong letter is not reported a
            // second time as a wrong argument.
            if (got != -1 && got == c.steps[k].letter) {
                if (c.steps[k].argument)
                    EXPECT_STREQ(opt::optarg, c.steps[k].argument) << c.what;
                else
                    EXPECT_EQ(opt::optarg, nullptr) << c.what;
            }
        }
        // Valid input never writes to standard error.
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "") << c.what;
        // With "-T -t", -t is taken as -T's value, so optind ends at 3 and 't' is never returned.
        // "--" is consumed, giving optind 2, while a lone "-" or a file name stops parsing where
        // it stands, at 1.
        EXPECT_EQ(opt::optind, c.finalOptind) << c.what;
    }
}

TEST(Getopt, UnknownLettersAndMissingArgumentsAreReported) {
    Args args{"prog", "-q", "-t:", "-T"};
    opt::resetGetopt();
    testing::internal::CaptureStderr();
    // 'q' is not in the option string, so the result is '?' with optopt 'q', and optind moves past
    // "-q".
    EXPECT_EQ(opt::getopt(args.argc(), args.data(), options), '?');
    EXPECT_EQ(opt::optopt, 'q');
    EXPECT_EQ(opt::optind, 2);
    // "-t:" returns 't' first; the ':' after it is then read as a letter in the same cluster.
    EXPECT_EQ(opt::getopt(args.argc(), args.data(), options), 't');
    EXPECT_EQ(opt::getopt(args.argc(), args.data(), options), '?');  // ':' is never an option
    EXPECT_EQ(opt::optopt, ':');
    EXPECT_EQ(opt::optind, 3);
    // "-T" is the last word, with nothing after it to serve as its argument, so the result is '?'
    // with optopt 'T'.
    EXPECT_EQ(opt::getopt(args.argc(), args.data(), options), '?');
    EXPECT_EQ(opt::optopt, 'T');
    // No arguments are left after the errors, so the result is -1.
    EXPECT_EQ(opt::getopt(args.argc(), args.data(), options), -1);
    // Each message starts with argv[0], here "prog".
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "prog: illegal option -- q\n"
                                                      "prog: illegal option -- :\n"
                                                      "prog: option requires an argument -- T\n");
}

TEST(Getopt, SilentWhenErrorsAreOff) {
    Args args{"prog", "-q", "-T"};
    opt::resetGetopt();
    // With opterr 0, the same two errors still return '?' but print nothing.
    opt::opterr = 0;
    testing::internal::CaptureStderr();
    EXPECT_EQ(opt::getopt(args.argc(), args.data(), options), '?');
    EXPECT_EQ(opt::getopt(args.argc(), args.data(), options), '?');
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    // opterr is a global that every later parse sees, so it is set back to its start value 1.
    opt::opterr = 1;
}

TEST(Getopt, IndexFindsTheFirstMatchOrTheTerminator) {
    char text[] = "abcabc";
    EXPECT_EQ(opt::index(text, 'b'), text + 1);
    EXPECT_EQ(opt::index(text, 'z'), nullptr);
    // A search for the terminator finds it at text + 6, just past the six characters.
    EXPECT_EQ(opt::index(text, '\0'), text + 6);
}

TEST(CommandLine, NoArgumentsKeepsTheStartConfiguration) {
    // With no options nothing is printed and every field keeps its start value: empty texts,
    // colours 0, no stop time, the X display on, and all 16 flags of each run-time array at -1.
    EXPECT_EQ(parse({"prog"}), "");
    EXPECT_STREQ(config.FunctionKeyString, "");
    EXPECT_STREQ(config.CursorKeyString, "");
    EXPECT_STREQ(config.WindowLabelString, "");
    EXPECT_STREQ(config.XW_geometry, "");
    for (int v : {config.red_fg, config.green_fg, config.blue_fg, config.red_bg, config.green_bg,
                  config.blue_bg, config.red_sw, config.green_sw, config.blue_sw})
        EXPECT_EQ(v, 0);
    EXPECT_EQ(config.stopTime, 0u);
    EXPECT_EQ(config.displayTimeFlag, 0);
    EXPECT_EQ(config.connectMuxOnlyFlag, 0);
    EXPECT_EQ(config.useXDisplay, 1);
    EXPECT_EQ(config.earlyExitFlag, 0);
    for (int i = 0; i < 16; ++i) {
        EXPECT_EQ(userRunTimeFlag[i], -1);
        EXPECT_EQ(profRunTimeFlag[i], -1);
    }
    EXPECT_EQ(numberOfUserRunTimeFlags, 0);
    EXPECT_EQ(numberOfProfRunTimeFlags, 0);
    EXPECT_EQ(config.zFlagSet, 0);
    EXPECT_EQ(config.zSetXa | config.zSetYa | config.zSetXb | config.zSetYb, 0);
}

TEST(CommandLine, SingleValueOptionsAndSwitches) {
    // Each -t flips the time display, so the cluster "-tt" leaves it 0, while the single -t below
    // sets it to 1.
    EXPECT_EQ(parse({"prog", "-T500", "-tt"}), "");
    EXPECT_EQ(config.stopTime, 500u);
    EXPECT_EQ(config.displayTimeFlag, 0);

    parse({"prog", "-t", "-T", "5", "-T", "12", "-m", "-E", "-X"});
    EXPECT_EQ(config.displayTimeFlag, 1);
    EXPECT_EQ(config.stopTime, 12u);  // the later one wins
    EXPECT_EQ(config.connectMuxOnlyFlag, 1);
    EXPECT_EQ(config.earlyExitFlag, 1);
    EXPECT_EQ(config.useXDisplay, 0);

    // The top of the range, 2^64 − 1, is accepted and stored as ULONG_MAX.
    parse({"prog", "-T", "18446744073709551615"});
    EXPECT_EQ(config.stopTime, ULONG_MAX);

    // Text values may be attached, as in -K0003, or separate, as in -F 23589DD.
    parse({"prog", "-F", "23589DD", "-K0003", "-W", "R2", "-g", "800x600"});
    EXPECT_STREQ(config.FunctionKeyString, "23589DD");
    EXPECT_STREQ(config.CursorKeyString, "0003");
    EXPECT_STREQ(config.WindowLabelString, "R2");
    EXPECT_STREQ(config.XW_geometry, "800x600");
}

TEST(CommandLine, ColourTriplesTakeTheirFurtherValuesFromTheNextArguments) {
    // -C's first value comes through getopt, and the next two arguments are read directly as
    // further values. Parsing continues after them, so -X still turns the display off.
    parse({"prog", "-C", "10", "20", "30", "-X"});
    EXPECT_EQ(config.red_fg, 10);
    EXPECT_EQ(config.green_fg, 20);
    EXPECT_EQ(config.blue_fg, 30);
    EXPECT_EQ(config.useXDisplay, 0);

    // An attached first value still takes its two further values from the arguments that follow.
    parse({"prog", "-C10", "20", "30"});
    EXPECT_EQ(config.red_fg, 10);
    EXPECT_EQ(config.green_fg, 20);
    EXPECT_EQ(config.blue_fg, 30);

    // -c and -S fill the background and subwindow triples in the same way.
    parse({"prog", "-c", "1", "2", "3", "-S", "4", "5", "6"});
    EXPECT_EQ(config.red_bg, 1);
    EXPECT_EQ(config.green_bg, 2);
    EXPECT_EQ(config.blue_bg, 3);
    EXPECT_EQ(config.red_sw, 4);
    EXPECT_EQ(config.green_sw, 5);
    EXPECT_EQ(config.blue_sw, 6);

    // Further values are read as they stand, never as options: "-t" is no
    // colour value, so the whole triple is ignored.
    EXPECT_EQ(parse({"prog", "-C", "1", "-t", "3"}),
              "prog: value '-t' of -C is not a whole number from 0 to 255 -- ignored\n");
    // -t was consumed as a colour value, not as an option, so the time display stays off.
    EXPECT_EQ(config.red_fg, 0);
    EXPECT_EQ(config.blue_fg, 0);
    EXPECT_EQ(config.displayTimeFlag, 0);
}

TEST(CommandLine, RunTimeFlagsAndZoom) {
    // Values may be hex (0x1F, 0X10), octal (017) or negative. Flag 3 is set twice, first to 31
    // and then to 15, and the later value stays. Each -u and -p is counted, so both counts are 2
    // although -u set only one index.
    parse({"prog", "-u", "3", "0x1F", "-u", "3", "017", "-p", "0", "-2", "-p", "15", "0X10"});
    EXPECT_EQ(userRunTimeFlag[3], 15);
    EXPECT_EQ(numberOfUserRunTimeFlags, 2);
    EXPECT_EQ(profRunTimeFlag[0], -2);
    EXPECT_EQ(profRunTimeFlag[15], 16);
    // An index that was never given keeps -1.
    EXPECT_EQ(profRunTimeFlag[1], -1);
    EXPECT_EQ(numberOfProfRunTimeFlags, 2);

    // All four zoom coordinates are stored, and zFlagSet records that they were given.
    parse({"prog", "-z", "100", "50", "900", "700"});
    EXPECT_EQ(config.zFlagSet, 1);
    EXPECT_EQ(config.zSetXa, 100);
    EXPECT_EQ(config.zSetYa, 50);
    EXPECT_EQ(config.zSetXb, 900);
    EXPECT_EQ(config.zSetYb, 700);
}

TEST(CommandLine, ParsingStopsWhereTheParserStops) {
    // A file name, "--" or a lone "-" ends option parsing, so the -t after it is never read.
    parse({"prog", "file", "-t"});
    EXPECT_EQ(config.displayTimeFlag, 0);
    parse({"prog", "--", "-t"});
    EXPECT_EQ(config.displayTimeFlag, 0);
    parse({"prog", "-", "-t"});
    EXPECT_EQ(config.displayTimeFlag, 0);
    // Options before the first non-option still take effect, including -C with all three of its
    // values.
    parse({"prog", "-X", "-C", "1", "2", "3", "file", "-t"});
    EXPECT_EQ(config.useXDisplay, 0);
    EXPECT_EQ(config.blue_fg, 3);
    EXPECT_EQ(config.displayTimeFlag, 0);
}

TEST(CommandLine, BadOptionsAreReportedAndSkipped) {
    // An unknown letter is reported and parsing continues, so the -t after it is still applied.
    EXPECT_EQ(parse({"prog", "-q", "-t"}), "prog: illegal option -- q\n");
    EXPECT_EQ(config.displayTimeFlag, 1);
    // A trailing -T with no value is reported and the stop time keeps 0, while the -t before it
    // stays applied.
    EXPECT_EQ(parse({"prog", "-t", "-T"}), "prog: option requires an argument -- T\n");
    EXPECT_EQ(config.displayTimeFlag, 1);
    EXPECT_EQ(config.stopTime, 0u);
}

TEST(CommandLine, TooFewValuesAreReportedAndNothingIsStored) {
    const struct {
        Args args;
        const char* message;
    } cases[] = {
        {{"prog", "-C", "1", "2"}, "prog: option -C needs 3 values -- ignored\n"},
        {{"prog", "-c1"}, "prog: option -c needs 3 values -- ignored\n"},
        {{"prog", "-S", "9", "9"}, "prog: option -S needs 3 values -- ignored\n"},
        {{"prog", "-u", "3"}, "prog: option -u needs 2 values -- ignored\n"},
        {{"prog", "-p", "3"}, "prog: option -p needs 2 values -- ignored\n"},
        {{"prog", "-z", "1", "2", "3"}, "prog: option -z needs 4 values -- ignored\n"},
    };
    // parse() resets before each case, so the zero checks show that no part of a short value list
    // is stored: -C 1 2, for example, leaves red_fg at 0.
    for (const auto& c : cases) {
        EXPECT_EQ(parse(c.args), c.message);
        for (int v : {config.red_fg, config.green_fg, config.blue_fg, config.red_bg,
                      config.green_bg, config.blue_bg, config.red_sw, config.green_sw,
                      config.blue_sw})
            EXPECT_EQ(v, 0) << c.message;
        EXPECT_EQ(userRunTimeFlag[3], -1);
        EXPECT_EQ(profRunTimeFlag[3], -1);
        EXPECT_EQ(numberOfUserRunTimeFlags + numberOfProfRunTimeFlags, 0);
        EXPECT_EQ(config.zFlagSet, 0);
        EXPECT_EQ(config.zSetXa, 0);
    }
    // Parsing ends there: nothing after the short option is looked at.
    EXPECT_EQ(parse({"prog", "-t", "-z", "1", "-t"}),
              "prog: option -z needs 4 values -- ignored\n");
    // One -t gives 1 and a second would flip it back to 0, so 1 here shows that the -t after the
    // short -z was never read.
    EXPECT_EQ(config.displayTimeFlag, 1);
}

// A value read only in part, wrapped or out of range would be a silent
// misreading (-T 0x100 meant no limit, -T 1e3 meant 1, -C -1 shifted a
// negative number): each is reported and the option ignored.
TEST(CommandLine, ValuesThatAreNoWholeNumberInRangeAreReportedAndIgnored) {
    // -T takes 0 to 2^64 − 1 and refuses 0x100 and 1e3, colours take 0 to 255, zoom coordinates 0
    // to 16777215, and -u and -p values the int range. An empty value, a sign on -T, or a number
    // one past the top is refused as well.
    const struct {
        Args args;
        const char* message;
    } cases[] = {
        {{"prog", "-T", "abc"},
         "prog: value 'abc' of -T is not a whole number from 0 to "
         "18446744073709551615 -- ignored\n"},
        {{"prog", "-T", ""},
         "prog: value '' of -T is not a whole number from 0 to "
         "18446744073709551615 -- ignored\n"},
        {{"prog", "-T", "0x100"},
         "prog: value '0x100' of -T is not a whole number from 0 to "
         "18446744073709551615 -- ignored\n"},
        {{"prog", "-T", "1e3"},
         "prog: value '1e3' of -T is not a whole number from 0 to "
         "18446744073709551615 -- ignored\n"},
        {{"prog", "-T", "-1"},
         "prog: value '-1' of -T is not a whole number from 0 to "
         "18446744073709551615 -- ignored\n"},
        {{"prog", "-T", "18446744073709551616"},
         "prog: value '18446744073709551616' of -T is not a whole number from 0 to "
         "18446744073709551615 -- ignored\n"},
        {{"prog", "-C", "-1", "2", "3"},
         "prog: value '-1' of -C is not a whole number from 0 to 255 -- ignored\n"},
        {{"prog", "-c", "1", "256", "3"},
         "prog: value '256' of -c is not a whole number from 0 to 255 -- ignored\n"},
        {{"prog", "-S", "16777216", "0", "0"},
         "prog: value '16777216' of -S is not a whole number from 0 to 255 -- ignored\n"},
        {{"prog", "-z", "0", "0", "16777216", "5"},
         "prog: value '16777216' of -z is not a whole number from 0 to 16777215 -- ignored\n"},
        {{"prog", "-u", "4294967296", "5"},
         "prog: value '4294967296' of -u is not a whole number from -2147483648 to 2147483647 "
         "-- ignored\n"},
        {{"prog", "-p", "3", "2147483648"},
         "prog: value '2147483648' of -p is not a whole number from -2147483648 to 2147483647 "
         "-- ignored\n"},
    };
    // Nothing of a refused option may be stored: stop time, colours, zoom and both flag counts
    // stay at their start values.
    for (const auto& c : cases) {
        EXPECT_EQ(parse(c.args), c.message);
        EXPECT_EQ(config.stopTime, 0u);
        for (int v : {config.red_fg, config.green_fg, config.blue_fg, config.red_bg,
                      config.green_bg, config.blue_bg, config.red_sw, config.green_sw,
                      config.blue_sw})
            EXPECT_EQ(v, 0);
        EXPECT_EQ(config.zFlagSet, 0);
        EXPECT_EQ(numberOfUserRunTimeFlags + numberOfProfRunTimeFlags, 0);
    }
}

TEST(CommandLine, FlagNumbersOutsideTheArraysAreNotStored) {
    // Indexes 16 and -1 fall outside the 16-entry arrays and are reported. Parsing continues, so
    // the -u 15 4 after them is stored.
    EXPECT_EQ(parse({"prog", "-u", "16", "5", "-p", "-1", "7", "-u", "15", "4"}),
              "prog: flag number 16 of -u is outside 0-15 -- ignored\n"
              "prog: flag number -1 of -p is outside 0-15 -- ignored\n");
    // Only stored flags are counted: one -u and no -p.
    EXPECT_EQ(numberOfUserRunTimeFlags, 1);
    EXPECT_EQ(numberOfProfRunTimeFlags, 0);
    EXPECT_EQ(userRunTimeFlag[15], 4);
    for (int i = 0; i < 15; ++i) EXPECT_EQ(userRunTimeFlag[i], -1);
    for (int i = 0; i < 16; ++i) EXPECT_EQ(profRunTimeFlag[i], -1);
}

TEST(CommandLine, LongTextsAreCutToFit) {
    const std::string longer = "23456789HUDE23456789HUDE23456";  // 29 characters
    const std::string geometry = "1000x900+100+50+12345";        // 21 characters
    // -F, -K and -W hold at most 24 characters and -g at most 19. Longer texts are reported and
    // cut to their first 24 or 19 characters.
    EXPECT_EQ(parse({"prog", "-F", longer.c_str(), "-K", longer.c_str(), "-W", longer.c_str(), "-g",
                     geometry.c_str()}),
              "prog: text of -F is longer than 24 characters -- cut to fit\n"
              "prog: text of -K is longer than 24 characters -- cut to fit\n"
              "prog: text of -W is longer than 24 characters -- cut to fit\n"
              "prog: text of -g is longer than 19 characters -- cut to fit\n");
    EXPECT_EQ(std::string(config.FunctionKeyString), longer.substr(0, 24));
    EXPECT_EQ(std::string(config.CursorKeyString), longer.substr(0, 24));
    EXPECT_EQ(std::string(config.WindowLabelString), longer.substr(0, 24));
    EXPECT_EQ(std::string(config.XW_geometry), geometry.substr(0, 19));

    // Exactly at the limit: kept whole, no message.
    EXPECT_EQ(
        parse({"prog", "-F", longer.substr(0, 24).c_str(), "-g", geometry.substr(0, 19).c_str()}),
        "");
    EXPECT_EQ(std::string(config.FunctionKeyString), longer.substr(0, 24));
    EXPECT_EQ(std::string(config.XW_geometry), geometry.substr(0, 19));
}

TEST(CommandLineDeathTest, HelpPrintsTheUsageAndEndsWithStatusZero) {
    const char* usage = "Command line options:\n"
                        " Colors (ForeGround,BackGround,SubWindow) (0-255 for each component)\n"
                        "  -C <redFG> <greenFG> <blueFG>\n"
                        "  -c <redBG> <greenBG> <blueBG>\n"
                        "  -S <redSW> <greenSW> <blueSW>\n"
                        " Early Exit\n"
                        "  -E\n"
                        " Function Key Operate\n"
                        "  -F <string of operations> ops from {23456789HUDE}>\n"
                        "     {H:Home; U:PgUp; D:PgDn; E:End}\n"
                        "   for example:  -F 23589DD\n"
                        " Geometry (standard X Window geometry format)\n"
                        "  -g wxh+x+y\n"
                        "   for example:  -g 1000x900+100+50\n"
                        " Cursor Key Operate\n"
                        "  -K <digit string> , digits from {0123}>\n"
                        "     {0:left; 1:up; 2:right; 3:down}\n"
                        "   for example:  -K 0003\n"
                        " ProfRunTimeFlags\n"
                        "  -p <flagNr> <flag> \n"
                        "   (flag[0..15]: octal, hex or int accepted)\n"
                        " StopTime\n"
                        "  -T <time>\n"
                        " Time Display\n"
                        "  -t\n"
                        " UserRunTimeFlags\n"
                        "  -u <flagNr> <flag> \n"
                        "   (flag[0..15]: octal, hex or int accepted)\n"
                        " WindowLabelString\n"
                        "  -W <windowLabel>\n"
                        " Don't use X-Display\n"
                        "  -X\n"
                        " ZoomIn (to upper left and lower right coordinates)\n"
                        "  -z <xul> <yul> <xlr> <ylr>\n"
                        " Help\n"
                        "  -h\n";
    // The -q after -h is never reached: the expected output is the usage alone, with no
    // illegal-option line.
    Args help{"prog", "-t", "-h", "-q"};
    // EXPECT_EXIT matches the child's standard error, which is where the usage goes.
    EXPECT_EXIT(
        {
            resetConfiguration();
            commandLine(help.argc(), help.data());
        },
        testing::ExitedWithCode(0), exactly(usage));
}

// --help, on standard output, names every letter the parser takes (-m too,
// which -h leaves out) and every long option, each on a line of its own.
TEST(LongOptions, HelpNamesEveryOption) {
    // --help writes to standard output, which EXPECT_EXIT does not compare, so a plain fork with a
    // pipe captures it instead.
    int out[2];
    ASSERT_EQ(pipe(out), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The child's standard output goes into the pipe.
        dup2(out[1], 1);
        close(out[0]);
        Args help{"prog", "--help"};
        int argc = help.argc();
        resetConfiguration();
        takeLongOptions(argc, help.data());
        _exit(99);  // --help did not end the program
    }
    // The parent closes its write end so that read() returns 0 once the child has exited.
    close(out[1]);
    std::string text;
    char buffer[4096];
    // Reads until end of file, appending each chunk.
    for (ssize_t n; (n = read(out[0], buffer, sizeof buffer)) > 0;) text.append(buffer, n);
    close(out[0]);
    int status = 0;
    // The child is reaped and must have exited normally with status 0.
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    for (const char* option : {"-C",        "-c",
                               "-S",        "-E",
                               "-F",        "-g",
                               "-K",        "-h",
                               "-m",        "-p",
                               "-T",        "-t",
                               "-u",        "-W",
                               "-X",        "-z",
                               "--test=",   "--vcd=",
                               "--report=", "--svg=",
                               "--timing",  "--timing-svg=",
                               "--web[=",   "--help",
                               "--version"}) {
        // The option at the start of a line, then the end of the line, a
        // blank or (after a '=') its value.
        const std::string line = std::string("\n  ") + option;
        // Searching from a newline and two spaces matches only an option at the start of a usage
        // line.
        size_t at = text.find(line);
        while (at != std::string::npos) {
            const char after = text[at + line.size()];
            // A match followed by any other character is a longer option, such as "--timing"
            // inside "--timing-svg=", so the search moves on. A spelling ending in '=' accepts
            // whatever follows it.
            if (after == '\n' || after == ' ' || line.back() == '=') break;
            at = text.find(line, at + 1);
        }
        EXPECT_NE(at, std::string::npos) << option << " is not in --help:\n" << text;
    }
}

TEST(LongOptions, AreTakenOutBeforeTheLettersAreParsed) {
    // Values of letters are skipped even when they look like long options: -W's value, -C's two
    // further values, -z's three and -u's second. A value keeps everything after the first '='.
    // The last repeat counts. Long options after a file name are taken, but none after "--".
    const struct {
        const char* what;
        Args args;
        std::vector<std::string> left;  // the vector the letters then see
        const char* test;               // --test's file, or null
        const char* vcd;
    } cases[] = {
        {"none", {"p", "-X", "-T", "5"}, {"p", "-X", "-T", "5"}, nullptr, nullptr},
        {"both, anywhere", {"p", "--test=t", "-X", "--vcd=d.vcd"}, {"p", "-X"}, "t", "d.vcd"},
        {"after a non-option", {"p", "file", "--vcd=d"}, {"p", "file"}, nullptr, "d"},
        {"the last one counts", {"p", "--test=a", "--test=b"}, {"p"}, "b", nullptr},
        {"value keeps its '='", {"p", "--vcd=a=b"}, {"p"}, nullptr, "a=b"},
        {"a misspelling as a letter's value",
         {"p", "-W", "--tset=x"},
         {"p", "-W", "--tset=x"},
         nullptr,
         nullptr},
        {"the others", {"p", "--report=r.xml", "--svg=s.svg", "-X"}, {"p", "-X"}, nullptr, nullptr},
        {"after a lone double dash",
         {"p", "--", "--test=t"},
         {"p", "--", "--test=t"},
         nullptr,
         nullptr},
        {"value of a letter",
         {"p", "-W", "--test=t", "-F--vcd=v"},
         {"p", "-W", "--test=t", "-F--vcd=v"},
         nullptr,
         nullptr},
        {"further values of a letter",
         {"p", "-C", "1", "--vcd=a", "3", "--vcd=b"},
         {"p", "-C", "1", "--vcd=a", "3"},
         nullptr,
         "b"},
        {"value of a letter in a cluster",
         {"p", "-tz", "1", "2", "3", "--vcd=a", "--vcd=b"},
         {"p", "-tz", "1", "2", "3", "--vcd=a"},
         nullptr,
         "b"},
        {"attached value, then further values",
         {"p", "-u1", "--vcd=a", "--vcd=b"},
         {"p", "-u1", "--vcd=a"},
         nullptr,
         "b"},
    };
    for (const auto& c : cases) {
        Args args = c.args;
        resetConfiguration();
        int argc = args.argc();
        // Each long option taken is removed from argv and argc is lowered; the remaining words are
        // what the letters see, with a null kept at args[argc].
        takeLongOptions(argc, args.data());
        std::vector<std::string> left;
        for (int i = 0; i < argc; i++) left.push_back(args[i]);
        EXPECT_EQ(left, c.left) << c.what;
        EXPECT_EQ(args[argc], nullptr) << c.what;
        EXPECT_STREQ(config.testScriptFile, c.test) << c.what;
        EXPECT_STREQ(config.vcdFile, c.vcd) << c.what;
    }
    // Otherwise the parsed file names would stay in the global configuration for later tests.
    resetConfiguration();
}

// --timing is a switch, --timing-svg a file; neither is the other's prefix.
TEST(LongOptions, TimingIsASwitchAndTimingSvgTakesAFile) {
    const struct {
        Args args;
        int left;  // the arguments the letters then see
        int timing;
        const char* svg;
    } cases[] = {
        {{"p", "-X"}, 2, 0, nullptr},
        {{"p", "--timing", "-X"}, 2, 1, nullptr},
        {{"p", "-X", "--timing-svg=t.svg"}, 2, 0, "t.svg"},
        {{"p", "--timing-svg=a.svg", "--timing", "--timing-svg=b.svg"}, 1, 1, "b.svg"},
    };
    // In the last case both --timing-svg words and --timing are removed, leaving argc 1, and the
    // later file counts.
    for (const auto& c : cases) {
        Args args = c.args;
        resetConfiguration();
        int argc = args.argc();
        takeLongOptions(argc, args.data());
        EXPECT_EQ(argc, c.left);
        EXPECT_EQ(config.timingFlag, c.timing);
        EXPECT_STREQ(config.timingSvgFile, c.svg);
    }
    resetConfiguration();
}

TEST(LongOptions, WebTakesAPortOrAHostAndAPortAndLeavesTheDisplayAlone) {
    const struct {
        const char* option;
        const char* host;
        int port;
    } cases[] = {
        {"--web", "127.0.0.1", 0},          {"--web=8080", "127.0.0.1", 8080},
        {"--web=:65535", "127.0.0.1", 65535}, {"--web=0.0.0.0:80", "0.0.0.0", 80},
        {"--web=lab.example:0", "lab.example", 0}, {"--web=[::1]:9000", "::1", 9000},
    };
    for (const auto& c : cases) {
        Args args{"p", c.option, "-T", "5"};
        resetConfiguration();
        int argc = args.argc();
        takeLongOptions(argc, args.data());
        // Only the --web word is removed, so "p", "-T" and "5" remain.
        EXPECT_EQ(argc, 3) << c.option;
        ASSERT_NE(config.webHost, nullptr) << c.option;
        EXPECT_STREQ(config.webHost, c.host) << c.option;
        EXPECT_EQ(config.webPort, c.port) << c.option;
        // commandLine then reads the remaining letters and turns the X display off.
        commandLine(argc, args.data());
        EXPECT_EQ(config.useXDisplay, 0) << c.option;  // the page takes the window's place
        EXPECT_EQ(config.stopTime, 5u) << c.option;
    }
    resetConfiguration();
    // Reset clears the host back to null.
    EXPECT_EQ(config.webHost, nullptr);
}

TEST(LongOptionsDeathTest, WebWithNoPortOrWithMinusXEndsWithStatusTwo) {
    // Refused: an empty port, one above 65535, an empty port after a host, a sign, letters, a
    // third part and a leading space.
    for (const char* option : {"--web=", "--web=65536", "--web=host:", "--web=-1", "--web=8o",
                               "--web=1:2:x", "--web=+80", "--web= 80"}) {
        Args args{"prog", option};
        int argc = args.argc();
        EXPECT_EXIT(takeLongOptions(argc, args.data()), testing::ExitedWithCode(2),
                    exactly("prog: option --web needs a port of 0-65535: --web=[<host>:]<port>\n"))
            << option;
    }
    // --web with -X gets through takeLongOptions; the conflict is found by commandLine when it
    // reads -X, and it also exits with status 2.
    Args args{"prog", "-X", "--web"};
    int argc = args.argc();
    EXPECT_EXIT(
        {
            takeLongOptions(argc, args.data());
            commandLine(argc, args.data());
        },
        testing::ExitedWithCode(2), exactly("prog: options --web and -X cannot be used together\n"));
}

// The parse takes the number only; whether it names a socket is the web
// view's to say when it starts.
TEST(LongOptions, WebFdTakesADescriptorAndLeavesTheDisplayAlone) {
    // Any number from 3 to 2147483647 is accepted, and no web host is set.
    for (const auto& c : {std::make_pair("--web-fd=3", 3), std::make_pair("--web-fd=17", 17),
                          std::make_pair("--web-fd=2147483647", 2147483647)}) {
        Args args{"p", c.first, "-T", "5"};
        resetConfiguration();
        int argc = args.argc();
        takeLongOptions(argc, args.data());
        EXPECT_EQ(argc, 3) << c.first;
        EXPECT_EQ(config.webFd, c.second) << c.first;
        EXPECT_EQ(config.webHost, nullptr) << c.first;
        commandLine(argc, args.data());
        EXPECT_EQ(config.useXDisplay, 0) << c.first;
        EXPECT_EQ(config.stopTime, 5u) << c.first;
    }
    resetConfiguration();
    // Reset sets the descriptor back to -1, and webView() then reports no web view.
    EXPECT_EQ(config.webFd, -1);
    EXPECT_FALSE(config.webView());
}

TEST(LongOptionsDeathTest, WebFdWithoutADescriptorOrWithWebOrMinusXEndsWithStatusTwo) {
    // Refused: no value, an empty value, 0 and 2 (below 3), a negative number, a trailing letter,
    // a leading space, a plus sign, and 2147483648, one past the int range.
    for (const char* option : {"--web-fd", "--web-fd=", "--web-fd=2", "--web-fd=0", "--web-fd=-3",
                               "--web-fd=3x", "--web-fd= 3", "--web-fd=+3", "--web-fd=2147483648"}) {
        Args args{"prog", option};
        int argc = args.argc();
        EXPECT_EXIT(takeLongOptions(argc, args.data()), testing::ExitedWithCode(2),
                    exactly("prog: option --web-fd needs a descriptor number of 3 or more: "
                            "--web-fd=<descriptor>\n"))
            << option;
    }
    // --web and --web-fd conflict in either order, and takeLongOptions reports it on its own.
    for (const auto& order : {std::make_pair("--web", "--web-fd=3"),
                              std::make_pair("--web-fd=3", "--web=8080")}) {
        Args args{"prog", order.first, order.second};
        int argc = args.argc();
        EXPECT_EXIT(takeLongOptions(argc, args.data()), testing::ExitedWithCode(2),
                    exactly("prog: options --web and --web-fd cannot be used together\n"))
            << order.first << " " << order.second;
    }
    // -X conflicts with --web-fd just as with --web, and the conflict is found by commandLine.
    Args args{"prog", "--web-fd=3", "-X"};
    int argc = args.argc();
    EXPECT_EXIT(
        {
            takeLongOptions(argc, args.data());
            commandLine(argc, args.data());
        },
        testing::ExitedWithCode(2), exactly("prog: options --web-fd and -X cannot be used together\n"));
}

TEST(LongOptionsDeathTest, TimingWithAValueEndsWithStatusTwo) {
    // --timing is a switch, so any value given to it is refused with status 2.
    Args args{"prog", "-X", "--timing=yes"};
    int argc = args.argc();
    EXPECT_EXIT(takeLongOptions(argc, args.data()), testing::ExitedWithCode(2),
                exactly("prog: option --timing takes no value\n"));
}

// A misspelt long option would otherwise be dropped in silence: a student's
// run without its script would pass.
TEST(LongOptionsDeathTest, AnUnknownOneEndsWithStatusTwoBeforeAnythingRuns) {
    // Near-misses are refused outright: a longer or shorter name, a changed case, a third dash, or
    // a value on --help. The exit comes from takeLongOptions, whatever letters come before.
    for (const char* option : {"--tset=x.test", "--foo", "--testing=x", "--vcdx", "--help=1",
                               "--Version", "---test=x", "--timings", "--timing-sv=x"}) {
        Args args{"prog", "-X", "-T", "50", option};
        int argc = args.argc();
        EXPECT_EXIT(takeLongOptions(argc, args.data()), testing::ExitedWithCode(2),
                    exactly(std::string("prog: unknown option ") + option + "\n"))
            << option;
    }
}

TEST(LongOptionsDeathTest, AMissingValueEndsWithStatusTwo) {
    for (const char* option :
         {"--test", "--test=", "--vcd", "--vcd=", "--report", "--svg=", "--timing-svg"}) {
        Args args{"prog", "-X", option};
        int argc = args.argc();
        const std::string name = std::string(option, std::strcspn(option, "="));
        EXPECT_EXIT(takeLongOptions(argc, args.data()), testing::ExitedWithCode(2),
                    exactly("prog: option " + name + " needs a file: " + name + "=<file>\n"))
            << option;
    }
}

// --timing-from and --timing-to choose the picture's time window: decimal
// times, the end after the start, and only with --timing-svg.
TEST(LongOptions, TimingFromAndToChooseThePicturesWindow) {
    // Both default to 0. --timing-from may come before --timing-svg, and --timing-to accepts up to
    // 2^64 − 1.
    const struct {
        Args args;
        unsigned long from, to;
    } cases[] = {
        {{"p", "--timing-svg=t.svg"}, 0, 0},
        {{"p", "--timing-from=100", "--timing-svg=t.svg", "-X"}, 100, 0},
        {{"p", "--timing-svg=t.svg", "--timing-to=18446744073709551615"}, 0, ~0UL},
        {{"p", "--timing-svg=t.svg", "--timing-from=0", "--timing-to=1"}, 0, 1},
    };
    for (const auto& c : cases) {
        Args args = c.args;
        resetConfiguration();
        int argc = args.argc();
        takeLongOptions(argc, args.data());
        EXPECT_EQ(config.timingFrom, c.from);
        EXPECT_EQ(config.timingTo, c.to);
    }
    resetConfiguration();
}

// A program that parses a second command line starts it from the start
// configuration: nothing of the first, letters or long options, is left.
TEST(LongOptions, ResetGivesBackTheStartConfiguration) {
    // One command line that uses every long option and every letter.
    Args args({"p", "--test=a.test", "--vcd=a.vcd", "--report=a.xml", "--svg=a.svg", "--timing",
               "--timing-svg=t.svg", "--timing-from=5", "--timing-to=9", "--web=8080", "-F23",
               "-K01", "-Wx", "-g10x10", "-C", "1", "2", "3", "-c", "4", "5", "6", "-S", "7", "8",
               "9", "-T7", "-tmE", "-u", "1", "2", "-p", "3", "4", "-z", "1", "2", "3", "4"});
    resetConfiguration();
    int argc = args.argc();
    takeLongOptions(argc, args.data());
    commandLine(argc, args.data());
    ASSERT_EQ(config.zSetYb, 4);  // the whole command line was read

    // The second reset must undo everything set above, including the long options' files, the
    // timing window, and the web host, port and descriptor.
    resetConfiguration();
    EXPECT_STREQ(config.FunctionKeyString, "");
    EXPECT_STREQ(config.CursorKeyString, "");
    EXPECT_STREQ(config.WindowLabelString, "");
    EXPECT_STREQ(config.XW_geometry, "");
    const int colours[] = {config.red_fg, config.green_fg, config.blue_fg,
                           config.red_bg, config.green_bg, config.blue_bg,
                           config.red_sw, config.green_sw, config.blue_sw};
    for (int v : colours) EXPECT_EQ(v, 0);
    EXPECT_EQ(config.stopTime, 0u);
    EXPECT_EQ(config.displayTimeFlag, 0);
    EXPECT_EQ(config.connectMuxOnlyFlag, 0);
    EXPECT_EQ(config.useXDisplay, 1);
    EXPECT_EQ(config.earlyExitFlag, 0);
    EXPECT_EQ(config.zFlagSet | config.zSetXa | config.zSetYa | config.zSetXb | config.zSetYb, 0);
    EXPECT_EQ(userRunTimeFlag[1], -1);
    EXPECT_EQ(profRunTimeFlag[3], -1);
    EXPECT_EQ(numberOfUserRunTimeFlags + numberOfProfRunTimeFlags, 0);
    // Every file field, and the web host, is null again.
    for (const char* file : {config.testScriptFile, config.vcdFile, config.reportFile,
                             config.svgFile, config.timingSvgFile, config.webHost})
        EXPECT_EQ(file, nullptr);
    EXPECT_EQ(config.timingFlag, 0);
    EXPECT_EQ(config.timingFrom + config.timingTo, 0u);
    EXPECT_EQ(config.webPort, 0);
    EXPECT_EQ(config.webFd, -1);

    // --timing-from was given only to the first: the second, without
    // --timing-svg, is no misuse of it. The parser starts at the beginning.
    Args next({"p", "-T", "3"});
    // A second parse on a new vector works after the reset: -T 3 is read, and the earlier
    // --timing-from does not trigger its --timing-svg check.
    argc = next.argc();
    takeLongOptions(argc, next.data());
    commandLine(argc, next.data());
    EXPECT_EQ(config.stopTime, 3u);
    resetConfiguration();
}

// Refused: a missing or negative time, a time above 2^64 − 1, a trailing letter, a window without
// --timing-svg, and an end equal to its start, since the end must be later.
TEST(LongOptionsDeathTest, ABadTimingWindowEndsWithStatusTwo) {
    const struct {
        Args args;
        const char* message;
    } cases[] = {
        {{"prog", "--timing-svg=t.svg", "--timing-from"},
         "prog: option --timing-from needs a time: --timing-from=<time>\n"},
        {{"prog", "--timing-svg=t.svg", "--timing-to=-5"},
         "prog: option --timing-to needs a time: --timing-to=<time>\n"},
        {{"prog", "--timing-svg=t.svg", "--timing-to=18446744073709551616"},
         "prog: option --timing-to needs a time: --timing-to=<time>\n"},
        {{"prog", "--timing-svg=t.svg", "--timing-from=1x"},
         "prog: option --timing-from needs a time: --timing-from=<time>\n"},
        {{"prog", "--timing-from=5"}, "prog: option --timing-from needs --timing-svg=<file>\n"},
        {{"prog", "--timing-svg=t.svg", "--timing-from=50", "--timing-to=50"},
         "prog: option --timing-to=50 must come after --timing-from=50\n"},
    };
    for (const auto& c : cases) {
        Args args = c.args;
        resetConfiguration();
        int argc = args.argc();
        EXPECT_EXIT(takeLongOptions(argc, args.data()), testing::ExitedWithCode(2),
                    exactly(c.message));
    }
    resetConfiguration();
}

// Every long option that takes a value, bare or with an empty one, ends the
// program with the message its entry makes: what the value should be and
// how to write it.
TEST(LongOptionsDeathTest, EachMissingValueIsNamedInItsOwnWords) {
    const struct {
        const char* option;
        const char* message;
    } cases[] = {
        {"--report-nonce", "option --report-nonce needs 1-128 letters, digits, '.', '-' or '_': "
                           "--report-nonce=<text>"},
        {"--report-nonce=", "option --report-nonce needs 1-128 letters, digits, '.', '-' or '_': "
                            "--report-nonce=<text>"},
        {"--timing-from", "option --timing-from needs a time: --timing-from=<time>"},
        {"--timing-to=", "option --timing-to needs a time: --timing-to=<time>"},
        {"--web-names", "option --web-names needs a name: --web-names=<name>[,<name>...]"},
        {"--web-names=", "option --web-names needs a name: --web-names=<name>[,<name>...]"},
        {"--web-fd=",
         "option --web-fd needs a descriptor number of 3 or more: --web-fd=<descriptor>"},
        {"--web=", "option --web needs a port of 0-65535: --web=[<host>:]<port>"},
        {"--report-nonce=a b",
         "option --report-nonce needs 1-128 letters, digits, '.', '-' or '_': "
         "--report-nonce=<text>"},
        {"--timing-from=12x", "option --timing-from needs a time: --timing-from=<time>"},
    };
    // Each message is the option's own needs text after the program name. "--report-nonce=a b"
    // fails because of its space, and "--timing-from=12x" because of its letter.
    for (const auto& c : cases) {
        Args args{"prog", "-X", c.option};
        int argc = args.argc();
        EXPECT_EXIT(takeLongOptions(argc, args.data()), testing::ExitedWithCode(2),
                    exactly(std::string("prog: ") + c.message + "\n"))
            << c.option;
    }
}

// The table is the one list of the options: a spelling given twice would
// leave the second entry unreachable, and an entry without what its kind
// needs would print a null in the usage texts, a message or the manual.
TEST(OptionTable, EveryEntryIsWholeAndEverySpellingIsItsOwn) {
    // The spellings seen so far, used for the duplicate check.
    std::vector<std::string> spellings;
    ASSERT_GT(optionCount, 0u);
    EXPECT_TRUE(optionTable[0].heading && optionTable[0].manual)
        << "the first entry begins the usage texts' first group and the manual's first paragraph";
    for (const OptionEntry& option : allOptions()) {
        // A letter entry is spelt "-" plus its letter, and a long entry by its name.
        const std::string spelling = option.letter ? std::string("-") + option.letter
                                                   : std::string(option.name ? option.name : "");
        SCOPED_TRACE(spelling);
        // Exactly one of the letter and the name is set.
        EXPECT_NE(option.letter != '\0', option.name != nullptr)
            << "a letter or a long name, not both";
        if (option.name) {
            // Long names start with "--" and contain no '=' or space, because '=' separates the
            // value.
            EXPECT_EQ(std::strncmp(option.name, "--", 2), 0);
            EXPECT_EQ(std::strcspn(option.name, "= "), std::strlen(option.name));
        } else {
            EXPECT_NE(option.letter, ':') << "the parser's letters mark values with ':'";
            // Letter entries take no value or a required one, never an optional one.
            EXPECT_TRUE(option.value == OptionValue::none || option.value == OptionValue::required);
        }
        // Each spelling is compared with all those before it.
        for (const std::string& other : spellings) EXPECT_NE(other, spelling) << "given twice";
        spellings.push_back(spelling);
        // Every entry has a read function.
        EXPECT_NE(option.read, nullptr);
        const bool takesValue =
            option.value == OptionValue::required || option.value == OptionValue::optional;
        // An entry shows a value in the usage texts and the manual exactly when it takes one.
        EXPECT_EQ(option.usageValue != nullptr, takesValue);
        EXPECT_EQ(option.manualValue != nullptr, takesValue);
        // A needs text exists only for long options that take a value; the death tests above print
        // it after "option <name> needs".
        EXPECT_EQ(option.needs != nullptr, takesValue && option.name != nullptr);
        // Further values, such as -C's second and third, belong only to letters that take a value.
        if (option.furtherValues) {
            EXPECT_TRUE(option.letter && takesValue);
        }
        // File entries are long options with a required value.
        if (option.file) {
            EXPECT_TRUE(option.name && option.value == OptionValue::required);
        }
        if (option.inLetterUsage) {
            EXPECT_TRUE(option.letter) << "-h prints letters alone";
        }
    }
}
