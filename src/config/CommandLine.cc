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
#include "config/Version.h"
#include "support/OutputFile.h"

namespace tessarel {

using std::cerr;
using std::endl;

// The letter options; a colon follows each that takes a value.
static const char optionLetters[] = "C:c:S:EF:g:K:hmp:T:tu:W:Xz:";

// Values that follow an option's own value as separate arguments.
static int furtherValueCount(char option) {
    switch (option) {
    case 'C':
    case 'c':
    case 'S': return 2;
    case 'p':
    case 'u': return 1;
    case 'z': return 3;
    default: return 0;
    }
}

static const char* const usageText[] = {
    "Command line options:",
    " Colors (ForeGround,BackGround,SubWindow) (0-255 for each component)",
    "  -C <redFG> <greenFG> <blueFG>",
    "  -c <redBG> <greenBG> <blueBG>",
    "  -S <redSW> <greenSW> <blueSW>",
    " Early Exit",
    "  -E",
    " Function Key Operate",
    "  -F <string of operations> ops from {23456789HUDE}>",
    "     {H:Home; U:PgUp; D:PgDn; E:End}",
    "   for example:  -F 23589DD",
    " Geometry (standard X Window geometry format)",
    "  -g wxh+x+y",
    "   for example:  -g 1000x900+100+50",
    " Cursor Key Operate",
    "  -K <digit string> , digits from {0123}>",
    "     {0:left; 1:up; 2:right; 3:down}",
    "   for example:  -K 0003",
    " ProfRunTimeFlags",
    "  -p <flagNr> <flag> ",
    "   (flag[0..15]: octal, hex or int accepted)",
    " StopTime",
    "  -T <time>",
    " Time Display",
    "  -t",
    " UserRunTimeFlags",
    "  -u <flagNr> <flag> ",
    "   (flag[0..15]: octal, hex or int accepted)",
    " WindowLabelString",
    "  -W <windowLabel>",
    " Don't use X-Display",
    "  -X",
    " ZoomIn (to upper left and lower right coordinates)",
    "  -z <xul> <yul> <xlr> <ylr>",
    " Help",
    "  -h",
};

// -h keeps the usage text that descriptions have always printed; --help
// also names the option that text leaves out.
static const char* const helpOnlyText[] = {
    " Interconnect lines only to multiplexer inputs (as F7)",
    "  -m",
};

static const char* const longOptionText[] = {
    " Test Script (key presses and expected levels at given times)",
    "  --test=<file>",
    " Value Change Dump of every wire (for waveform viewers)",
    "  --vcd=<file>",
    " Report of the test script's expectations (JUnit XML)",
    "  --report=<file>",
    " A text the report carries, so that its reader knows it comes from this run",
    "  --report-nonce=<text>",
    " The schematic as SVG when the run ends",
    "  --svg=<file>",
    " Timing diagram of the probes in a window of its own",
    "  --timing",
    " Timing diagram of the probes over the whole run as SVG when the run ends",
    "  --timing-svg=<file>",
    " The time window of --timing-svg (from the start, to a little after the end)",
    "  --timing-from=<time>",
    "  --timing-to=<time>",
    " The live view in a web browser in place of the window (default 127.0.0.1, a free port)",
    "  --web[=[<host>:]<port>]",
    " Names the pages may open the live view by, besides its addresses and localhost",
    "  --web-names=<name>[,<name>...]",
    " The live view's pages as frames on a socket inherited from the parent, listening on nothing",
    "  --web-fd=<descriptor>",
    " Help on standard output",
    "  --help",
    " Version on standard output",
    "  --version",
};

// The parse in progress.
struct Parse {
    int argc;
    char** argv;
    const char* name;  // the invocation name, for messages
};

// Takes the further values of an option (after its own argument) from the
// argument vector. When too few remain the option is reported and ignored,
// and parsing ends: nothing past the vector is read.
static bool furtherValues(Parse& p, char option, int count, const char* values[]) {
    if (opt::optind + count > p.argc) {
        cerr << p.name << ": option -" << option << " needs " << count + 1 << " values -- ignored"
             << endl;
        opt::optind = p.argc;
        return false;
    }
    for (int i = 0; i < count; i++) values[i] = p.argv[opt::optind++];
    return true;
}

// Reads a whole number in [low, high] written in `base` (0: decimal, octal
// or hex as C writes them) with nothing after it. Otherwise the option is
// reported and false returned: a value read only in part would be a silent
// misreading.
static bool wholeNumber(Parse& p, char option, const char* text, long long low,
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
        cerr << p.name << ": value '" << text << "' of -" << option
             << " is not a whole number from " << low << " to " << high << " -- ignored" << endl;
        return false;
    }
    value =
        negative ? static_cast<unsigned long long>(-static_cast<long long>(magnitude)) : magnitude;
    return true;
}

// Several values of one option, each in [low, high]: all of them, or none.
static bool wholeNumbers(Parse& p, char option, const char* const texts[], int count, long long low,
                         unsigned long long high, int values[]) {
    unsigned long long v[4];
    for (int i = 0; i < count; i++)
        if (!wholeNumber(p, option, texts[i], low, high, v[i])) return false;
    for (int i = 0; i < count; i++) values[i] = static_cast<int>(v[i]);
    return true;
}

static void colour(Parse& p, char option, int& red, int& green, int& blue) {
    const char* more[2];
    if (!furtherValues(p, option, furtherValueCount(option), more)) return;
    const char* const texts[3] = {opt::optarg, more[0], more[1]};
    int rgb[3];
    if (!wholeNumbers(p, option, texts, 3, 0, 255, rgb)) return;
    red = rgb[0];
    green = rgb[1];
    blue = rgb[2];
}

// Copies an option's text into its member of config, cut to fit when it is too long.
static void text(Parse& p, char option, char* into, size_t size) {
    if (std::strlen(opt::optarg) >= size)
        cerr << p.name << ": text of -" << option << " is longer than " << size - 1
             << " characters -- cut to fit" << endl;
    std::strncpy(into, opt::optarg, size - 1);
    into[size - 1] = '\0';
}

// -p and -u: flag number n (decimal), then its value (decimal, octal or hex).
static void runTimeFlag(Parse& p, char option, int flags[16], int& count) {
    const char* more[1];
    if (!furtherValues(p, option, furtherValueCount(option), more)) return;
    unsigned long long n, value;
    if (!wholeNumber(p, option, opt::optarg, INT_MIN, INT_MAX, n)) return;
    if (static_cast<long long>(n) < 0 || n > 15) {
        cerr << p.name << ": flag number " << static_cast<long long>(n) << " of -" << option
             << " is outside 0-15 -- ignored" << endl;
        return;
    }
    if (!wholeNumber(p, option, more[0], INT_MIN, INT_MAX, value, 0)) return;
    flags[n] = static_cast<int>(static_cast<long long>(value));
    count++;
}

void commandLine(int gargc, char** gargv) {
    Parse p = {gargc, gargv, gargc > 0 && gargv[0] ? gargv[0] : ""};
    char options[sizeof optionLetters];
    std::memcpy(options, optionLetters, sizeof options);
    int c;
    while ((c = opt::getopt(gargc, gargv, options)) != -1) {
        switch (c) {
        case 'C': colour(p, 'C', config.red_fg, config.green_fg, config.blue_fg); break;
        case 'c': colour(p, 'c', config.red_bg, config.green_bg, config.blue_bg); break;
        case 'S': colour(p, 'S', config.red_sw, config.green_sw, config.blue_sw); break;
        case 'E': config.earlyExitFlag = 1; break;
        case 'F': text(p, 'F', config.FunctionKeyString, sizeof config.FunctionKeyString); break;
        case 'g': text(p, 'g', config.XW_geometry, sizeof config.XW_geometry); break;
        case 'K': text(p, 'K', config.CursorKeyString, sizeof config.CursorKeyString); break;
        case 'h':
            for (const char* line : usageText) cerr << line << endl;
            std::exit(0);
        case 'm': config.connectMuxOnlyFlag = 1; break;
        case 'p': runTimeFlag(p, 'p', profRunTimeFlag, numberOfProfRunTimeFlags); break;
        case 'T': {
            unsigned long long t;
            if (wholeNumber(p, 'T', opt::optarg, 0, ULONG_MAX, t)) config.stopTime = t;
            break;
        }
        case 't': config.displayTimeFlag ^= 1; break;
        case 'u': runTimeFlag(p, 'u', userRunTimeFlag, numberOfUserRunTimeFlags); break;
        case 'W': text(p, 'W', config.WindowLabelString, sizeof config.WindowLabelString); break;
        case 'X': config.useXDisplay = 0; break;
        case 'z': {
            const char* more[3];
            if (!furtherValues(p, 'z', furtherValueCount('z'), more)) break;
            // Pixels of the window: the schematic's space bounds them.
            const char* const texts[4] = {opt::optarg, more[0], more[1], more[2]};
            int corners[4];
            if (!wholeNumbers(p, 'z', texts, 4, 0, 16777215, corners)) break;
            config.zFlagSet = 1;
            config.zSetXa = corners[0];
            config.zSetYa = corners[1];
            config.zSetXb = corners[2];
            config.zSetYb = corners[3];
            break;
        }
        default: break;  // '?': already reported
        }
    }
    // The web view takes the window's place: asked for neither window nor
    // view, the run would show nothing it was asked to show.
    if (config.webView() && !config.useXDisplay) {
        cerr << p.name << ": options " << (config.webHost ? "--web" : "--web-fd")
             << " and -X cannot be used together" << endl;
        std::exit(2);
    }
    if (config.webView()) config.useXDisplay = 0;
}

// How many of the arguments after this one belong to its letter options.
static int valuesAfter(const char* argument) {
    if (argument[0] != '-' || argument[1] == '-' || argument[1] == '\0') return 0;
    for (const char* letter = argument + 1; *letter; letter++) {
        const char* known = std::strchr(optionLetters, *letter);
        if (!known || *letter == ':' || known[1] != ':') continue;
        // The option's value is the rest of the argument, or the next one.
        return (letter[1] == '\0' ? 1 : 0) + furtherValueCount(*letter);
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

// The long options that name a file (--test=FILE, ...): where each keeps its
// file; the name alone is a missing value.
struct FileOption {
    const char* name;
    const char** file;
    bool output;  // written (where "-" is standard output), not read
};
static const FileOption fileOptions[] = {{"--test", &config.testScriptFile, false},
                                         {"--vcd", &config.vcdFile, true},
                                         {"--report", &config.reportFile, true},
                                         {"--svg", &config.svgFile, true},
                                         {"--timing-svg", &config.timingSvgFile, true}};

// Two of the files that a run reads and writes are one file: the script
// would be overwritten by the dump, or one output by another. The first such
// pair ends the process with status 2 before anything is written.
static void checkDistinctFiles(const char* programName) {
    const size_t n = sizeof fileOptions / sizeof fileOptions[0];
    for (size_t i = 0; i < n; i++) {
        const FileOption& a = fileOptions[i];
        if (!*a.file) continue;
        const FileIdentity first(*a.file, a.output);
        for (size_t j = i + 1; j < n; j++) {
            const FileOption& b = fileOptions[j];
            if (*b.file && FileIdentity(*b.file, b.output) == first) {
                cerr << programName << ": options " << a.name << "=" << *a.file << " and " << b.name
                     << "=" << *b.file << " name the same file" << endl;
                std::exit(2);
            }
        }
    }
}

const char* optionNamingFile(const std::string& path) {
    const FileIdentity identity(path, true);
    for (const FileOption& option : fileOptions)
        if (*option.file && FileIdentity(*option.file, option.output) == identity)
            return option.name;
    return nullptr;
}

// --web, --web=PORT or --web=HOST:PORT; the host is what comes before the
// last colon, so that an IPv6 address in brackets keeps its own. A port that is
// no whole number of 0-65535 ends the process with status 2.
static void webAddress(const char* programName, const char* option) {
    static std::string host;
    host = "127.0.0.1";
    config.webPort = 0;
    if (option[5] == '=') {
        const std::string value(option + 6);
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
            errno != 0 || n > 65535) {
            cerr << programName << ": option --web needs a port of 0-65535: --web=[<host>:]<port>"
                 << endl;
            std::exit(2);
        }
        config.webPort = static_cast<int>(n);
    }
    config.webHost = host.c_str();
}

// --web-fd=N: a descriptor the parent passed, above standard input, output
// and error, which the run's own messages use. Anything else ends the
// process with status 2.
static void webDescriptor(const char* programName, const char* option) {
    const char* value = option[8] == '=' ? option + 9 : "";
    char* end = nullptr;
    errno = 0;
    const long n =
        std::isdigit(static_cast<unsigned char>(*value)) ? std::strtol(value, &end, 10) : -1;
    if (!end || *end != '\0' || errno != 0 || n < 3 || n > INT_MAX) {
        cerr << programName
             << ": option --web-fd needs a descriptor number of 3 or more: --web-fd=<descriptor>"
             << endl;
        std::exit(2);
    }
    config.webFd = static_cast<int>(n);
}

// A nonce goes into the report as it stands: kept to characters that need
// no escaping anywhere it may be copied (XML, a shell, a CSV cell).
static bool isNonce(const char* text) {
    const size_t n = std::strlen(text);
    if (n == 0 || n > 128) return false;
    for (size_t i = 0; i < n; i++) {
        const char c = text[i];
        const bool letterOrDigit =
            (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
        if (!letterOrDigit && c != '.' && c != '-' && c != '_') return false;
    }
    return true;
}

void takeLongOptions(int& argc, char** argv) {
    const char* name = argc > 0 && argv[0] ? argv[0] : "";
    int kept = argc > 0 ? 1 : 0;
    int i = kept;
    for (; i < argc; i++) {
        const char* a = argv[i];
        if (std::strcmp(a, "--") == 0) break;
        // A long option that names a file (above).
        const char** into = nullptr;
        const char* value = nullptr;
        for (const FileOption& option : fileOptions) {
            const size_t n = std::strlen(option.name);
            if (std::strncmp(a, option.name, n) == 0 && (a[n] == '=' || a[n] == '\0')) {
                into = option.file;
                value = a[n] == '=' ? a + n + 1 : "";
            }
        }
        // --timing is a switch: a value would be a misunderstanding.
        if (std::strcmp(a, "--timing") == 0) {
            config.timingFlag = 1;
            continue;
        }
        if (std::strncmp(a, "--timing=", 9) == 0) {
            cerr << name << ": option --timing takes no value" << endl;
            std::exit(2);
        }
        // --timing-from=T and --timing-to=T: times in decimal.
        if (std::strncmp(a, "--timing-from", 13) == 0 || std::strncmp(a, "--timing-to", 11) == 0) {
            const bool from = a[9] == 'f';
            const char* rest = a + (from ? 13 : 11);
            if (*rest == '\0' || *rest == '=') {
                char* end = nullptr;
                errno = 0;
                const unsigned long t =
                    rest[0] == '=' && std::isdigit(static_cast<unsigned char>(rest[1]))
                        ? std::strtoul(rest + 1, &end, 10)
                        : 0;
                if (!end || *end != '\0' || errno == ERANGE) {
                    const char* option = from ? "--timing-from" : "--timing-to";
                    cerr << name << ": option " << option << " needs a time: " << option
                         << "=<time>" << endl;
                    std::exit(2);
                }
                (from ? config.timingFrom : config.timingTo) = t;
                (from ? timingFromGiven : timingToGiven) = true;
                continue;
            }
        }
        if (std::strncmp(a, "--report-nonce", 14) == 0 && (a[14] == '=' || a[14] == '\0')) {
            config.reportNonce = a[14] == '=' ? a + 15 : "";
            if (!isNonce(config.reportNonce)) {
                cerr << name
                     << ": option --report-nonce needs 1-128 letters, digits, '.', '-' or '_': "
                        "--report-nonce=<text>"
                     << endl;
                std::exit(2);
            }
            continue;
        }
        if (std::strncmp(a, "--web-names", 11) == 0 && (a[11] == '=' || a[11] == '\0')) {
            config.webNames = a[11] == '=' ? a + 12 : "";
            if (*config.webNames == '\0') {
                cerr << name << ": option --web-names needs a name: --web-names=<name>[,<name>...]"
                     << endl;
                std::exit(2);
            }
            continue;
        }
        if (std::strncmp(a, "--web-fd", 8) == 0 && (a[8] == '=' || a[8] == '\0')) {
            webDescriptor(name, a);
            continue;
        }
        if (std::strcmp(a, "--web") == 0 || std::strncmp(a, "--web=", 6) == 0) {
            webAddress(name, a);
            continue;
        }
        if (std::strcmp(a, "--version") == 0) {
            std::cout << versionText << std::endl;
            std::exit(0);
        }
        if (std::strcmp(a, "--help") == 0) {
            for (const char* line : usageText) std::cout << line << '\n';
            for (const char* line : helpOnlyText) std::cout << line << '\n';
            for (const char* line : longOptionText) std::cout << line << '\n';
            std::cout.flush();
            std::exit(0);
        }
        if (into) {
            if (*value == '\0') {
                const std::string option(a, std::strcspn(a, "="));
                cerr << name << ": option " << option << " needs a file: " << option << "=<file>"
                     << endl;
                std::exit(2);
            }
            *into = value;  // a repeated option: the last one counts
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
