// Writes through a null pointer.
#include "Schmtc.h"
#include "Signal.h"
#include "Sim.h"
#include "addStCmp.h"
#include "ssiPh1.h"

static int* volatile nowhere = nullptr;

void simnet() { *nowhere = 1; }
