// Probes -- the probes: constructors, and the drawing called when a watched
// wire changes (a pane in the window, a line on standard error without one).

#include "components/Probes.h"

#include <cassert>
#include <iostream>
#include <string>

#include "ssiPh1.h"
#include "capture/Registration.h"
#include "components/ConstructorChecks.h"
#include "components/LevelHelpers.h"
#include "display/DisplayPhase.h"
#include "display/IconShapes.h"
#include "display/Panes.h"
#include "elaboration/CircuitArrays.h"
#include "kernel/Scheduler.h"

namespace tessarel {

using std::string;

// =============================================================================
// Constructors

// A probe watches its wires as data inputs, so each change calls its drawing.
static void placeProbe(ComponentKind kind, void (*drawDynamic)(int), const string& decal,
                       const SD& sd, const Signal& in) {
    ComponentRecord r(kind, decal.c_str(), sd);
    r.icon = circleIcon;
    r.drawDynamic = drawDynamic;
    r.dataIn = &in;
    registerComponent(r);
}

// One probe per wire, highest position first, with a Space between
// partitions of the given sizes (the last size repeating).
static void placeProbes(ComponentKind kind, const SD& sd, const Signal& in, const string& label,
                        const int numberOfPartitions, const int* partitionSize) {
    if (numberOfPartitions > 0 && !partitionSize)
        lengthError(string("ERROR--Partitioned Probe at ") + sd.graphicPosition +
                    " with no partitionSize list," + " in.length = " + std::to_string(in.length) +
                    " -- can't continue.");
    int p = 0, n = 0;
    for (int b = in.length - 1; b >= 0; b--) {
        if (numberOfPartitions > 0) {
            int size = partitionSize[p < numberOfPartitions ? p : numberOfPartitions - 1];
            if (n == size) {
                Space(sd);
                p++;
                n = 0;
            }
        }
        const Signal wire = in[b];
        placeProbe(kind, probe, label.empty() ? string(bundleName(wire)) : label, sd, wire);
        n++;
    }
}

// A byte probe shows exactly eight wires, in one pane.
static void placeByteProbe(ComponentKind kind, const char* name, void (*drawDynamic)(int),
                           const SD& sd, const Signal& in, const string& label) {
    if (in.length != 8)
        lengthError(string("ERROR -- ") + name + " at " + sd.graphicPosition +
                    " length error:  in.length = " + std::to_string(in.length));
    placeProbe(kind, drawDynamic, label.empty() ? string(bundleName(in)) : label, sd, in);
}

// =============================================================================
// Evaluators

void probe(int cind) {
    const SignalValue sv = dataLevel(cind, 0);
    if (phaseFive->windexPointer->hasDisplay()) {
        const ScreenTile& t = phaseTwo->tile[cind];
        drawPane(t.x, t.y, t.w, t.h, sv, true, 0.25f);
    } else {
        std::cerr << "Time = " << phaseFour->time << "  Probe for " << phaseTwo->decal[cind]
                  << " at " << phaseTwo->rcpos[cind] << "  Value = " << signalValueName(sv)
                  << std::endl;
    }
}

// The eight levels, data wire 0 last, so it is drawn at the bottom (or right).
// The constructors let only eight-wire bundles through.
static void byteLevels(int cind, SignalValue sv[8]) {
    assert(phaseTwo->numberOfDataInputs[cind] == 8 && "a byte probe watches eight wires");
    for (int i = 0; i < 8; i++) sv[7 - i] = dataLevel(cind, i);
}

// Without a display a byte probe writes one line like the one-wire probe's,
// its eight levels as the letters that test scripts use, data wire 7 first:
// "Value = 0010ZUX1".
static void reportByte(int cind, const SignalValue sv[8]) {
    char letters[9];
    for (int i = 0; i < 8; i++) letters[i] = "0UXZ1"[sv[i]];  // in the order of SignalValue
    letters[8] = '\0';
    std::cerr << "Time = " << phaseFour->time << "  Probe for " << phaseTwo->decal[cind] << " at "
              << phaseTwo->rcpos[cind] << "  Value = " << letters << std::endl;
}

void probebyte(int cind) {
    SignalValue sv[8];
    byteLevels(cind, sv);
    if (phaseFive->windexPointer->hasDisplay()) {
        const ScreenTile& t = phaseTwo->tile[cind];
        drawPane_byte(t.x, t.y, t.w, t.h, sv, true, 0.25f);
    } else {
        reportByte(cind, sv);
    }
}

void probebyteh(int cind) {
    SignalValue sv[8];
    byteLevels(cind, sv);
    if (phaseFive->windexPointer->hasDisplay()) {
        const ScreenTile& t = phaseTwo->tile[cind];
        drawPane_byte_h(t.x, t.y, t.w, t.h, sv, true, 0.25f);
    } else {
        reportByte(cind, sv);
    }
}

}  // namespace tessarel

using namespace tessarel;

void Probe(const SD& sd, const Signal& in, const string& label, const int numberOfPartitions,
           const int* partitionSize) {
    placeProbes(ComponentKind::Probe, sd, in, label, numberOfPartitions, partitionSize);
}

// The probes stand side by side in sub-cells "1z", "1y", ... of sd's cell,
// bit 0 at the right, at sd's own level.
void ProbeH(const SD& sd, const Signal& in, const string& label) {
    SD cell(sd, "1z", nullptr);
    cell.graphicLevel--;
    char* last = cell.graphicPosition + std::string(cell.graphicPosition).size() - 1;
    for (int b = 0; b < in.length; b++) {
        const string name =
            label.empty() || in.length == 1 ? label : label + "[" + std::to_string(b) + "]";
        placeProbes(ComponentKind::ProbeH, cell, in[b], name, 0, nullptr);
        --*last;
    }
}

void ProbeByte(const SD& sd, const Signal& in, const string& label) {
    placeByteProbe(ComponentKind::ProbeByte, "ProbeByte", probebyte, sd, in, label);
}

void ProbeByteH(const SD& sd, const Signal& in, const string& label) {
    placeByteProbe(ComponentKind::ProbeByteH, "ProbeByteH", probebyteh, sd, in, label);
}
