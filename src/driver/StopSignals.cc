// StopSignals -- the handlers of the signals that end a run, and the pipe
// through which they wake the idle wait.

#include "driver/StopSignals.h"

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <initializer_list>
#include <unistd.h>

#include "kernel/RunFlags.h"
#include "support/OutputFile.h"

namespace tessarel {

// Both ends of the wake-up pipe; -1 while there is none.
static int wakeRead = -1;
static int wakeWrite = -1;

// 0 before the run loop (nothing reads stopSignal yet: a description may be
// stuck in a loop of its own), 1 while it runs, 2 while the run's files are
// written: in states 0 and 2 a signal ends the process at once.
static volatile sig_atomic_t stage = 0;

// Per signal number: caught once already (the next one ends the process).
static volatile sig_atomic_t caught[65];

// Set by a signal while the run loop runs: a write that waits for a pipe's
// reader or a terminal gives up (support/OutputFile), as the restarted
// write would otherwise keep the run from its next step. Cleared once the
// run's files are being written, when a signal ends the process instead.
static volatile sig_atomic_t endWaitingWrites = 0;

// Written by the handler before the run loop starts; one line.
static const char stillBuilding[] =
    "Stopped by a signal while the description was still being built.\n";

// Only async-signal-safe work. Ending the process at once, the handler first
// removes the temporary files of the outputs being written, so that nothing
// of them outlives the process. Otherwise the first signal's number is
// kept, and a byte written to a pipe that never blocks (a full pipe wakes
// the wait as well as one more byte would).
static void onStopSignal(int number) {
    const bool again = number > 0 && number < 65 && caught[number];
    if (number > 0 && number < 65) caught[number] = 1;
    if (stage != 1 || again) {
        removeOutputTemporaries();
        if (stage == 0) {
            const ssize_t written = write(STDERR_FILENO, stillBuilding, sizeof stillBuilding - 1);
            (void)written;
        }
        if (again) {
            // Ended by the signal itself, as the default action would.
            signal(number, SIG_DFL);
            raise(number);  // delivered as the handler returns
            return;
        }
        _exit(128 + number);
    }
    const int saved = errno;
    if (stopSignal == 0) stopSignal = number;
    endWaitingWrites = 1;
    if (wakeWrite >= 0) {
        const char byte = 0;
        const ssize_t written = write(wakeWrite, &byte, 1);
        (void)written;
    }
    errno = saved;
}

void catchStopSignals() {
    if (wakeRead < 0) {
        int ends[2];
        if (pipe(ends) == 0) {
            for (int fd : ends) {
                fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
                fcntl(fd, F_SETFD, FD_CLOEXEC);
            }
            wakeRead = ends[0];
            wakeWrite = ends[1];
        }
    }
    struct sigaction action = {};
    action.sa_handler = onStopSignal;
    sigemptyset(&action.sa_mask);
    // Interrupted system calls resume, so that no read or write of the run
    // fails for the signal; the idle wait's poll returns all the same, and
    // the pipe wakes it when the signal came just before it. An output
    // written directly waits for room in a poll of its own, which gives up
    // on the signal (endWaitingWrites). The same signal again ends the
    // process (see onStopSignal).
    action.sa_flags = SA_RESTART;
    giveUpWaitingWritesOn(&endWaitingWrites);
    for (int number : {SIGINT, SIGTERM, SIGHUP}) {
        // A signal ignored from the start stays ignored: a run started with
        // nohup, or in the background of a shell without job control, is
        // not meant to end on it.
        struct sigaction before;
        if (sigaction(number, nullptr, &before) == 0 && before.sa_handler == SIG_IGN) continue;
        sigaction(number, &action, nullptr);
    }
}

int stopSignalWakeFd() { return wakeRead; }

void stopSignalsEndTheRun() { stage = 1; }

void stopSignalsEndTheProcess() {
    stage = 2;
    endWaitingWrites = 0;
}

}  // namespace tessarel
