// Main -- the program's entry: the key-help banner, then the simulation of
// the one circuit description linked with the library.

#include <cstdlib>
#include <cstring>
#include <iostream>
#include <string>
#include <unistd.h>

#include "Sim.h"
#include "config/CommandLine.h"
#include "config/Version.h"
#include "driver/SimSteps.h"

using namespace tessarel;

// The build function of the circuit description. Only this unit declares
// it, so a description may define it returning void or int.
void simnet();

// Whether an output option (--vcd, --svg, --report, --timing-svg) names
// standard output: "-", or /dev/stdout and the names of its descriptor. The
// banner must not be the first thing in such a file; it goes to standard
// error instead. Only where takeLongOptions looks: before a lone "--".
static bool outputOnStandardOutput(int argc, char** argv) {
    static const char* const options[] = {"--vcd=", "--svg=", "--report=", "--timing-svg="};
    static const char* const names[] = {"-", "/dev/stdout", "/dev/fd/1", "/proc/self/fd/1"};
    for (int i = 1; i < argc; i++) {
        if (std::strcmp(argv[i], "--") == 0) return false;
        for (const char* option : options) {
            const size_t n = std::strlen(option);
            if (std::strncmp(argv[i], option, n) != 0) continue;
            for (const char* name : names)
                if (std::strcmp(argv[i] + n, name) == 0) return true;
        }
    }
    return false;
}

// Whether the run asks for the web view (--web, --web=ADDRESS, --web-fd=N),
// where takeLongOptions looks.
static bool askedForWebView(int argc, char** argv) {
    for (int i = 1; i < argc; i++) {
        if (std::strcmp(argv[i], "--") == 0) return false;
        if (std::strcmp(argv[i], "--web") == 0 || std::strncmp(argv[i], "--web=", 6) == 0 ||
            std::strcmp(argv[i], "--web-fd") == 0 || std::strncmp(argv[i], "--web-fd=", 9) == 0)
            return true;
    }
    return false;
}

// Where the banner goes, decided from the arguments as main has them (Sim
// takes the long options out of argv before a deferred banner is written).
static bool bannerToError = false;

static void keyHelpBanner() {
    static const char* const keys[] = {
        "F1 Reset Simulation to Time Zero (restart)",
        "F2 Toggle Interconnecting Lines Drawing",
        "F3 Toggle Component Labels Drawing",
        "F4 Toggle Connection Tabs Drawing",
        "F5 Toggle Interconnecting Lines Labeling (show signal names !)",
        "F6 Toggle Time, QueueLength, Slowness Display",
        "F7 Toggle Interconnecting Lines for Mux'es Only",
        "F8 Toggle SuperProbe Display",
        "F9 Toggle Windowing Mode",
        "F10 Exit",
    };
    static const char* const controls[] = {
        "Control-a:  give the least detail (with macros)",
        "Control-n:  give a little less detail (with macros)",
        "Control-m:  give a little more detail (with macros)",
        "Control-z:  give the most detail (with macros)",
        "Control-l:  re-paint",
    };
    const bool toError = bannerToError;
    std::ostream& out = toError ? std::cerr : std::cout;
    for (const char* line : keys) out << line << std::endl;
    out << std::endl;
    for (const char* line : controls) out << line << std::endl;
    out << std::endl;
    // The colour legend: a swatch of the terminal's 256-colour palette per
    // level, coloured only on a terminal and when NO_COLOR is not set (a
    // file or a pipe gets the same text without the escapes).
    const char* noColor = std::getenv("NO_COLOR");
    const bool colour =
        isatty(toError ? STDERR_FILENO : STDOUT_FILENO) && (noColor == nullptr || *noColor == '\0');
    const auto swatch = [colour](const char* code) {
        return colour ? std::string("\033[30;48;5;") + code + "m   \033[0m" : std::string("   ");
    };
    out << swatch("151") << " <-- ZERO signal\t\t" << swatch("208") << " <-- XXX signal    \n";
    out << swatch("28") << " <-- ONE signal\t\t" << swatch("222") << " <-- HIZ signal    \n";
    out << "\t\t\t\t" << swatch("231") << " <-- UNINITIALIZED signal    \n\n";
    out.flush();
}

int main(int argc, char** argv) {
    // --version prints one line and nothing else, not even the banner.
    if (askedForVersion(argc, argv)) {
        std::cout << versionText << std::endl;
        return 0;
    }
    bannerToError = outputOnStandardOutput(argc, argv);
    // With the web view, the banner waits until the server listens (or has
    // its descriptor).
    if (askedForWebView(argc, argv))
        deferredBanner = keyHelpBanner;
    else
        keyHelpBanner();
    Sim(argc, argv, simnet);
    return 0;
}
