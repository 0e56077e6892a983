// DisplayPhase -- the display phase: its switches and the drawing passes.

#include "display/DisplayPhase.h"

#include <cassert>
#include <vector>

#include "config/Configuration.h"
#include "config/Version.h"
#include "display/IconDrawing.h"
#include "elaboration/CircuitArrays.h"
#include "kernel/RunFlags.h"
#include "kernel/Scheduler.h"

namespace tessarel {

// The passes that the window runs on its own: after an exposure (through
// the exposed rectangles; the lines only in the windowing mode of F9) and
// for a repaint.
static void drawExposed() {
    PhaseFive& p5 = *phaseFive;
    p5.drawSchematic();
    if (p5.newWindowingMode && p5.interconnectFlag) p5.connect();
    p5.drawPanes();
}

static void drawWhole() { phaseFive->redraw(1); }

PhaseFive::PhaseFive(void (*endRunOnLostConnection)())
    : windexPointer(nullptr), superProbeCollect(1), superProbeSelect(0), newWindowingMode(1),
      currentGraphicDisplayLevel(1), interconnectFlag(1), labelGateFlag(1),
      drawComponentLeadsFlag(1), labelLinesFlag(0), tilesReady(0) {
    windexPointer = new Windex(windowLabel, endRunOnLostConnection);
    windexPointer->drawExposed = drawExposed;
    windexPointer->drawWhole = drawWhole;
}

PhaseFive::~PhaseFive() {
    delete windexPointer;
    windexPointer = nullptr;
}

// Macro boxes and tri-state buffers (overloadable outputs) show only at
// their own level; everything else from its own level on.
int PhaseFive::visible(int c) const {
    const int level = phaseTwo->graphicLevel[c];
    return phaseTwo->outputOverloadable[c] ? currentGraphicDisplayLevel == level
                                           : currentGraphicDisplayLevel >= level;
}

// Icons draw nothing without a display; the tab lists then stay empty.
void PhaseFive::drawSchematic() {
    if (!tilesReady || !windexPointer->hasDisplay()) return;
    for (int c = 0; c < phaseTwo->numberOfComponents; c++)
        if (phaseTwo->iconArrays[c] && visible(c)) iconDraw(c, phaseTwo->iconArrays[c]);
}

// Each output tab, in list order, is joined to the input tabs of its signal,
// in list order: the lines and their order of a scan of every pair of tabs,
// at the cost of the tabs and the lines. A counting sort by signal, which
// keeps the list order within a signal, finds a signal's input tabs.
void PhaseFive::connect() {
    if (outTab.start && inTab.start) {
        const int signals = phaseTwo->numberOfSignals;
        // 1. first[s] .. first[s + 1] - 1: the places of signal s's input tabs
        std::vector<int> first(static_cast<size_t>(signals) + 1, 0);
        for (const Tab* q = inTab.start; q; q = q->link) {
            assert(q->signalIndex >= 0 && q->signalIndex < signals && "a tab's signal exists");
            first[static_cast<size_t>(q->signalIndex) + 1]++;
        }
        for (int s = 0; s < signals; s++) first[s + 1] += first[s];
        // 2. THE INPUT TABS BY SIGNAL, each signal's in list order
        std::vector<const Tab*> bySignal(static_cast<size_t>(first[signals]));
        std::vector<int> place(first.begin(), first.end() - 1);
        for (const Tab* q = inTab.start; q; q = q->link) bySignal[place[q->signalIndex]++] = q;
        // 3. THE LINES
        for (const Tab* p = outTab.start; p; p = p->link) {
            assert(p->signalIndex >= 0 && p->signalIndex < signals && "a tab's signal exists");
            for (int i = first[p->signalIndex]; i < first[p->signalIndex + 1]; i++) {
                const Tab* q = bySignal[i];
                if (!config.connectMuxOnlyFlag || phaseTwo->kind[q->cmp] == ComponentKind::Mux)
                    windexPointer->drawLine(p->xc, p->yc, q->xc, q->yc);
            }
        }
    }
    outTab.clear();
    inTab.clear();
}

void PhaseFive::drawComponent(int c) {
    Surface* const s = windexPointer->surface;
    if (s) s->beginItem(c);
    phaseTwo->drawDynamic[c](c);
    if (s) s->endItem();
}

// Probes report here even without a display.
void PhaseFive::drawPanes() {
    if (!tilesReady) return;
    for (int c = 0; c < phaseTwo->numberOfComponents; c++)
        if (phaseTwo->drawDynamic[c] && visible(c)) phaseTwo->drawDynamic[c](c);
}

// The super probes are the tabs this drawing draws: after a zoom or a
// change of detail they sit where the tabs now are, and a box opened by
// Control-z shows none of its outside tabs' colours.
void PhaseFive::redraw(int withLines) {
    if (!tilesReady) return;
    Windex& w = *windexPointer;
    w.clear();
    if (w.hasDisplay()) {
        superProbeList.clear();
        superProbeCollect = 1;
    }
    drawSchematic();
    superProbeCollect = 0;
    if (withLines && interconnectFlag) connect();
    drawPanes();
    if (superProbeSelect) displaySuperProbes();
    if (config.displayTimeFlag && phaseFour)
        w.drawTimeAndQueue(phaseFour->time, phaseFour->queuedEvents(), stallLevel);
    w.drawSubWindow();
}

void PhaseFive::drawFirst() {
    drawSchematic();
    superProbeCollect = 0;
    if (interconnectFlag) connect();
    drawPanes();
    if (superProbeSelect) displaySuperProbes();
}

}  // namespace tessarel
