// RunTime -- the one-millisecond wait of a stalled run loop.

#include "RunTime.h"

#include <ctime>

void msWait() {
    struct timespec wait = {0, 1000000};
    nanosleep(&wait, nullptr);
}
