// CapturePhase -- the capture phase and its end: the fatal-diagnostic stop.

#include "capture/CapturePhase.h"

#include <cstdlib>
#include <iostream>

namespace tessarel {

PhaseOne::PhaseOne() : fatalDiagnosticCount(0) {}

// The members are destroyed after this body, in reverse order of
// declaration: components, switches, then signals, each writing its count.
PhaseOne::~PhaseOne() {
    if (fatalDiagnosticCount > 0) {
        std::cerr << fatalDiagnosticCount << " Fatal Diagnostic(s)--Can't Continue." << std::endl;
        std::exit(1);
    }
}

void ensurePhaseOne() {
    if (!phaseOne) phaseOne = new PhaseOne;
}

}  // namespace tessarel
