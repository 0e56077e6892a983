// FandCOp -- the function-key and cursor-key operations.

#include "FandCOp.h"

#include <iostream>

#include "Ph2.h"
#include "Ph4.h"
#include "Ph5.h"
#include "cmdLine.h"

static void setLevel(int level) {
    PhaseFive& p5 = *phaseFive;
    if (level > phaseTwo->maxGraphicDisplayLevel) level = phaseTwo->maxGraphicDisplayLevel;
    if (level < 1) level = 1;
    p5.currentGraphicDisplayLevel = level;
    p5.windexPointer->repaint();
}

// Toggles one display switch and repaints.
static void toggleAndRepaint(int& flag) {
    flag ^= 1;
    phaseFive->windexPointer->repaint();
}

void FunctionKeyOperate(int keyChar) {
    PhaseFive& p5 = *phaseFive;
    switch (keyChar) {
    case 1: reStart = 1; break;                                  // F1: restart at time 0
    case 2: toggleAndRepaint(p5.interconnectFlag); break;        // F2: lines
    case 3: toggleAndRepaint(p5.labelGateFlag); break;           // F3: labels
    case 4: toggleAndRepaint(p5.drawComponentLeadsFlag); break;  // F4: leads and tabs
    case 5: toggleAndRepaint(p5.labelLinesFlag); break;          // F5: signal names
    case 6: displayTimeFlag ^= 1; break;                         // F6: time line
    case 7: connectMuxOnlyFlag ^= 1; break;                      // F7: lines to muxes only
    case 8: toggleAndRepaint(p5.superProbeSelect); break;        // F8: super probes
    case 9: toggleAndRepaint(p5.newWindowingMode); break;        // F9: windowing mode
    case 10: done = 1; break;                                    // F10: exit
    case 20:
    case 35: setLevel(p5.currentGraphicDisplayLevel + 1); break;  // more detail
    case 21:
    case 33: setLevel(phaseTwo->maxGraphicDisplayLevel); break;   // most detail
    case 24:
    case 27: setLevel(1); break;                                  // least detail
    case 29:
    case 37: setLevel(p5.currentGraphicDisplayLevel - 1); break;  // less detail
    case 31: p5.windexPointer->repaint(); break;                  // repaint
    default: std::cerr << "Unused Function key F" << keyChar << std::endl;
    }
}

void CursorKeyOperate(int keyChar) {
    switch (keyChar) {
    case 0:  // Left: slower
        if (stallLevel < maxStallLevel) stallLevel++;
        break;
    case 1: stallLevel = 0; break;  // Up: full speed
    case 2:                         // Right: faster
        if (stallLevel > 0) stallLevel--;
        break;
    case 3: haltFlag ^= 1; break;  // Down: halt or resume
    default: std::cerr << "Unused Cursor key = " << keyChar << std::endl;
    }
}
