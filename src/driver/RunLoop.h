// RunLoop -- the one main loop of a simulation: start-up, then passes that
// evaluate what was activated and apply the events of the next time, until
// the run ends. Called by Sim once every phase exists.
#ifndef TESSAREL_DRIVER_RUN_LOOP_H
#define TESSAREL_DRIVER_RUN_LOOP_H

namespace tessarel {

// The web view's part of the loop, set by the driver when the run serves its
// view to web browsers (--web); null otherwise. webStep is called where the
// window is polled and after every idle wait; webIdleWait takes the place of
// the window's wait, and is woken by the pages, by stopFd, or by drawing that
// falls due.
extern void (*webStep)();
extern void (*webIdleWait)(int stopFd);

// The whole run: startRun(), then runPasses().
void runSimulation();
// Start-up: replays the -F and -K key strings, lays the components out, draws
// the whole schematic once, puts every wire into its start level and calls
// the start handlers of switches and pulsers.
void startRun();
// The passes; returns when the run ends (F10, a Stop, the stop time, an X
// error, the window or its server gone, a signal, or without a display
// once nothing is left to do).
void runPasses();

}  // namespace tessarel

#endif
