// TimingCapture -- the run's timing diagram: a lane per probe, in component
// order, recorded from the run loop; shown live in the timing window
// (--timing, with a display) and written as SVG when the run ends
// (--timing-svg=FILE, with or without a display). Without either option
// nothing of it exists and the run loop's hooks cost one null check.
#ifndef TESSAREL_HARNESS_TIMING_CAPTURE_H
#define TESSAREL_HARNESS_TIMING_CAPTURE_H

#include <string>
#include <vector>

#include "display/TimingRecord.h"
#include "kernel/RunObserver.h"
#include "display/TimingWindow.h"

namespace tessarel {

// Watches the run's changes, its polls (the window follows) and its waits
// (the window holds the present to its edge).
class TimingCapture : public RunObserver {
public:
    TimingRecord record;
    TimingWindow* window;  // the live window; null without --timing or a display

    // The probes' lanes and their start levels; the window when asked for.
    TimingCapture(bool keepWholeRun, bool withWindow);
    ~TimingCapture();

    // One applied change (the event loop's hook).
    void change(unsigned long time, int wire, SignalValue level) {
        record.change(time, wire, level);
    }
    // A restart (F1) from run time `reached`: the diagram goes on from there.
    void restart(unsigned long reached, const SignalValue* levels) {
        record.restart(reached, levels);
    }
    // The run has reached `time`; the window shows it, soon, or at once
    // when the run waits (`idle`).
    void present(unsigned long time, bool idle) {
        record.reach(time);
        if (window) window->refresh(idle);
    }

    unsigned watches() const override { return changes | polls | waits; }
    void applied(unsigned long now, int wire, SignalValue level) override {
        change(now, wire, level);
    }
    void restarted(unsigned long reached, const SignalValue* levels) override {
        restart(reached, levels);
    }
    void polled(unsigned long now) override { present(now, false); }
    void idle(unsigned long now) override { present(now, true); }

private:
    TimingCapture(const TimingCapture&) = delete;
    TimingCapture& operator=(const TimingCapture&) = delete;
};

// What the lanes are made from: one component of the circuit, as far as
// the timing diagram cares.
struct LaneSource {
    enum Kind { other, space, wireProbe, byteProbe };
    Kind kind;
    std::string position;    // the position text
    std::string decal;       // the label
    std::vector<int> wires;  // the data inputs, data wire 0 first
};
struct LaneSpec {
    std::string name;
    std::vector<int> wires;  // data wire 0 first
};

// The lanes of the probes, in component order. A byte probe is one bus lane.
// The one-wire probes that one Probe or ProbeH placed for a bundle of
// several wires are one bus lane as well: a Probe's stand in one cell (one
// position, the highest wire first, Space fillers between partitions), a
// ProbeH's in the sub-cells ...1z, ...1y, ... of one cell, bit 0 first,
// labelled LABEL[0], LABEL[1], ... or all alike. Such a lane is named by the
// label, or, for probes named after their wires NAME[k], by NAME, else by
// the wires' names from the highest down, joined by commas. Buses wider
// than a lane holds stay one lane per wire.
std::vector<LaneSpec> timingLanes(const std::vector<LaneSource>& components);

// The capture of this run; null without --timing and --timing-svg.
extern TimingCapture* timingCapture;

// Makes the capture when an option asks for it, once the run phases exist.
void startTimingCapture();
// At the run's end (at run time `time`): writes the picture of
// --timing-svg atomically and ends the capture. Returns 0, or 2 with a
// message naming the file when it could not be written.
int finishTimingCapture(unsigned long time);

}  // namespace tessarel

#endif
