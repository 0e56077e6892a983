// TimingCapture -- the run's timing diagram: a lane per probe, in component
// order, recorded from the run loop; shown live in the timing window
// (--timing, with a display) and written as SVG when the run ends
// (--timing-svg=FILE, with or without a display). Without either option
// nothing of it exists and the run loop's hooks cost one null check.
#ifndef TESSAREL_HARNESS_TIMING_CAPTURE_H
#define TESSAREL_HARNESS_TIMING_CAPTURE_H

#include "display/TimingRecord.h"
#include "display/TimingWindow.h"

class TimingCapture {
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

private:
    TimingCapture(const TimingCapture&) = delete;
    TimingCapture& operator=(const TimingCapture&) = delete;
};

// The capture of this run; null without --timing and --timing-svg.
extern TimingCapture* timingCapture;

// Makes the capture when an option asks for it, once the run phases exist.
void startTimingCapture();
// At the run's end (at run time `time`): writes the picture of
// --timing-svg atomically and ends the capture. Returns 0, or 2 with a
// message naming the file when it could not be written.
int finishTimingCapture(unsigned long time);

#endif
