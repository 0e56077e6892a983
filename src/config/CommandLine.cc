// CommandLine -- the run configuration and the parsing of the command line.

#include "config/CommandLine.h"

#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "config/OptionParser.h"
#include "config/OptionTable.h"
#include "config/Version.h"
#include "support/OutputFile.h"

namespace tessarel {

using std::cerr;
using std::endl;

// The option of letter c in the table, or null.
static const OptionEntry* letterOption(char c) {
    for (const OptionEntry& option : allOptions())
        if (option.letter && option.letter == c) return &option;
    return nullptr;
}

// The letters for the parser: a colon follows each that takes a value.
static std::string optionLetters() {
    std::string letters;
    for (const OptionEntry& option : allOptions()) {
        if (!option.letter) continue;
        letters += option.letter;
        if (option.value == OptionValue::required) letters += ':';
    }
    return letters;
}

// Takes the further values of a letter option (after its own argument) from
// the argument vector. When too few remain the option is reported and
// ignored, and parsing ends: nothing past the vector is read.
static bool furtherValues(const OptionUse& use, const char* values[]) {
    const int count = use.option.furtherValues;
    if (opt::optind + count > use.argc) {
        cerr << use.program << ": option -" << use.option.letter << " needs " << count + 1
             << " values -- ignored" << endl;
        opt::optind = use.argc;
        return false;
    }
    for (int i = 0; i < count; i++) values[i] = use.argv[opt::optind++];
    return true;
}

// Reads a whole number in [low, high] written in `base` (0: decimal, octal
// or hex as C writes them) with nothing after it. Otherwise the option is
// reported and false returned: a value read only in part would be a silent
// misreading.
static bool wholeNumber(const OptionUse& use, const char* text, long long low,
                        unsigned long long high, unsigned long long& value, int base = 10) {
    const char* digits = text;
    const bool negative = *digits == '-';
    if (negative) digits++;
    errno = 0;
    char* end = nullptr;
    const unsigned long long magnitude =
        std::isdigit(static_cast<unsigned char>(*digits)) ? std::strtoull(digits, &end, base) : 0;
    const bool whole = end && *end == '\0' && errno == 0;
    const bool inRange =
        negative
            ? low < 0 && magnitude <= static_cast<unsigned long long>(-low)
            : magnitude <= high && (low <= 0 || magnitude >= static_cast<unsigned long long>(low));
    if (!whole || !inRange) {
        cerr << use.program << ": value '" << text << "' of -" << use.option.letter
             << " is not a whole number from " << low << " to " << high << " -- ignored" << endl;
        return false;
    }
    value =
        negative ? static_cast<unsigned long long>(-static_cast<long long>(magnitude)) : magnitude;
    return true;
}

// Several values of one option, each in [low, high]: all of them, or none.
static bool wholeNumbers(const OptionUse& use, const char* const texts[], int count, long long low,
                         unsigned long long high, int values[]) {
    unsigned long long v[4];
    for (int i = 0; i < count; i++)
        if (!wholeNumber(use, texts[i], low, high, v[i])) return false;
    for (int i = 0; i < count; i++) values[i] = static_cast<int>(v[i]);
    return true;
}

void readColour(const OptionUse& use, int& red, int& green, int& blue) {
    const char* more[2];
    if (!furtherValues(use, more)) return;
    const char* const texts[3] = {use.value, more[0], more[1]};
    int rgb[3];
    if (!wholeNumbers(use, texts, 3, 0, 255, rgb)) return;
    red = rgb[0];
    green = rgb[1];
    blue = rgb[2];
}

// Copies an option's text into its member of config, cut to fit when it is too long.
void readText(const OptionUse& use, char* into, size_t size) {
    if (std::strlen(use.value) >= size)
        cerr << use.program << ": text of -" << use.option.letter << " is longer than " << size - 1
             << " characters -- cut to fit" << endl;
    std::strncpy(into, use.value, size - 1);
    into[size - 1] = '\0';
}

// -p and -u: flag number n (decimal), then its value (decimal, octal or hex).
void readRunTimeFlag(const OptionUse& use, int flags[16], int& count) {
    const char* more[1];
    if (!furtherValues(use, more)) return;
    unsigned long long n, value;
    if (!wholeNumber(use, use.value, INT_MIN, INT_MAX, n)) return;
    if (static_cast<long long>(n) < 0 || n > 15) {
        cerr << use.program << ": flag number " << static_cast<long long>(n) << " of -"
             << use.option.letter << " is outside 0-15 -- ignored" << endl;
        return;
    }
    if (!wholeNumber(use, more[0], INT_MIN, INT_MAX, value, 0)) return;
    flags[n] = static_cast<int>(static_cast<long long>(value));
    count++;
}

void readStopTime(const OptionUse& use) {
    unsigned long long t;
    if (wholeNumber(use, use.value, 0, ULONG_MAX, t)) config.stopTime = t;
}

void readZoom(const OptionUse& use) {
    const char* more[3];
    if (!furtherValues(use, more)) return;
    // Pixels of the window: the schematic's space bounds them.
    const char* const texts[4] = {use.value, more[0], more[1], more[2]};
    int corners[4];
    if (!wholeNumbers(use, texts, 4, 0, 16777215, corners)) return;
    config.zFlagSet = 1;
    config.zSetXa = corners[0];
    config.zSetYa = corners[1];
    config.zSetXb = corners[2];
    config.zSetYb = corners[3];
}

void commandLine(int gargc, char** gargv) {
    const char* name = gargc > 0 && gargv[0] ? gargv[0] : "";
    std::string letters = optionLetters();
    int c;
    while ((c = opt::getopt(gargc, gargv, &letters[0])) != -1) {
        const OptionEntry* option = letterOption(static_cast<char>(c));
        if (!option) continue;  // '?': already reported
        option->read(OptionUse{*option, name, opt::optarg, gargc, gargv});
    }
    // The web view takes the window's place: asked for neither window nor
    // view, the run would show nothing it was asked to show.
    if (config.webView() && !config.useXDisplay) {
        cerr << name << ": options " << (config.webHost ? "--web" : "--web-fd")
             << " and -X cannot be used together" << endl;
        std::exit(2);
    }
    if (config.webView()) config.useXDisplay = 0;
}

// How many of the arguments after this one belong to its letter options.
static int valuesAfter(const char* argument) {
    if (argument[0] != '-' || argument[1] == '-' || argument[1] == '\0') return 0;
    for (const char* letter = argument + 1; *letter; letter++) {
        const OptionEntry* option = letterOption(*letter);
        if (!option || option->value != OptionValue::required) continue;
        // The option's value is the rest of the argument, or the next one.
        return (letter[1] == '\0' ? 1 : 0) + option->furtherValues;
    }
    return 0;
}

bool askedForVersion(int argc, char** argv) {
    for (int i = 1; i < argc; i++) {
        if (std::strcmp(argv[i], "--") == 0) return false;
        if (std::strcmp(argv[i], "--version") == 0) return true;
        i += valuesAfter(argv[i]);
    }
    return false;
}

// Whether `st` is the null device, which keeps nothing written to it: any
// number of options may name it.
static bool isNullDevice(const struct stat& st) {
    struct stat null;
    return S_ISCHR(st.st_mode) && stat("/dev/null", &null) == 0 && S_ISCHR(null.st_mode) &&
           st.st_rdev == null.st_rdev;
}

// What a file name will stand for, so that two names of one file compare
// equal: for an output, "-" is standard output; a name that leads to a file
// is that file (through symbolic links and /dev/stdout alike); one that
// leads to none yet is the name its symbolic links end at (support/
// OutputFile makes the file there), as the folder it would be made in and
// its name there, else that name without "." steps and doubled slashes.
struct FileIdentity {
    dev_t device = 0;
    ino_t inode = 0;
    std::string name;       // empty when the file exists
    bool discards = false;  // the null device: equal to nothing

    FileIdentity(const std::string& path, bool output) {
        const bool standardOutput = output && path == "-";
        struct stat st;
        if (standardOutput ? fstat(STDOUT_FILENO, &st) == 0 : stat(path.c_str(), &st) == 0) {
            device = st.st_dev;
            inode = st.st_ino;
            discards = isNullDevice(st);
            return;
        }
        const std::string linked = standardOutput ? std::string() : linkTarget(path);
        const std::string& at = linked.empty() ? path : linked;
        const size_t slash = at.find_last_of('/');
        const std::string folder = slash == std::string::npos ? "."
                                   : slash == 0               ? "/"
                                                              : at.substr(0, slash);
        name = slash == std::string::npos ? at : at.substr(slash + 1);
        if (!name.empty() && stat(folder.c_str(), &st) == 0) {
            device = st.st_dev;
            inode = st.st_ino;
            return;
        }
        std::string plain;
        for (size_t i = 0; i < at.size();) {
            size_t end = at.find('/', i);
            if (end == std::string::npos) end = at.size();
            const std::string step = at.substr(i, end - i);
            if (!step.empty() && step != ".")
                plain += (plain.empty() && at[0] != '/' ? "" : "/") + step;
            i = end + 1;
        }
        name = plain;  // device and inode 0: never equal to a name within a folder
    }
    bool operator==(const FileIdentity& o) const {
        return !discards && !o.discards && device == o.device && inode == o.inode && name == o.name;
    }
};

// Whether --timing-from and --timing-to were given (0 is a time too).
static bool timingFromGiven, timingToGiven;

// Two of the files that a run reads and writes are one file: the script
// would be overwritten by the dump, or one output by another. The first such
// pair ends the process with status 2 before anything is written.
static void checkDistinctFiles(const char* programName) {
    for (size_t i = 0; i < optionCount; i++) {
        const OptionEntry& a = optionTable[i];
        if (!a.file || !*a.file) continue;
        const FileIdentity first(*a.file, a.written);
        for (size_t j = i + 1; j < optionCount; j++) {
            const OptionEntry& b = optionTable[j];
            if (b.file && *b.file && FileIdentity(*b.file, b.written) == first) {
                cerr << programName << ": options " << a.name << "=" << *a.file << " and " << b.name
                     << "=" << *b.file << " name the same file" << endl;
                std::exit(2);
            }
        }
    }
}

const char* optionNamingFile(const std::string& path) {
    const FileIdentity identity(path, true);
    for (const OptionEntry& option : allOptions())
        if (option.file && *option.file && FileIdentity(*option.file, option.written) == identity)
            return option.name;
    return nullptr;
}

void badValue(const OptionUse& use) {
    cerr << use.program << ": option " << use.option.name << " needs " << use.option.needs << ": "
         << use.option.name << "=" << use.option.usageValue << endl;
    std::exit(2);
}

void readFile(const OptionUse& use) {
    *use.option.file = use.value;  // a repeated option: the last one counts
}

// --timing-from=T and --timing-to=T: times in decimal.
static unsigned long timingTime(const OptionUse& use) {
    char* end = nullptr;
    errno = 0;
    const unsigned long t = std::isdigit(static_cast<unsigned char>(use.value[0]))
                                ? std::strtoul(use.value, &end, 10)
                                : 0;
    if (!end || *end != '\0' || errno == ERANGE) badValue(use);
    return t;
}

void readTimingFrom(const OptionUse& use) {
    config.timingFrom = timingTime(use);
    timingFromGiven = true;
}

void readTimingTo(const OptionUse& use) {
    config.timingTo = timingTime(use);
    timingToGiven = true;
}

// --web, --web=PORT or --web=HOST:PORT; the host is what comes before the
// last colon, so that an IPv6 address in brackets keeps its own. A port that is
// no whole number of 0-65535 ends the process with status 2.
void readWebAddress(const OptionUse& use) {
    static std::string host;
    host = "127.0.0.1";
    config.webPort = 0;
    if (use.value) {
        const std::string value(use.value);
        const size_t colon = value.rfind(':');
        const std::string port = colon == std::string::npos ? value : value.substr(colon + 1);
        if (colon != std::string::npos && colon > 0) host = value.substr(0, colon);
        // [::1] is the address ::1, bracketed only to keep its colons apart
        // from the port's.
        if (host.size() > 2 && host.front() == '[' && host.back() == ']')
            host = host.substr(1, host.size() - 2);
        char* end = nullptr;
        errno = 0;
        const long n = std::strtol(port.c_str(), &end, 10);
        if (port.empty() || !std::isdigit(static_cast<unsigned char>(port[0])) || *end != '\0' ||
            errno != 0 || n > 65535)
            badValue(use);
        config.webPort = static_cast<int>(n);
    }
    config.webHost = host.c_str();
}

// --web-fd=N: a descriptor the parent passed, above standard input, output
// and error, which the run's own messages use.
void readWebDescriptor(const OptionUse& use) {
    char* end = nullptr;
    errno = 0;
    const long n = std::isdigit(static_cast<unsigned char>(*use.value))
                       ? std::strtol(use.value, &end, 10)
                       : -1;
    if (!end || *end != '\0' || errno != 0 || n < 3 || n > INT_MAX) badValue(use);
    config.webFd = static_cast<int>(n);
}

void readWebNames(const OptionUse& use) { config.webNames = use.value; }

// A nonce goes into the report as it stands: kept to characters that need
// no escaping anywhere it may be copied (XML, a shell, a CSV cell).
void readReportNonce(const OptionUse& use) {
    const char* text = use.value;
    const size_t n = std::strlen(text);
    if (n > 128) badValue(use);
    for (size_t i = 0; i < n; i++) {
        const char c = text[i];
        const bool letterOrDigit =
            (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
        if (!letterOrDigit && c != '.' && c != '-' && c != '_') badValue(use);
    }
    config.reportNonce = text;
}

// The long option that argument `a` is, and where its value begins (null
// when it has none), or null when it is none of them.
static const OptionEntry* longOption(const char* a, const char** value) {
    for (const OptionEntry& option : allOptions()) {
        if (!option.name) continue;
        const size_t n = std::strlen(option.name);
        if (std::strncmp(a, option.name, n) != 0) continue;
        if (a[n] == '\0') {
            *value = nullptr;
            return &option;
        }
        // A switch is only its bare spelling, unless it refuses a value aloud.
        if (a[n] == '=' && option.value != OptionValue::none) {
            *value = a + n + 1;
            return &option;
        }
    }
    return nullptr;
}

void takeLongOptions(int& argc, char** argv) {
    const char* name = argc > 0 && argv[0] ? argv[0] : "";
    int kept = argc > 0 ? 1 : 0;
    int i = kept;
    for (; i < argc; i++) {
        const char* a = argv[i];
        if (std::strcmp(a, "--") == 0) break;
        const char* value = nullptr;
        if (const OptionEntry* option = longOption(a, &value)) {
            const OptionUse use{*option, name, value, argc, argv};
            if (option->value == OptionValue::refused && value) {
                cerr << name << ": option " << option->name << " takes no value" << endl;
                std::exit(2);
            }
            // An empty value is as missing as none.
            if (option->value == OptionValue::required && (!value || *value == '\0')) badValue(use);
            option->read(use);
            continue;
        }
        // Any other word after "--" is a misspelling of ours: running on
        // without it would, say, pass a script that was never read.
        if (a[0] == '-' && a[1] == '-') {
            cerr << name << ": unknown option " << a << endl;
            std::exit(2);
        }
        argv[kept++] = argv[i];
        // The values of letter options pass through as they are.
        for (int n = valuesAfter(a); n > 0 && i + 1 < argc; n--) argv[kept++] = argv[++i];
    }
    for (; i < argc; i++) argv[kept++] = argv[i];
    argc = kept;
    argv[argc] = nullptr;
    // The window is the picture's: without it the times would do nothing.
    if ((timingFromGiven || timingToGiven) && !config.timingSvgFile) {
        cerr << name << ": option " << (timingFromGiven ? "--timing-from" : "--timing-to")
             << " needs --timing-svg=<file>" << endl;
        std::exit(2);
    }
    // One way to serve the pages: the run either listens or has its parent's socket.
    if (config.webHost && config.webFd >= 0) {
        cerr << name << ": options --web and --web-fd cannot be used together" << endl;
        std::exit(2);
    }
    if (config.reportNonce && !config.reportFile) {
        cerr << name << ": option --report-nonce needs --report=<file>" << endl;
        std::exit(2);
    }
    if (timingToGiven && config.timingTo <= config.timingFrom) {
        cerr << name << ": option --timing-to=" << config.timingTo
             << " must come after --timing-from=" << config.timingFrom << endl;
        std::exit(2);
    }
    checkDistinctFiles(name);
}

void resetConfiguration() {
    config = Configuration();
    for (int i = 0; i < 16; i++) userRunTimeFlag[i] = profRunTimeFlag[i] = -1;
    numberOfUserRunTimeFlags = numberOfProfRunTimeFlags = 0;
    timingFromGiven = timingToGiven = false;
    opt::resetGetopt();
}

}  // namespace tessarel

using namespace tessarel;

int userRunTimeFlag[16] = {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1};

int numberOfUserRunTimeFlags;

int profRunTimeFlag[16] = {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1};

int numberOfProfRunTimeFlags;
