// Main -- the program's entry: the key-help banner, then the simulation of
// the one circuit description linked with the library.

#include <iostream>

#include "Sim.h"
#include "config/CommandLine.h"
#include "config/Version.h"

// The build function of the circuit description. Only this unit declares
// it, so a description may define it returning void or int.
void simnet();

int main(int argc, char** argv) {
    // --version prints one line and nothing else, not even the banner.
    if (askedForVersion(argc, argv)) {
        std::cout << versionText << std::endl;
        return 0;
    }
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
    for (const char* line : keys) std::cout << line << std::endl;
    std::cout << std::endl;
    for (const char* line : controls) std::cout << line << std::endl;
    std::cout << std::endl;
    // The colour legend: a swatch of the terminal's 256-colour palette per level.
    std::cout << "\033[30;48;5;151m   \033[0m <-- ZERO signal\t\t"
                 "\033[30;48;5;208m   \033[0m <-- XXX signal    \n";
    std::cout << "\033[30;48;5;28m   \033[0m <-- ONE signal\t\t"
                 "\033[30;48;5;222m   \033[0m <-- HIZ signal    \n";
    std::cout << "\t\t\t\t\033[30;48;5;231m   \033[0m <-- UNINITIALIZED signal    \n\n";
    Sim(argc, argv, simnet);
    return 0;
}
