// Shows what the command line stored in the run-time flags: writes the number
// of -u and -p options taken and all sixteen values of each set on standard
// error while the description runs, then places nothing.
#include <iostream>

#include "Signal.h"
#include "Sim.h"

static void report(const char* name, int count, const int* flag) {
    std::cerr << name << " " << count << ":";
    for (int i = 0; i < 16; ++i) std::cerr << " " << flag[i];
    std::cerr << std::endl;
}

void simnet() {
    report("user", numberOfUserRunTimeFlags, userRunTimeFlag);
    report("prof", numberOfProfRunTimeFlags, profRunTimeFlag);
}
