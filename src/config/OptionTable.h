// OptionTable -- every command-line option, once: its spelling, its value,
// what reads it, its lines in the usage texts and its entry in tessarel(7).
// The parsers of CommandLine walk the table, -h and --help print it, and
// tools/options-table prints the manual's OPTIONS list from it.
#ifndef TESSAREL_CONFIG_OPTION_TABLE_H
#define TESSAREL_CONFIG_OPTION_TABLE_H

#include <cstddef>
#include <iosfwd>
#include <string>

namespace tessarel {

// What follows an option's spelling.
enum class OptionValue {
    none,      // nothing: a long one is only its bare spelling (--help=1 is unknown)
    refused,   // nothing, and a long one written with "=..." is told it takes no value
    required,  // a letter's next argument or attached text; a long one's "=value"
    optional,  // a long one's "=value", or its bare spelling
};

struct OptionEntry;

// One option as written on a command line, handed to the entry's reader.
struct OptionUse {
    const OptionEntry& option;
    const char* program;  // the invocation name, for messages
    // The option's value: a letter's own argument, a long option's text after
    // "=" (null when it has none).
    const char* value;
    // The whole argument vector: a letter's further values are taken from it
    // (at opt::optind).
    int argc;
    char** argv;
};

// Reads one option into config (or acts on it: -h, --help, --version).
using OptionReader = void (*)(const OptionUse& use);

struct OptionEntry {
    char letter;        // a letter option's letter, else '\0'
    const char* name;   // a long option's spelling with its "--", else null
    OptionValue value;  // what follows the spelling
    int furtherValues;  // a letter's values taken as the arguments after its own
    // The value as the usage texts write it after the spelling (after a
    // blank for a letter, "=" for a long option), or null.
    const char* usageValue;
    // What a missing or unreadable long option's value should have been:
    // "option --vcd needs a file: --vcd=<file>".
    const char* needs;
    OptionReader read;
    // A long option that names a file: where config keeps it, and whether
    // the run writes it ("-" standard output) or reads it. Two of them must
    // not name one file.
    const char** file;
    bool written;

    // -h prints the letters that descriptions have always printed; --help
    // prints every entry.
    bool inLetterUsage;
    // The usage texts' heading above the option, or null when it stands
    // under the heading of the entry before: the two form one group.
    const char* heading;
    // Lines under the option's in the usage texts ('\n' between them), or null.
    const char* notes;
    // The manual's value in roff (after a blank for a letter, "=" for a long
    // option, inside brackets for an optional one), or null.
    const char* manualValue;
    // The manual's paragraph for the group this entry begins (roff); null
    // for the further entries of a group, whose tags stand above it.
    const char* manual;
};

// The readers of config/CommandLine.cc that the table names. Each reports a
// value it cannot read: a letter's is ignored, a long option's ends the
// process with status 2 (badValue).
void readColour(const OptionUse& use, int& red, int& green, int& blue);  // -C, -c, -S
void readText(const OptionUse& use, char* into, std::size_t size);       // cut to fit
void readRunTimeFlag(const OptionUse& use, int flags[16], int& count);   // -p, -u
void readStopTime(const OptionUse& use);                                 // -T
void readZoom(const OptionUse& use);                                     // -z
void readFile(const OptionUse& use);                                     // into option.file
void readTimingFrom(const OptionUse& use);
void readTimingTo(const OptionUse& use);
void readReportNonce(const OptionUse& use);
void readWebAddress(const OptionUse& use);
void readWebNames(const OptionUse& use);
void readWebDescriptor(const OptionUse& use);
// "prog: option --vcd needs a file: --vcd=<file>", and status 2.
[[noreturn]] void badValue(const OptionUse& use);

extern const OptionEntry optionTable[];
extern const std::size_t optionCount;

// Every entry of the table, in its order: for (const OptionEntry& o : allOptions()).
struct OptionRange {
    const OptionEntry* begin() const { return optionTable; }
    const OptionEntry* end() const { return optionTable + optionCount; }
};
inline OptionRange allOptions() { return {}; }

// The option's line in the usage texts, without its indent: "-T <time>",
// "--test=<file>", "--web[=[<host>:]<port>]".
std::string optionUsageLine(const OptionEntry& option);

// The usage text: "Command line options:", then each entry's heading, line
// and notes; every entry, or only those of -h.
void writeUsage(std::ostream& out, bool letterUsageOnly);

// The OPTIONS list of tessarel(7): one tagged paragraph (.TP, with .TQ for
// the further entries of a group) per group, in the table's order.
void writeManualOptions(std::ostream& out);

}  // namespace tessarel

#endif
