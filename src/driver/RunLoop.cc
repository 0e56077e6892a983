// RunLoop -- the run loop: evaluate what was activated, apply the events of
// the next time; the run's observers (the window's input, the dump, the
// timing capture, the test script, the web view) told at their points in
// between.

#include "driver/RunLoop.h"

#include <ctime>

#include "config/Configuration.h"
#include "display/DisplayPhase.h"
#include "display/Layout.h"
#include "driver/StopSignals.h"
#include "elaboration/CircuitArrays.h"
#include "elaboration/WireState.h"
#include "input/InputDispatch.h"
#include "input/KeyOperations.h"
#include "kernel/EvaluationPass.h"
#include "kernel/RunObserver.h"
#include "kernel/Scheduler.h"

namespace tessarel {

// The layout's grid tree lives as long as the process.
static SchematicCell* layoutRoot = nullptr;

// The window is polled every second pass; this counts down to the next poll.
static int checkEventCountDown = 1;

// Sleeps one millisecond; an early wake-up is not resumed.
static void msWait() {
    struct timespec wait = {0, 1000000};
    nanosleep(&wait, nullptr);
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

namespace {

// The observers of each point, taken from runObservers once a run: the
// list does not change while it runs.
struct Watchers {
    std::vector<RunObserver*> changes, steps, polls, waits;
    Watchers()
        : changes(runObservers.watching(RunObserver::changes)),
          steps(runObservers.watching(RunObserver::steps)),
          polls(runObservers.watching(RunObserver::polls)),
          waits(runObservers.watching(RunObserver::waits)) {}
};

// Without a display nothing can arrive from outside, so a circuit that has
// settled (or is halted) is finished; with one, the loop waits for the
// window's inputs (the X connection, or the pages: the first observer that
// waits) instead of spinning; a signal that asks the run to end wakes it.
// Returns 0 when the run must end.
int waitWhileIdle(const Watchers& watchers) {
    if (!phaseFive->windexPointer->hasDisplay()) return 0;
    const unsigned long now = phaseFour->time;
    for (RunObserver* o : watchers.waits) o->idle(now);
    bool waited = false;
    for (RunObserver* o : watchers.waits)
        if (!waited) waited = o->waitForInput(stopSignalWakeFd());
    for (RunObserver* o : watchers.waits) o->woke();
    return 1;
}

bool anyWork(const Watchers& watchers) {
    for (const RunObserver* o : watchers.steps)
        if (o->hasWork()) return true;
    return false;
}

}  // namespace

void runPasses() {
    PhaseThree& p3 = *phaseThree;
    PhaseFour& p4 = *phaseFour;
    PhaseFive& p5 = *phaseFive;
    const Watchers watchers;
    const std::vector<RunObserver*>& changes = watchers.changes;
    for (;;) {
        // 1. LEAVE WHEN ASKED (F10, a Stop, an X error, the display gone, a signal)
        if (done || stopSignal) break;
        // 2. LEAVE AFTER THE STOP TIME
        if (config.stopTime != 0 && p4.time > config.stopTime) break;
        // 3. WHILE HALTED ONLY THE WINDOW IS SERVICED
        if (haltFlag) {
            if (!waitWhileIdle(watchers)) break;
            continue;
        }
        // 4. RESTART (F1): start levels and start handlers again; the
        //    observers of changes (the dump) record what the restart changed
        if (reStart) {
            const unsigned long reached = p4.time;
            p4.runInitialize();
            startHandlers();
            reStart = 0;
            for (RunObserver* o : changes) o->restarted(reached, p3.currentSignals);
        }
        // 5. TIME LINE
        if (config.displayTimeFlag)
            p5.windexPointer->drawTimeAndQueue(p4.time, p4.queuedEvents(), stallLevel);
        // 6. IDLE: nothing queued, nothing to evaluate, no observer's work due
        //    (a script line to carry out)
        if (!p3.activation.anyActivated && p4.nothingQueued() && !anyWork(watchers)) {
            if (!waitWhileIdle(watchers)) break;
            continue;
        }

        // 7. EVALUATE EVERY ACTIVATED COMPONENT, IN INCREASING NUMBER; draw
        //    the ones shown at the present detail level
        evaluateActivated([&p5](int i) { return p5.visible(i); },
                          [&p5](int i) { p5.drawComponent(i); });

        // 8. SUPER PROBES
        if (p5.superProbeSelect) p5.displaySuperProbes();

        // 9. STEPS: what the observers carry out before the next event (the
        //    script's lines due); a press is taken in a pass of its own, as
        //    its effects may come before the next line
        if (!watchers.steps.empty()) {
            RunObserver::Step step = RunObserver::goOn;
            const bool display = p5.windexPointer->hasDisplay();
            for (RunObserver* o : watchers.steps) {
                const RunObserver::Step s =
                    o->beforeEvents(p4.nothingQueued(), p4.nothingQueued() ? 0 : p4.nextEventTime(),
                                    p4.time, display);
                if (s > step) step = s;
            }
            if (step == RunObserver::passOfItsOwn) continue;
            if (step == RunObserver::endTheRun) break;
        }

        // 10. APPLY EVERY EVENT DUE AT THE NEXT TIME, WAKING THE READERS OF
        //     EACH WIRE IT CHANGES, each change told to the observers of
        //     changes. Without any the loop is laid out without them: it runs
        //     for every event of the run.
        if (!changes.empty())
            p4.applyNextTime([&changes](unsigned long now, int s, SignalValue level) {
                for (RunObserver* o : changes) o->applied(now, s, level);
            });
        else
            p4.applyNextTime([](unsigned long, int, SignalValue) {});

        // 11. POLL EVERY SECOND PASS: the observers of polls, the window's
        //     input first, then the web view and the timing window
        if (checkEventCountDown > 0) {
            checkEventCountDown--;
        } else {
            checkEventCountDown = 1;
            for (RunObserver* o : watchers.polls) o->polled(p4.time);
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
