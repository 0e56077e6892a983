// KeyOperations -- the function-key and cursor-key operations.

#include "input/KeyOperations.h"

#include <iostream>

#include "config/Configuration.h"
#include "display/DisplayPhase.h"
#include "elaboration/CircuitArrays.h"
#include "kernel/Scheduler.h"

namespace tessarel {

// Clamps the upper bound before the lower one, so a maxGraphicDisplayLevel below 1 still yields
// level 1. For example, at level 3 with a maximum of 3, more detail asks for 4 and stays at 3. The
// repaint makes the new level show at once.
static void setLevel(int level) {
    PhaseFive& p5 = *phaseFive;
    if (level > phaseTwo->maxGraphicDisplayLevel) level = phaseTwo->maxGraphicDisplayLevel;
    if (level < 1) level = 1;
    p5.currentGraphicDisplayLevel = level;
    p5.windexPointer->repaint();
}

// Toggles one display switch and repaints, so that what it changes shows at
// once, not when the circuit next changes.
static void toggleAndRepaint(int& flag) {
    flag ^= 1;
    phaseFive->windexPointer->repaint();
}

// Each control key shares a case with its named key, so both act alike. Restart and exit only set
// run flags, which the run loop reads between passes, and they do not repaint.
void FunctionKeyOperate(int keyChar) {
    PhaseFive& p5 = *phaseFive;
    switch (keyChar) {
    case restartKey: reStart = 1; break;
    case linesKey: toggleAndRepaint(p5.interconnectFlag); break;
    case labelsKey: toggleAndRepaint(p5.labelGateFlag); break;
    case leadsKey: toggleAndRepaint(p5.drawComponentLeadsFlag); break;
    case leadNamesKey: toggleAndRepaint(p5.labelLinesFlag); break;
    case timeLineKey: toggleAndRepaint(config.displayTimeFlag); break;
    case muxOnlyKey: toggleAndRepaint(config.connectMuxOnlyFlag); break;
    case superProbesKey: toggleAndRepaint(p5.superProbeSelect); break;
    case windowingModeKey: toggleAndRepaint(p5.newWindowingMode); break;
    case exitKey: done = 1; break;
    case moreDetailKey:
    case controlMKey: setLevel(p5.currentGraphicDisplayLevel + 1); break;
    case mostDetailKey:
    case controlZKey: setLevel(phaseTwo->maxGraphicDisplayLevel); break;
    case leastDetailKey:
    case controlAKey: setLevel(1); break;
    case controlNKey:
    case lessDetailKey: setLevel(p5.currentGraphicDisplayLevel - 1); break;
    case controlLKey: p5.windexPointer->repaint(); break;
    default: std::cerr << "Unused Function key F" << keyChar << std::endl;
    }
}

// stallLevel stays within 0 to maxStallLevel. A press at either end changes nothing. Each pass
// waits 2^stallLevel ms, so level 3 waits 8 ms.
void CursorKeyOperate(int keyChar) {
    switch (keyChar) {
    case leftKey:  // slower
        if (stallLevel < maxStallLevel) stallLevel++;
        break;
    case upKey: stallLevel = 0; break;  // full speed
    case rightKey:                      // faster
        if (stallLevel > 0) stallLevel--;
        break;
    // Pressing it twice restores the former state.
    case downKey: haltFlag ^= 1; break;  // halt or resume
    default: std::cerr << "Unused Cursor key = " << keyChar << std::endl;
    }
}

}  // namespace tessarel
