// CommandLine -- the command line read into the run configuration (config),
// before the circuit is built.
#ifndef TESSAREL_CONFIG_COMMAND_LINE_H
#define TESSAREL_CONFIG_COMMAND_LINE_H

#include <string>

#include "Sim.h"
#include "config/Configuration.h"

namespace tessarel {

// Takes the long options of the option table (config/OptionTable: --test=,
// --vcd=, --timing, --web, --help, ...) out of the argument vector and closes
// the gap, so the letter options below never see them. Arguments after a
// lone "--" and the values of letter options are left alone. --help writes
// the usage text and the long options on standard output and ends the
// process with status 0; a long option without its value, a --web port that
// is no port, or any other word after "--" ("prog: unknown option
// --tset=x.test"), ends it with status 2, as do two of the files of --test,
// --vcd, --report, --svg and --timing-svg that will be one file (by identity
// where it exists: x.test and ./x.test are one; "-" and /dev/stdout are
// standard output; a symbolic link to no file yet is the file it will make),
// except the null device, which any of them may name.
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

// Parses the whole argument vector into config, each letter by its entry
// in the option table. -h prints the
// usage text on standard error and ends the process with status 0; -X
// beside --web ends it with status 2. With --web no X display is used.
void commandLine(int gargc, char** gargv);

// Puts config, the run-time flags of -u and -p and the option parser back to
// their start values (for programs that parse more than one command line,
// such as tests).
void resetConfiguration();

}  // namespace tessarel

#endif
