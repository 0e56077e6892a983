// RunFlags -- the run loop's flags, all clear at the start.

#include "kernel/RunFlags.h"

namespace tessarel {

int done = 0;
int reStart = 0;
int stallLevel = 0;
int haltFlag = 0;
volatile std::sig_atomic_t stopSignal = 0;
int displayLost = 0;

}  // namespace tessarel
