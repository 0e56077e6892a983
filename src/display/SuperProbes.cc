// SuperProbes -- the list of super probes.

#include "display/SuperProbes.h"

#include "display/DisplayPhase.h"
#include "display/Panes.h"
#include "elaboration/WireState.h"

namespace tessarel {

void SuperProbeList::addSuperProbe(int signalIndex, int x, int y, int w, int h) {
    start = new SuperProbe{start, signalIndex, x, y, w, h};
}

void SuperProbeList::clear() {
    while (start) {
        SuperProbe* next = start->link;
        delete start;
        start = next;
    }
}

// Each tab of the first drawing filled with the colour of its signal's present level.
void PhaseFive::displaySuperProbes() {
    if (!windexPointer->hasDisplay()) return;
    windexPointer->surface->beginItem(superProbesItem);
    for (SuperProbe* p = superProbeList.start; p; p = p->link)
        drawPane(p->x, p->y, p->w, p->h, phaseThree->currentSignals[p->signalIndex], true, 0.66f);
    windexPointer->surface->endItem();
}

}  // namespace tessarel
