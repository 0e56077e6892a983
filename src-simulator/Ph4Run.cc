// Ph4Run -- the run loop: evaluate what was activated, apply the events of
// the next time, service the window; and the run flags that keys change.

#include "FandCOp.h"
#include "Ph2.h"
#include "Ph3.h"
#include "Ph4.h"
#include "Ph5.h"
#include "RunTime.h"
#include "SchCell.h"
#include "TestScript.h"
#include "VcdDump.h"
#include "WindowIn.h"
#include "cmdLine.h"

int done = 0;
int reStart = 0;
int stallLevel = 0;
int haltFlag = 0;

// The layout's grid tree lives as long as the process.
static SchematicCell* layoutRoot = nullptr;

static void drainWindowEvents() {
    while (anyWindowEvents()) {
    }
}

// Calls the start handler of every switch and pulser.
static void startHandlers() {
    for (int i = 0; i < phaseTwo->numberOfComponents; i++)
        if (phaseTwo->xEventTriggered[i]) phaseTwo->xEventTriggered[i](i);
}

void PhaseFour::run() {
    startUp();
    runPasses();
}

void PhaseFour::startUp() {
    // 1. THE LAYOUT'S ROOT CELL
    if (!layoutRoot) layoutRoot = new SchematicCell;

    // 2. REPLAY THE KEY STRINGS OF THE COMMAND LINE (their redraws wait for the layout)
    for (const char* k = FunctionKeyString; *k; k++) FunctionKeyOperate(*k - '0');
    for (const char* k = CursorKeyString; *k; k++) CursorKeyOperate(*k - '0');

    // 3. LAYOUT AND FIRST DRAWING
    PhaseFive& p5 = *phaseFive;
    p5.componentTiling(layoutRoot);
    p5.drawSchematic();
    p5.superProbeCollect = 0;
    if (p5.interconnectFlag) p5.connect();
    p5.drawPanes();
    if (p5.superProbeSelect) p5.displaySuperProbes();
    p5.windexPointer->drawSubWindow();

    // 4. START LEVELS, 5. START HANDLERS
    runInitialize();
    startHandlers();

    // 6. RUN FLAGS
    done = phaseTwo->numberOfComponents == 0 ? 1 : 0;
    checkEventCountDown = 1;
}

// Without a display nothing can arrive from outside, so a circuit that has
// settled (or is halted) is finished; with one, the loop waits on the X
// connection instead of spinning. Returns 0 when the run must end.
static int waitWhileIdle() {
    Windex& w = *phaseFive->windexPointer;
    if (!w.hasDisplay()) return 0;
    w.waitForInput(-1);
    drainWindowEvents();
    return 1;
}

void PhaseFour::runPasses() {
    PhaseTwo& p2 = *phaseTwo;
    PhaseThree& p3 = *phaseThree;
    PhaseFive& p5 = *phaseFive;
    VcdDump* const dump = vcdDump;
    for (;;) {
        // 1. LEAVE WHEN ASKED
        if (done) break;
        // 2. LEAVE AFTER THE STOP TIME
        if (stopTime != 0 && time > stopTime) break;
        // 3. WHILE HALTED ONLY THE WINDOW IS SERVICED
        if (haltFlag) {
            if (!waitWhileIdle()) break;
            continue;
        }
        // 4. RESTART
        if (reStart) {
            const unsigned long reached = time;
            runInitialize();
            startHandlers();
            reStart = 0;
            if (dump) dump->restart(reached, p3.currentSignals);
        }
        // 5. TIME LINE
        if (displayTimeFlag)
            p5.windexPointer->drawTimeAndQueue(time, skewHeap.getLength(), stallLevel);
        // IDLE: nothing queued, nothing to evaluate, no script line to carry out
        if (p3.numberActivated == 0 && skewHeap.isEmpty() &&
            !(testScript && testScript->pending())) {
            if (!waitWhileIdle()) break;
            continue;
        }

        // 6. EVALUATE EVERY ACTIVATED COMPONENT, IN INCREASING NUMBER, and
        // 8. clear the activation marks as they are taken
        p3.takeActivated([&](int i) {
            if (p2.logicEvaluate[i]) p2.logicEvaluate[i](i);
            if (p2.drawDynamic[i] && p5.visible(i)) p2.drawDynamic[i](i);
        });

        // 7. SUPER PROBES
        if (p5.superProbeSelect) p5.displaySuperProbes();

        // SCRIPT: the lines due before the next event; a press is taken in a
        // pass of its own, as its effects may come before the next line
        if (testScript &&
            testScript->carryOutDue(skewHeap.isEmpty(),
                                    skewHeap.isEmpty() ? 0 : skewHeap.root->time, time))
            continue;

        // 9. APPLY EVERY EVENT DUE AT THE NEXT TIME
        if (!skewHeap.isEmpty()) {
            time = skewHeap.root->time;
            do {
                const Event& e = *skewHeap.root;
                const int s = e.signalSerialNumber;
                if (e.sigValue != p3.currentSignals[s]) {
                    p3.currentSignals[s] = e.sigValue;
                    eventsApplied++;
                    if (dump) dump->change(time, s, e.sigValue);
                    p3.activateList(p3.activationList[s], p3.lengthOfActivationList[s]);
                }
                skewHeap.removeMin();
            } while (!skewHeap.isEmpty() && skewHeap.root->time == time);
        }

        // 10. POLL THE WINDOW EVERY SECOND PASS
        if (checkEventCountDown > 0) {
            checkEventCountDown--;
        } else {
            checkEventCountDown = 1;
            drainWindowEvents();
        }

        // 11. STALL: 2^stallLevel waits of 1 ms; keys act during the wait
        if (stallLevel != 0) {
            for (int stalls = 0; stalls < (1 << stallLevel); stalls++) {
                msWait();
                while (anyWindowEvents())
                    if (displayTimeFlag)
                        p5.windexPointer->drawTimeAndQueue(time, skewHeap.getLength(),
                                                           stallLevel);
                if (done || reStart) break;
            }
        }
    }
}
