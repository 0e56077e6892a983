// SimSteps -- the steps that Sim runs in order, for programs that drive the
// phases themselves (the unit tests and the scaling benchmark).
#ifndef TESSAREL_DRIVER_SIM_STEPS_H
#define TESSAREL_DRIVER_SIM_STEPS_H

namespace tessarel {

// Runs build and elaborates what it captured: the arrays, the counts, the
// connectivity check and the activation lists. Ends the process as Sim does
// on description errors (status 1).
void captureAndElaborate(void (*build)());
// Creates the clock and queue, and the display phase (applying -z); its
// window calls endRunOnLostConnection, when given, if the X connection is
// lost.
void createRunPhases(void (*endRunOnLostConnection)() = nullptr);
// Destroys the run phases and the elaborated circuit, last created first.
void tearDownPhases();

// Set by the library's main when a run asks for the web view: its key-help
// banner, which Sim writes once the server listens, so that an address the
// server cannot have is the first thing the run says.
extern void (*deferredBanner)();

}  // namespace tessarel

#endif
