// Ignores SIGTERM, leaves a grandchild behind in a session of its own, and
// never ends.
#include <csignal>
#include <unistd.h>
#include "Schmtc.h"
#include "Signal.h"
#include "Sim.h"
#include "addStCmp.h"
#include "ssiPh1.h"

void simnet() {
    std::signal(SIGTERM, SIG_IGN);
    if (fork() == 0) {
        if (fork() == 0) {
            setsid();
            std::signal(SIGTERM, SIG_IGN);
            for (;;) pause();
        }
        _exit(0);
    }
    for (;;) {
    }
}
