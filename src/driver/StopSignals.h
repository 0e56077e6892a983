// StopSignals -- SIGINT, SIGTERM and SIGHUP end the run as F10 does: the
// handler only records the signal (kernel/RunFlags: stopSignal) and wakes
// the idle wait through a pipe; the run loop leaves at its next step, and
// the run ends with its dump, summary and report, and status 128 + the
// signal's number. An output that is written directly (a pipe, a terminal)
// and waits for room when the signal comes gives up: what it wrote stays,
// and the run ends with it reported incomplete. A second signal of the same
// kind is no longer caught and ends the process at once, for a run that
// cannot reach its next step soon;
// so does any signal once the run's files are being written (a write may
// wait for ever on a pipe that nobody reads). Ending at once, the handler
// removes the temporary files of the outputs not yet in place: an earlier
// file of the same name stays as it was.
// A signal that was ignored when the process started stays ignored.
// Until the run loop starts nothing would look at the record (the
// description may be stuck in a loop of its own): a signal then ends the
// process at once, with one line on standard error and status 128 + its
// number.
#ifndef TESSAREL_DRIVER_STOP_SIGNALS_H
#define TESSAREL_DRIVER_STOP_SIGNALS_H

namespace tessarel {

// Installs the handlers and opens the wake-up pipe; once per process.
void catchStopSignals();
// The pipe's reading end, readable once a signal was caught; -1 before
// catchStopSignals or when the pipe could not be made.
int stopSignalWakeFd();
// From now on a signal ends the run at the run loop's next step.
void stopSignalsEndTheRun();
// From now on (the run is over, its files are being written) a signal ends
// the process at once, with status 128 + its number.
void stopSignalsEndTheProcess();

}  // namespace tessarel

#endif
