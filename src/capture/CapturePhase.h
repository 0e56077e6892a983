// CapturePhase -- the capture phase: everything a description creates, as lists.
// Created by the first Signal constructor, destroyed by Sim after the
// conversion to arrays; its destructor stops a description with fatal errors.
#ifndef TESSAREL_CAPTURE_CAPTURE_PHASE_H
#define TESSAREL_CAPTURE_CAPTURE_PHASE_H

#include "Signal.h"
#include "capture/SignalList.h"
#include "capture/ComponentList.h"
#include "capture/KeyBindings.h"

namespace tessarel {

class PhaseOne {
public:
    SignalList signalList;        // wires
    SwitchList switchList;        // key bindings
    ComponentList componentList;  // components
    int fatalDiagnosticCount;     // errors counted by the constructors of the larger kinds
    PhaseOne();
    // With fatal diagnostics: "<n> Fatal Diagnostic(s)--Can't Continue." and
    // exit 1. Otherwise reports the component and signal counts.
    ~PhaseOne();
};

extern PhaseOne* phaseOne;

// Creates the capture phase when it does not exist yet.
void ensurePhaseOne();

}  // namespace tessarel

#endif
