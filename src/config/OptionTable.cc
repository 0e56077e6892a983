// OptionTable -- the table of the options, the usage texts and the manual's
// OPTIONS list printed from it.

#include "config/OptionTable.h"

#include <cstdlib>
#include <iostream>
#include <string>

#include "Sim.h"
#include "config/Configuration.h"
#include "config/Version.h"

namespace tessarel {

namespace {

// Short aliases of the OptionValue enumerators, so that each table entry's value column reads as
// one bare word.
constexpr OptionValue none = OptionValue::none;
constexpr OptionValue refused = OptionValue::refused;
constexpr OptionValue required = OptionValue::required;
constexpr OptionValue optional = OptionValue::optional;

// The usage texts' notes on the run-time flags, shared by -p and -u.
constexpr const char* flagNote = "   (flag[0..15]: octal, hex or int accepted)";

}  // namespace

// In the order of the usage texts, which the manual keeps: the letters that
// -h prints, -m, then the long options. Each entry reads:
//   letter, long name, value, further values, usage value, needs,
//   reader, file, written,
//   in -h, heading, notes,
//   manual value, manual paragraph.
const OptionEntry optionTable[] = {
    {'C', nullptr, required, 2, "<redFG> <greenFG> <blueFG>", nullptr,
     [](const OptionUse& use) { readColour(use, config.red_fg, config.green_fg, config.blue_fg); },
     nullptr, false, true, "Colors (ForeGround,BackGround,SubWindow) (0-255 for each component)",
     nullptr, R"(\fIr g b\fP)",
     R"(Foreground, background and sub\-window colours, 0\(en255 each.)"},
    {'c', nullptr, required, 2, "<redBG> <greenBG> <blueBG>", nullptr,
     [](const OptionUse& use) { readColour(use, config.red_bg, config.green_bg, config.blue_bg); },
     nullptr, false, true, nullptr, nullptr, R"(\fIr g b\fP)", nullptr},
    {'S', nullptr, required, 2, "<redSW> <greenSW> <blueSW>", nullptr,
     [](const OptionUse& use) { readColour(use, config.red_sw, config.green_sw, config.blue_sw); },
     nullptr, false, true, nullptr, nullptr, R"(\fIr g b\fP)", nullptr},
    {'E', nullptr, none, 0, nullptr, nullptr, [](const OptionUse&) { config.earlyExitFlag = 1; },
     nullptr, false, true, "Early Exit", nullptr, nullptr,
     R"(Build and check the circuit, open and close the window, do not simulate.)"},
    {'F', nullptr, required, 0, "<string of operations> ops from {23456789HUDE}>", nullptr,
     [](const OptionUse& use) {
         // sizeof gives the whole capacity of the fixed 25-byte array, so the reader is told the
         // room there is, terminator included; the same holds for -K, -W and -g.
         readText(use, config.FunctionKeyString, sizeof config.FunctionKeyString);
     },
     nullptr, false, true, "Function Key Operate",
     "     {H:Home; U:PgUp; D:PgDn; E:End}\n   for example:  -F 23589DD", R"(\fIkeys\fP)",
     R"(Function\-key operations at start: digits 2\(en9 for
.BR F2 \(en F9 ,
.B H
Home,
.B U
PgUp,
.B D
PgDn,
.B E
End; for example
.BR "\-F 23589DD" .)"},
    {'g', nullptr, required, 0, "wxh+x+y", nullptr,
     [](const OptionUse& use) { readText(use, config.XW_geometry, sizeof config.XW_geometry); },
     nullptr, false, true, "Geometry (standard X Window geometry format)",
     "   for example:  -g 1000x900+100+50", R"(\fIw\fPx\fIh\fP+\fIx\fP+\fIy\fP)",
     R"(Window geometry, in the standard X Window form (default
.BR 1025x825+100+25 ).)"},
    {'K', nullptr, required, 0, "<digit string> , digits from {0123}>", nullptr,
     [](const OptionUse& use) {
         // Same as -F: the capacity comes from the array itself, so resizing CursorKeyString in
         // Configuration needs no change here.
         readText(use, config.CursorKeyString, sizeof config.CursorKeyString);
     },
     nullptr, false, true, "Cursor Key Operate",
     "     {0:left; 1:up; 2:right; 3:down}\n   for example:  -K 0003", R"(\fIkeys\fP)",
     R"(Cursor\-key operations at start: 0 left (slower), 1 up (full speed),
2 right (faster), 3 down (halt); for example
.BR "\-K 0003" .)"},
    {'p', nullptr, required, 1, "<flagNr> <flag> ", nullptr,
     [](const OptionUse& use) { readRunTimeFlag(use, profRunTimeFlag, numberOfProfRunTimeFlags); },
     nullptr, false, true, "ProfRunTimeFlags", flagNote, R"(\fIn v\fP)",
     R"(Set the run\-time flag
.BI profRunTimeFlag[ n ]
(\fIn\fP 0\(en15) to
.IR v ,
which may be decimal, octal or hex.)"},
    {'T', nullptr, required, 0, "<time>", nullptr, readStopTime, nullptr, false, true, "StopTime",
     nullptr, R"(\fItime\fP)", R"(Stop once the simulated time passes
.IR time .)"},
    {'t', nullptr, none, 0, nullptr, nullptr, [](const OptionUse&) { config.displayTimeFlag ^= 1; },
     nullptr, false, true, "Time Display", nullptr, nullptr,
     R"(Show time, queue length and slowness in the window (toggles, as
.B F6
does).)"},
    {'u', nullptr, required, 1, "<flagNr> <flag> ", nullptr,
     [](const OptionUse& use) { readRunTimeFlag(use, userRunTimeFlag, numberOfUserRunTimeFlags); },
     nullptr, false, true, "UserRunTimeFlags", flagNote, R"(\fIn v\fP)",
     R"(Set the run\-time flag
.BI userRunTimeFlag[ n ]
(\fIn\fP 0\(en15) to
.IR v ,
which may be decimal, octal or hex.)"},
    {'W', nullptr, required, 0, "<windowLabel>", nullptr,
     [](const OptionUse& use) {
         // WindowLabelString shares the 25-byte size of the -F and -K buffers; the reader is told
         // that size through sizeof.
         readText(use, config.WindowLabelString, sizeof config.WindowLabelString);
     },
     nullptr, false, true, "WindowLabelString", nullptr, R"(\fItext\fP)",
     R"(Appended to the window title.)"},
    {'X', nullptr, none, 0, nullptr, nullptr, [](const OptionUse&) { config.useXDisplay = 0; },
     nullptr, false, true, "Don't use X-Display", nullptr, nullptr,
     R"(No display: probes print
.RB \(dq "Time = \&... Probe for \&... Value = \&..." \(dq
lines on standard error.)"},
    {'z', nullptr, required, 3, "<xul> <yul> <xlr> <ylr>", nullptr, readZoom, nullptr, false, true,
     "ZoomIn (to upper left and lower right coordinates)", nullptr, R"(\fIxa ya xb yb\fP)",
     R"(Zoom to this pixel rectangle (upper left and lower right corners) at
start.)"},
    {'h', nullptr, none, 0, nullptr, nullptr,
     [](const OptionUse&) {
         // With true, only the entries marked for -h are written: the letters before -m, and no
         // long option. std::cerr is unit-buffered by default, so the text is out before exit. The
         // readers run in argument order, so letters after -h are never read.
         writeUsage(std::cerr, true);
         // Status 0 even though the description never runs: asking for help is not a usage error.
         std::exit(0);
     },
     nullptr, false, true, "Help", nullptr, nullptr,
     R"(Print the usage text of the letter options on standard error, after the
key\-help banner on standard output, and exit with status 0; the
description never runs.
The letters before
.B \-h
are read first (a fault among them is reported), those after it are not.
.B \-\-help
says more, all on standard output.)"},
    {'m', nullptr, none, 0, nullptr, nullptr,
     [](const OptionUse&) { config.connectMuxOnlyFlag = 1; }, nullptr, false, false,
     "Interconnect lines only to multiplexer inputs (as F7)", nullptr, nullptr,
     R"(Interconnect lines only to multiplexer inputs (as
.B F7
does).)"},
    {'\0', "--test", required, 0, "<file>", "a file", readFile, &config.testScriptFile, false,
     false, "Test Script (key presses and expected levels at given times)", nullptr,
     R"(\fIFILE\fP)", R"(Run the test script
.IR FILE :
key presses and expected levels at given times (see
.BR "TEST SCRIPTS" ).)"},
    {'\0', "--vcd", required, 0, "<file>", "a file", readFile, &config.vcdFile, true, false,
     "Value Change Dump of every wire (for waveform viewers)", nullptr, R"(\fIFILE\fP)",
     R"(Write every wire's changes to
.I FILE
as a value change dump (see
.BR "VALUE CHANGE DUMP" ).
The dump is written to a temporary file beside
.I FILE
and renamed into place when the run ends, so a run that fails (a
description error) or is killed leaves an earlier
.I FILE
as it was.)"},
    {'\0', "--report", required, 0, "<file>", "a file", readFile, &config.reportFile, true, false,
     "Report of the test script's expectations (JUnit XML)", nullptr, R"(\fIFILE\fP)",
     R"(With
.BR \-\-test ,
write the results as a JUnit XML report: one testsuite per script, one
testcase per expectation named after its file, line and what it expects, a
failure element for each that did not hold.
The report is written to a temporary file beside
.I FILE
and renamed into place when the run ends.)"},
    {'\0', "--report-nonce", required, 0, "<text>", "1-128 letters, digits, '.', '-' or '_'",
     readReportNonce, nullptr, false, false,
     "A text the report carries, so that its reader knows it comes from this run", nullptr,
     R"(\fITEXT\fP)", R"(With
.BR \-\-report ,
give the testsuite one property, named
.BR nonce ,
whose value is
.I TEXT
(1 to 128 letters, digits,
.BR . ,
.B \-
or
.BR _ ;
anything else, or the option without
.BR \-\-report ,
is a usage error, status 2).
A grader that gives each run a fresh random text and finds it in the report
knows that run wrote the report.)"},
    {'\0', "--svg", required, 0, "<file>", "a file", readFile, &config.svgFile, true, false,
     "The schematic as SVG when the run ends", nullptr, R"(\fIFILE\fP)",
     R"(When the run ends, with or without a display, write the schematic as the
window shows it then (the same view, detail and display switches, each
pane in its level's colour) to
.I FILE
as SVG, of the window's size.
The picture is written to a temporary file beside
.I FILE
and renamed into place; one that cannot be written ends the program with
status 2.
A test script's
.B snapshot
line writes the same picture at a given time.)"},
    {'\0', "--timing", refused, 0, nullptr, nullptr,
     [](const OptionUse&) { config.timingFlag = 1; }, nullptr, false, false,
     "Timing diagram of the probes in a window of its own", nullptr, nullptr,
     R"(With a display, open a second window, titled like the schematic's with
.RB \(dq " \-\- timing" \(dq
after it: the timing diagram of the probes, one lane per probe in component
order, named by the probe's label or its wire's name.
A one\-wire lane draws ZERO low, ONE high, HIZ in the middle, XXX and
UNINITIALIZED as bands in the probe panes' colours; a byte probe's lane is a
bus with its value in hexadecimal (a digit is X when one of its wires is
XXX, else U or Z), and so is the lane of a Probe or ProbeH over a bundle of
several wires.
The view follows the present time.
In that window (the schematic's keys are not changed),
.B +
and
.B \-
zoom,
.B Left
and
.B Right
scroll,
.B Home
goes to the earliest time kept,
.B End
follows the present again,
.BR Up ", " Down ,
the wheel,
.B Page Up
and
.B Page Down
scroll the lanes (the time axis stays in sight), and a click of button 1
puts a cursor that shows every lane's level at its time.
The window keeps the recent past; without a display the option does nothing.
With
.B \-\-web
the lanes show under the schematic in the page, and take the same keys
while they have the focus (a click on them gives it).)"},
    {'\0', "--timing-svg", required, 0, "<file>", "a file", readFile, &config.timingSvgFile, true,
     false, "Timing diagram of the probes over the whole run as SVG when the run ends", nullptr,
     R"(\fIFILE\fP)", R"(When the run ends, with or without a display, write the timing diagram of
the whole run to
.I FILE
as SVG, from time 0 at 4 pixels per time unit, the plot no narrower than 600
and no wider than 8000 pixels.
Where a lane's changes come less than four pixels apart (a very long run),
they are drawn as one solid block and a note under the axis says so.
A circuit without probes gets the axis and a note.
The picture is written to a temporary file beside
.I FILE
and renamed into place; one that cannot be written ends the program with
status 2.)"},
    {'\0', "--timing-from", required, 0, "<time>", "a time", readTimingFrom, nullptr, false, false,
     "The time window of --timing-svg (from the start, to a little after the end)", nullptr,
     R"(\fIT\fP)", R"(The time window of
.BR \-\-timing\-svg ,
from 0 and to a little after the run's end unless given; the end must come
after the start.)"},
    {'\0', "--timing-to", required, 0, "<time>", "a time", readTimingTo, nullptr, false, false,
     nullptr, nullptr, R"(\fIT\fP)", nullptr},
    {'\0', "--web", optional, 0, "[<host>:]<port>", "a port of 0-65535", readWebAddress, nullptr,
     false, false,
     "The live view in a web browser in place of the window (default 127.0.0.1, a free port)",
     nullptr, R"([\fIHOST\fP:]\fIPORT\fP)",
     R"(Show the live view in a web browser instead of an X window: the program
serves it over HTTP and a WebSocket and prints
.RS
.PP
.RI \(dqOpen\ http://127.0.0.1: PORT /?token= TOKEN \ in\ a\ web\ browser\(dq
.PP
Open the address as printed: its token belongs to this run.
Without
.I HOST
the view is served on 127.0.0.1, which suits a lab server reached over SSH
(forward the port with
.BR "ssh \-L" );
it is also the way to watch a circuit from macOS and Windows.
.B \-\-web
with
.B \-X
ends the program with status 2, as does an address it cannot listen on.
The run draws at the window's size
.RB ( \-g ),
and every page shows that drawing fitted to its own room, so pages of
different sizes never change each other's; the wheel and two fingers zoom
the page's own view.
The page takes the window's keys and mouse; a key pad lists the circuit's
own keys and the function keys, which a tap presses (so do the operations
whose keys the browser keeps: F5, Control\-n, Control\-l), and on a touch
screen a tap on a switch's icon presses its key.
Each page is sent the latest state of what changed, once it has drawn what
it was sent before, so a running clock does not swamp it.
Several pages may show one run, at most 32 at once (one more is answered
503 with a text that says why); closing one does not end it.
A page must name the run by an address, by
.BR localhost ,
or by a name given with
.BR \-\-web\-names ;
its WebSocket must come from the page itself.
With
.I HOST
0.0.0.0 the address printed is 127.0.0.1, and a second line says that
anyone who can reach the machine and has the token can drive the run.
Probes draw their panes in the page and print no lines.
.RE)"},
    {'\0', "--web-names", required, 0, "<name>[,<name>...]", "a name", readWebNames, nullptr, false,
     false, "Names the pages may open the live view by, besides its addresses and localhost",
     nullptr, R"(\fINAME\fP[,\fINAME\fP ...\&])",
     R"(Further names under which pages may open the live view, such as the lab
server's host name when the run listens on 0.0.0.0; a page opened under
any other name is refused (403), so that no other site can reach the run
by pointing a name of its own at the machine.)"},
    {'\0', "--web-fd", required, 0, "<descriptor>", "a descriptor number of 3 or more",
     readWebDescriptor, nullptr, false, false,
     "The live view's pages as frames on a socket inherited from the parent, listening on "
     "nothing",
     nullptr, R"(\fIN\fP)", R"(Serve the live view's pages as frames on descriptor
.IR N ,
a local stream socket (AF_UNIX, SOCK_STREAM) whose other end a parent
process holds, as a course server does that runs the program in a sandbox
without a network and serves the pages itself.
The run listens on no port and prints no address; the key\-help banner is
written as with
.BR \-\-web .
Each frame, both ways, is the length of what follows (4 bytes, big\-endian),
the page's number (4 bytes, big\-endian), a kind (1 byte: 1 a page opened,
from the parent; 2 one of the page's WebSocket messages, either way; 3 the
page closed, either way) and the message.
Each page is served as a WebSocket page is: a whole drawing when it opens,
its own pacing, at most 32 at once (one more is closed at once).
When the descriptor reaches its end or fails, or carries a frame longer than
1 MiB or of another kind, the run ends as when the display goes away, with
status 4.
.I N
must be 3 or more and name such a socket; otherwise, and with
.B \-\-web
or
.BR \-X ,
the program ends with status 2.)"},
    {'\0', "--help", none, 0, nullptr, nullptr,
     [](const OptionUse&) {
         // With false, every entry of the table is written, long options included, all on standard
         // output rather than standard error as -h does.
         writeUsage(std::cout, false);
         // std::cout is buffered, so it is flushed here before the process ends.
         std::cout.flush();
         std::exit(0);
     },
     nullptr, false, false, "Help on standard output", nullptr, nullptr,
     R"(Print the usage text and the long options on standard output,
after the key\-help banner, and exit with status 0.)"},
    {'\0', "--version", none, 0, nullptr, nullptr,
     [](const OptionUse&) {
         // std::endl writes the newline and flushes, so no separate flush is needed before exit.
         std::cout << versionText << std::endl;
         // As with --help, the process ends inside the reader, so no option after --version takes
         // effect.
         std::exit(0);
     },
     nullptr, false, false, "Version on standard output", nullptr, nullptr,
     R"(Print
.RB \(dq "@VERSION@" \(dq
on standard output and exit with status 0.)"},
};

// Derived from the array's size, so adding or removing an entry changes the count with it;
// writeManualOptions walks the table by this count.
const std::size_t optionCount = sizeof optionTable / sizeof optionTable[0];

std::string optionUsageLine(const OptionEntry& option) {
    std::string line = option.letter ? std::string("-") + option.letter : option.name;
    // Options without a value (-E, -t, --timing, --help) are printed bare.
    if (!option.usageValue) return line;
    // A letter's value is a separate word, as getopt may take it from the next argument. -C's
    // usage value lists three words because the option takes two further values.
    if (option.letter) return line + " " + option.usageValue;
    // The brackets show that the "=" may be left out with the value.
    if (option.value == OptionValue::optional) return line + "[=" + option.usageValue + "]";
    return line + "=" + option.usageValue;
}

// For each entry this writes its heading (one space in), its usage line (two spaces in) and its
// notes verbatim. An entry with a null heading (-c, -S, --timing-to) prints only its usage line,
// so it falls under the heading of the entry before it; the table's order therefore decides the
// grouping.
void writeUsage(std::ostream& out, bool letterUsageOnly) {
    out << "Command line options:\n";
    for (const OptionEntry& option : optionTable) {
        // In the letter-only text, -m and every long option are skipped, because their in -h field
        // is false.
        if (letterUsageOnly && !option.inLetterUsage) continue;
        if (option.heading) out << ' ' << option.heading << '\n';
        out << "  " << optionUsageLine(option) << '\n';
        // The notes carry their own indentation and any inner line breaks, such as -F's key legend
        // and example.
        if (option.notes) out << option.notes << '\n';
    }
}

// The spelling in roff, where a minus is "\-" (a hyphen would break lines
// and look different).
static std::string roff(const char* text) {
    // Each '-' becomes the two characters "\-". For example, "--web-fd" becomes "\-\-web\-fd".
    // Every other character is copied unchanged.
    std::string out;
    for (; *text; text++) out += *text == '-' ? std::string("\\-") : std::string(1, *text);
    return out;
}

// The tag of the option's paragraph: the spelling in bold, its value as the
// manual writes it.
static std::string manualTag(const OptionEntry& option) {
    // The letter entries are spelled as "-" plus the letter before the minus signs are escaped, so
    // "-T" becomes "\-T".
    const std::string spelling =
        roff(option.letter ? (std::string("-") + option.letter).c_str() : option.name);
    // An option without a manual value gets a plain bold line. For example, -E gives ".B \-E".
    if (!option.manualValue) return ".B " + spelling;
    // For example, -T gives "\fB\-T\fP \fItime\fP": the bold spelling, a space, then the value as
    // the table writes it.
    if (option.letter) return "\\fB" + spelling + "\\fP " + option.manualValue;
    if (option.value == OptionValue::optional)
        return "\\fB" + spelling + "\\fP[\\fB=\\fP" + option.manualValue + "]";
    // The "=" stays inside the bold run. For example, --test gives "\fB\-\-test=\fP\fIFILE\fP".
    return "\\fB" + spelling + "=\\fP" + option.manualValue;
}

// Writes one .TP paragraph per group of entries. A group is an entry with a manual paragraph plus
// each following entry whose paragraph is null. The entry that starts a group, the first of the
// table included, must carry a paragraph, since its text is the one printed.
void writeManualOptions(std::ostream& out) {
    // The loop has no step of its own: the inner loop moves i past the group, and leaves it on the
    // next entry that has a paragraph.
    for (std::size_t i = 0; i < optionCount;) {
        const OptionEntry& first = optionTable[i];
        out << ".TP\n" << manualTag(first) << '\n';
        // The tags of the group's followers are added as .TQ lines under the first tag. Tracing
        // the start of the table: i=0 gives -C's .TP; -c (i=1) and -S (i=2) have null paragraphs
        // and get .TQ lines; -E (i=3) has one and stops the loop, so the three colour options
        // share -C's text. --timing-from and --timing-to pair the same way.
        for (i++; i < optionCount && !optionTable[i].manual; i++)
            out << ".TQ\n" << manualTag(optionTable[i]) << '\n';
        // The text is copied, so the placeholder can be replaced without touching the table's
        // string literal.
        std::string text = first.manual;
        const std::string version = "@VERSION@";
        // find replaces only the first "@VERSION@" of a paragraph. Of the paragraphs shown, only
        // --version's carries it, and only once; the paragraphs without it are written unchanged.
        const std::size_t at = text.find(version);
        // versionText is spliced in as it stands. It is not passed through roff, so any minus in
        // it reaches the manual as a hyphen.
        if (at != std::string::npos) text.replace(at, version.size(), versionText);
        // The paragraph is followed by a newline, so the next group's .TP starts on a line of its
        // own, as roff requires of its requests.
        out << text << '\n';
    }
}

}  // namespace tessarel
