// CommandLine -- the run configuration: one global per command-line option.
// Set by commandLine before the circuit is built; read by every phase.
#ifndef TESSAREL_CONFIG_COMMAND_LINE_H
#define TESSAREL_CONFIG_COMMAND_LINE_H

#include <string>

#include "Sim.h"

namespace tessarel {

extern char FunctionKeyString[25];     // -F: function-key operations replayed at start
extern char CursorKeyString[25];       // -K: cursor-key operations replayed at start
extern char WindowLabelString[25];     // -W: appended to the window title
extern char XW_geometry[20];           // -g: X geometry; empty for the default
extern int red_fg, green_fg, blue_fg;  // -C: foreground, 0-255 each; all 0 = default
extern int red_bg, green_bg, blue_bg;  // -c: background
extern int red_sw, green_sw, blue_sw;  // -S: sub-window colour
extern unsigned long stopTime;         // -T: 0 = no limit
extern int displayTimeFlag;            // -t toggles; F6 toggles
extern int connectMuxOnlyFlag;         // -m; F7 toggles
extern int useXDisplay;                // -X sets 0
extern int earlyExitFlag;              // -E: elaborate but do not run
// -u n v and -p n v: userRunTimeFlag and profRunTimeFlag, which a
// description reads, are declared in Sim.h.
extern int zFlagSet;  // -z: initial zoom given
extern int zSetXa, zSetYa, zSetXb, zSetYb;

// LONG OPTIONS, of the form --name=value: null when not given.
extern const char* testScriptFile;  // --test: key presses and expectations to carry out
extern const char* vcdFile;         // --vcd: every wire's changes, as a value change dump
extern const char* reportFile;      // --report: the script's expectations as JUnit XML
extern const char* reportNonce;     // --report-nonce: a text the report carries back to its reader
extern const char* svgFile;         // --svg: the schematic as SVG when the run ends
extern int timingFlag;              // --timing: the timing window (with a display)
extern const char* timingSvgFile;   // --timing-svg: the timing diagram as SVG when the run ends
// --web[=[HOST:]PORT]: the live view served to web browsers in place of the
// window; webHost is null without it. Default 127.0.0.1, port 0 (the system
// picks a free one).
extern const char* webHost;
extern int webPort;

extern unsigned long timingFrom;  // --timing-from: the picture's first time; 0 when not given
extern unsigned long timingTo;    // --timing-to: the picture's last time; 0 when not given

// Takes the long options --test=, --vcd=, --report=, --svg=, --timing,
// --timing-svg=, --timing-from=, --timing-to=, --web, --help and --version
// out of the argument vector and closes the gap, so the letter options below
// never see them. Arguments after a lone "--" and the values of letter
// options are left alone. --help writes the usage text and the long options
// on standard output and ends the process with status 0; a long option
// without its value, a --web port that is no port, or any other word after
// "--" ("prog: unknown option --tset=x.test"), ends it with status 2, as do two of the
// files of --test, --vcd, --report and --svg that are one file (by identity
// where it exists: x.test and ./x.test are one).
void takeLongOptions(int& argc, char** argv);
// The long option ("--test", "--vcd", ...) that names the file path, by
// the same identity as takeLongOptions compares its files with, or null: a
// picture that a script writes must not overwrite one of them.
const char* optionNamingFile(const std::string& path);

// Whether the arguments hold --version where takeLongOptions would take it
// (not after a lone "--", not as a letter option's value). main asks before
// anything is printed; takeLongOptions itself prints versionText and ends
// the process with status 0.
bool askedForVersion(int argc, char** argv);

// Parses the whole argument vector into the globals above. -h prints the
// usage text on standard error and ends the process with status 0; -X
// beside --web ends it with status 2. With --web no X display is used.
void commandLine(int gargc, char** gargv);

// Puts every configuration global and the option parser back to its start
// value (for programs that parse more than one command line, such as tests).
void resetConfiguration();

}  // namespace tessarel

#endif
