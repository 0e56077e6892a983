// RunLoop -- the one main loop of a simulation: start-up, then passes that
// evaluate what was activated and apply the events of the next time, until
// the run ends, telling the run's observers (kernel/RunObserver.h, filled by
// the driver) at their points. Called by Sim once every phase exists.
#ifndef TESSAREL_DRIVER_RUN_LOOP_H
#define TESSAREL_DRIVER_RUN_LOOP_H

namespace tessarel {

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
