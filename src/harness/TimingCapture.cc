// TimingCapture -- the probes as lanes, the live window and the picture.

#include "harness/TimingCapture.h"

#include <iostream>
#include <string>
#include <vector>

#include "config/CommandLine.h"
#include "config/Version.h"
#include "display/DisplayPhase.h"
#include "display/TimingDiagram.h"
#include "elaboration/CircuitArrays.h"
#include "support/OutputFile.h"

TimingCapture* timingCapture = nullptr;

// A probe is a component made by one of the probe constructors; its lane is
// named by its label (which is its wire's name when it was given none). A
// hexadecimal display and a RAM have a lane too, named the same way.
TimingCapture::TimingCapture(bool keepWholeRun, bool withWindow)
    : record(keepWholeRun), window(nullptr) {
    const PhaseTwo& p2 = *phaseTwo;
    for (int c = 0; c < p2.numberOfComponents; c++) {
        if (!hasTimingLane(p2.kind[c])) continue;
        const bool outs = laneShowsOutputs(p2.kind[c]);
        const int n = outs ? p2.numberOfOutputs[c] : p2.numberOfDataInputs[c];
        if (n < 1 || n > maxLaneWires) continue;
        const int* first = outs ? p2.outputs[c] : p2.dataInputs[c];
        std::vector<int> wires(first, first + n);
        record.addLane(p2.decal[c], wires, p2.numberOfSignals);
    }
    // The levels every wire starts the run with.
    std::vector<SignalValue> levels(static_cast<size_t>(p2.numberOfSignals));
    for (int s = 0; s < p2.numberOfSignals; s++) levels[static_cast<size_t>(s)] = p2.startLevel(s);
    record.start(levels.data());
    if (withWindow && phaseFive->windexPointer->display) {
        const std::string title = std::string(windowLabel) + WindowLabelString + " -- timing";
        window = new TimingWindow(*phaseFive->windexPointer, record, title.c_str());
    }
}

TimingCapture::~TimingCapture() { delete window; }

void startTimingCapture() {
    if (!timingFlag && !timingSvgFile) return;
    // --timing without a display has nothing to show: no record either.
    if (!timingSvgFile && !phaseFive->windexPointer->display) return;
    // The picture needs the whole run; the window alone keeps the recent past.
    timingCapture = new TimingCapture(timingSvgFile != nullptr, timingFlag != 0);
}

int finishTimingCapture(unsigned long time) {
    if (!timingCapture) return 0;
    int status = 0;
    if (timingSvgFile) {
        timingCapture->record.reach(time);
        std::string error;
        if (!writeFileAtomically(timingSvgFile, timingSvg(timingCapture->record), error)) {
            std::cerr << error << std::endl;
            status = 2;
        }
    }
    delete timingCapture;
    timingCapture = nullptr;
    return status;
}
