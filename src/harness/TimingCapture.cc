// TimingCapture -- the probes as lanes, the live window and the picture.

#include "harness/TimingCapture.h"

#include <iostream>
#include <string>
#include <vector>

#include "config/Configuration.h"
#include "config/Version.h"
#include "display/DisplayPhase.h"
#include "display/IconShapes.h"
#include "display/TimingDiagram.h"
#include "elaboration/CircuitArrays.h"
#include "support/OutputFile.h"

namespace tessarel {

TimingCapture* timingCapture = nullptr;

// NAME for a label NAME[k] (k in decimal), else empty.
static std::string bundleOfElement(const std::string& label, int k) {
    const std::string suffix = "[" + std::to_string(k) + "]";
    if (label.size() <= suffix.size() ||
        label.compare(label.size() - suffix.size(), suffix.size(), suffix) != 0)
        return std::string();
    return label.substr(0, label.size() - suffix.size());
}

// The name of a bus lane whose one-wire probes carry `labels`, data wire 0
// first: their common label, or the bundle NAME of labels NAME[0], NAME[1],
// ...; else (a bundle put together from wires of several names) the labels
// from the highest wire down, joined by commas, as the description writes
// such a bundle.
static std::string busName(const std::vector<std::string>& labels) {
    bool alike = true;
    for (const std::string& l : labels) alike = alike && l == labels[0];
    if (alike) return labels[0];
    const std::string name = bundleOfElement(labels[0], 0);
    bool elements = !name.empty();
    for (size_t k = 1; elements && k < labels.size(); k++)
        elements = bundleOfElement(labels[k], static_cast<int>(k)) == name;
    if (elements) return name;
    std::string joined;
    for (size_t k = labels.size(); k-- > 0;) joined += (joined.empty() ? "" : ",") + labels[k];
    return joined;
}

// The position of the sub-cell left of `position` (...1z to ...1y), or empty.
static std::string leftSubCell(const std::string& position) {
    if (position.empty() || position.back() <= 'a' || position.back() > 'z') return std::string();
    std::string left = position;
    left.back()--;
    return left;
}

std::vector<LaneSpec> timingLanes(const std::vector<LaneSource>& components) {
    std::vector<LaneSpec> lanes;
    const size_t n = components.size();
    for (size_t c = 0; c < n;) {
        const LaneSource& first = components[c];
        if ((first.kind != LaneSource::wireProbe && first.kind != LaneSource::byteProbe) ||
            first.wires.empty() || first.wires.size() > static_cast<size_t>(maxLaneWires)) {
            c++;
            continue;
        }
        if (first.kind == LaneSource::byteProbe || first.wires.size() != 1) {
            lanes.push_back({first.decal, first.wires});
            c++;
            continue;
        }
        // A Probe's run: one position, Space fillers allowed between; the
        // highest wire first. A ProbeH's: sub-cells from ...z leftwards.
        std::vector<size_t> run{c};
        size_t end = c + 1;
        for (size_t d = c + 1; d < n; d++) {
            const LaneSource& next = components[d];
            if (next.kind == LaneSource::space && next.position == first.position) continue;
            if (next.kind != LaneSource::wireProbe || next.wires.size() != 1 ||
                next.position != first.position)
                break;
            run.push_back(d);
            end = d + 1;
        }
        bool highestFirst = true;
        if (run.size() == 1 && first.position.size() > 2 &&
            first.position.compare(first.position.size() - 2, 2, "1z") == 0) {
            for (size_t d = c + 1; d < n; d++) {
                const LaneSource& next = components[d];
                if (next.kind != LaneSource::wireProbe || next.wires.size() != 1 ||
                    next.position != leftSubCell(components[run.back()].position))
                    break;
                run.push_back(d);
                end = d + 1;
            }
            highestFirst = false;
        }
        std::vector<std::string> labels;
        std::vector<int> wires;
        for (size_t k = 0; k < run.size(); k++) {
            const LaneSource& p = components[highestFirst ? run[run.size() - 1 - k] : run[k]];
            labels.push_back(p.decal);
            wires.push_back(p.wires[0]);
        }
        if (run.size() > 1 && run.size() <= static_cast<size_t>(maxLaneWires)) {
            lanes.push_back({busName(labels), wires});
        } else {
            for (size_t k : run) lanes.push_back({components[k].decal, components[k].wires});
        }
        c = end;
    }
    return lanes;
}

// The lanes' sources are the probes (a run of one-wire probes makes one bus
// lane), a hexadecimal display's inputs and a RAM's data outputs.
TimingCapture::TimingCapture(bool keepWholeRun, bool withWindow)
    : record(keepWholeRun), window(nullptr) {
    const PhaseTwo& p2 = *phaseTwo;
    std::vector<LaneSource> components(static_cast<size_t>(p2.numberOfComponents));
    for (int c = 0; c < p2.numberOfComponents; c++) {
        LaneSource& source = components[static_cast<size_t>(c)];
        const ComponentKind kind = p2.kind[c];
        source.kind = kind == ComponentKind::Probe || kind == ComponentKind::ProbeH
                          ? LaneSource::wireProbe
                      : hasTimingLane(kind)          ? LaneSource::byteProbe
                      : kind == ComponentKind::Space ? LaneSource::space
                                                     : LaneSource::other;
        if (source.kind == LaneSource::other) continue;
        source.position = p2.rcpos[c] ? p2.rcpos[c] : "";
        source.decal = p2.decal[c] ? p2.decal[c] : "";
        const bool outs = laneShowsOutputs(kind);
        const int n = outs ? p2.numberOfOutputs[c] : p2.numberOfDataInputs[c];
        const int* first = outs ? p2.outputs[c] : p2.dataInputs[c];
        if (n > 0 && first) source.wires.assign(first, first + n);
    }
    for (const LaneSpec& lane : timingLanes(components))
        record.addLane(lane.name, lane.wires, p2.numberOfSignals);
    // The levels every wire starts the run with.
    std::vector<SignalValue> levels(static_cast<size_t>(p2.numberOfSignals));
    for (int s = 0; s < p2.numberOfSignals; s++) levels[static_cast<size_t>(s)] = p2.startLevel(s);
    record.start(levels.data());
    if (withWindow && phaseFive->windexPointer->display) {
        const std::string title =
            std::string(windowLabel) + config.WindowLabelString + " -- timing";
        window = new TimingWindow(*phaseFive->windexPointer, record, title.c_str());
    }
}

TimingCapture::~TimingCapture() { delete window; }

void startTimingCapture() {
    if (!config.timingFlag && !config.timingSvgFile) return;
    // --timing without a display or the web view has nothing to show: no
    // record either. The web view draws the lanes itself.
    if (!config.timingSvgFile && !phaseFive->windexPointer->display && !config.webView()) return;
    // The picture needs the whole run; the window alone keeps the recent past.
    timingCapture = new TimingCapture(config.timingSvgFile != nullptr, config.timingFlag != 0);
}

int finishTimingCapture(unsigned long time) {
    if (!timingCapture) return 0;
    int status = 0;
    if (config.timingSvgFile) {
        timingCapture->record.reach(time);
        if (timingCapture->record.saturated)
            std::cerr << "TIME OVERFLOW  the timing diagram's time after restarts would go beyond "
                         "the largest time "
                      << ~0UL << "; its later changes are drawn at that time." << std::endl;
        std::string error;
        if (!writeTimingSvg(timingCapture->record, config.timingFrom, config.timingTo,
                            config.timingSvgFile, error)) {
            std::cerr << error << std::endl;
            status = 2;
        }
    }
    delete timingCapture;
    timingCapture = nullptr;
    return status;
}

}  // namespace tessarel
