// RunFlags -- the flags through which keys, X errors and Stop components
// steer the run loop between passes.
#ifndef TESSAREL_KERNEL_RUN_FLAGS_H
#define TESSAREL_KERNEL_RUN_FLAGS_H

// RUN FLAGS, changed by keys and evaluators between passes.
extern int done;        // nonzero: leave the loop
extern int reStart;     // nonzero: restart from time 0 at the next pass
extern int stallLevel;  // each pass waits 2^stallLevel ms; 0: no wait; at most maxStallLevel
extern int haltFlag;    // nonzero: simulation frozen

const int maxStallLevel = 30;  // keeps 2^stallLevel within an int

#endif
