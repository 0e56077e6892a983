// RunFlags -- the flags through which keys, X errors, signals and Stop
// components steer the run loop between passes.
#ifndef TESSAREL_KERNEL_RUN_FLAGS_H
#define TESSAREL_KERNEL_RUN_FLAGS_H

#include <csignal>

namespace tessarel {

// RUN FLAGS, changed by keys and evaluators between passes.
extern int done;        // nonzero: leave the loop
extern int reStart;     // nonzero: restart from time 0 at the next pass
extern int stallLevel;  // each pass waits 2^stallLevel ms; 0: no wait; at most maxStallLevel
extern int haltFlag;    // nonzero: simulation frozen

// Set from a signal handler: the number of the signal that asked the run to
// end (SIGINT, SIGTERM, SIGHUP); 0 while none has.
extern volatile std::sig_atomic_t stopSignal;
// Nonzero once the window or the connection to its server is gone.
extern int displayLost;

const int maxStallLevel = 30;  // keeps 2^stallLevel within an int

}  // namespace tessarel

#endif
