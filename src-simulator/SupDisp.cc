// SupDisp -- super probes: each tab of the first drawing filled with the
// colour of its signal's present level.

#include "Pane.h"
#include "Ph3.h"
#include "Ph5.h"

void PhaseFive::displaySuperProbes() {
    if (!windexPointer->hasDisplay()) return;
    for (SuperProbe* p = superProbeList.start; p; p = p->link)
        drawPane(p->x, p->y, p->w, p->h, phaseThree->currentSignals[p->signalIndex], true, 0.66f);
}
