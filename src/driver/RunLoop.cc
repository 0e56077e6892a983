// RunLoop -- the run loop: evaluate what was activated, apply the events of
// the next time, service the window; test-script lines and the dump hook in
// between.

#include "driver/RunLoop.h"

#include <ctime>

#include "config/Configuration.h"
#include "display/DisplayPhase.h"
#include "display/Layout.h"
#include "driver/StopSignals.h"
#include "elaboration/CircuitArrays.h"
#include "elaboration/WireState.h"
#include "harness/TestScript.h"
#include "harness/TimingCapture.h"
#include "harness/VcdDump.h"
#include "input/InputDispatch.h"
#include "input/KeyOperations.h"
#include "kernel/EvaluationPass.h"
#include "kernel/Scheduler.h"

namespace tessarel {

// The layout's grid tree lives as long as the process.
static SchematicCell* layoutRoot = nullptr;

void (*webStep)() = nullptr;
void (*webIdleWait)(int) = nullptr;

// The window is polled every second pass; this counts down to the next poll.
static int checkEventCountDown = 1;

// Sleeps one millisecond; an early wake-up is not resumed.
static void msWait() {
    struct timespec wait = {0, 1000000};
    nanosleep(&wait, nullptr);
}

static void drainWindowEvents() {
    while (anyWindowEvents()) {
    }
}

// Calls the start handler of every switch and pulser.
static void startHandlers() {
    for (int i = 0; i < phaseTwo->numberOfComponents; i++)
        if (phaseTwo->xEventTriggered[i]) phaseTwo->xEventTriggered[i](i);
}

void runSimulation() {
    startRun();
    runPasses();
}

void startRun() {
    // 1. THE LAYOUT'S ROOT CELL
    if (!layoutRoot) layoutRoot = new SchematicCell;

    // 2. REPLAY THE KEY STRINGS OF THE COMMAND LINE (their redraws wait for the layout)
    for (const char* k = config.FunctionKeyString; *k; k++) FunctionKeyOperate(*k - '0');
    for (const char* k = config.CursorKeyString; *k; k++) CursorKeyOperate(*k - '0');

    // 3. LAYOUT AND FIRST DRAWING
    PhaseFive& p5 = *phaseFive;
    p5.componentTiling(layoutRoot);
    p5.drawFirst();
    p5.windexPointer->drawSubWindow();

    // 4. START LEVELS, 5. START HANDLERS
    phaseFour->runInitialize();
    startHandlers();

    // 6. RUN FLAGS
    done = phaseTwo->numberOfComponents == 0 ? 1 : 0;
    checkEventCountDown = 1;
}

// Without a display nothing can arrive from outside, so a circuit that has
// settled (or is halted) is finished; with one, the loop waits on the X
// connection instead of spinning; a signal that asks the run to end wakes
// it. Returns 0 when the run must end.
static int waitWhileIdle() {
    Windex& w = *phaseFive->windexPointer;
    if (!w.hasDisplay()) return 0;
    if (timingCapture) timingCapture->present(phaseFour->time, true);
    if (webIdleWait)
        webIdleWait(stopSignalWakeFd());
    else
        w.waitForInput(-1, stopSignalWakeFd());
    drainWindowEvents();
    if (webStep) webStep();
    return 1;
}

void runPasses() {
    PhaseThree& p3 = *phaseThree;
    PhaseFour& p4 = *phaseFour;
    PhaseFive& p5 = *phaseFive;
    VcdDump* const dump = vcdDump;
    TimingCapture* const timing = timingCapture;
    for (;;) {
        // 1. LEAVE WHEN ASKED (F10, a Stop, an X error, the display gone, a signal)
        if (done || stopSignal) break;
        // 2. LEAVE AFTER THE STOP TIME
        if (config.stopTime != 0 && p4.time > config.stopTime) break;
        // 3. WHILE HALTED ONLY THE WINDOW IS SERVICED
        if (haltFlag) {
            if (!waitWhileIdle()) break;
            continue;
        }
        // 4. RESTART (F1): start levels and start handlers again; the dump
        //    records what the restart changed
        if (reStart) {
            const unsigned long reached = p4.time;
            p4.runInitialize();
            startHandlers();
            reStart = 0;
            if (dump) dump->restart(reached, p3.currentSignals);
            if (timing) timing->restart(reached, p3.currentSignals);
        }
        // 5. TIME LINE
        if (config.displayTimeFlag)
            p5.windexPointer->drawTimeAndQueue(p4.time, p4.queuedEvents(), stallLevel);
        // 6. IDLE: nothing queued, nothing to evaluate, no script line to carry out
        if (!p3.activation.anyActivated && p4.nothingQueued() &&
            !(testScript && testScript->pending())) {
            if (!waitWhileIdle()) break;
            continue;
        }

        // 7. EVALUATE EVERY ACTIVATED COMPONENT, IN INCREASING NUMBER; draw
        //    the ones shown at the present detail level
        evaluateActivated([&p5](int i) { return p5.visible(i); },
                          [&p5](int i) { p5.drawComponent(i); });

        // 8. SUPER PROBES
        if (p5.superProbeSelect) p5.displaySuperProbes();

        // 9. TEST-SCRIPT HOOK: the lines due before the next event; a press is
        //    taken in a pass of its own, as its effects may come before the
        //    next line
        if (testScript &&
            testScript->carryOutDue(p4.nothingQueued(), p4.nothingQueued() ? 0 : p4.nextEventTime(),
                                    p4.time))
            continue;
        // Without a display nothing else can happen once the script is done,
        // even when a clock keeps the queue busy: the run ends here.
        if (testScript && testScript->done() && !p5.windexPointer->hasDisplay()) break;

        // 10. APPLY EVERY EVENT DUE AT THE NEXT TIME, WAKING THE READERS OF
        //     EACH WIRE IT CHANGES (DUMP AND TIMING HOOKS: each change applied)
        //     Without either the loop is laid out without the hooks: it runs
        //     for every event of the run.
        if (dump || timing)
            p4.applyNextTime([dump, timing](unsigned long now, int s, SignalValue level) {
                if (dump) dump->change(now, s, level);
                if (timing) timing->change(now, s, level);
            });
        else
            p4.applyNextTime([](unsigned long, int, SignalValue) {});

        // 11. POLL THE WINDOW EVERY SECOND PASS; the timing window follows
        if (checkEventCountDown > 0) {
            checkEventCountDown--;
        } else {
            checkEventCountDown = 1;
            drainWindowEvents();
            if (webStep) webStep();
            if (timing) timing->present(p4.time, false);
        }

        // 12. STALL: 2^stallLevel waits of 1 ms; keys act during the wait
        if (stallLevel != 0) {
            for (int stalls = 0; stalls < (1 << stallLevel); stalls++) {
                msWait();
                while (anyWindowEvents())
                    if (config.displayTimeFlag)
                        p5.windexPointer->drawTimeAndQueue(p4.time, p4.queuedEvents(), stallLevel);
                if (done || reStart || stopSignal) break;
            }
        }
    }
}

}  // namespace tessarel
