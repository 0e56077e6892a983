// A debug print left in a loop: writes to both streams until it is stopped.
#include <cstdio>
#include "Schmtc.h"
#include "Signal.h"
#include "Sim.h"
#include "addStCmp.h"
#include "ssiPh1.h"

void simnet() {
    static char line[4096];
    for (char& c : line) c = 'x';
    line[sizeof line - 1] = '\n';
    for (;;) {
        std::fwrite(line, 1, sizeof line, stdout);
        std::fwrite(line, 1, sizeof line, stderr);
    }
}
