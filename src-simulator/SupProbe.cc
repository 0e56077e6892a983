// SupProbe -- the list of super probes.

#include "SupProbe.h"

// Each probe is pushed at the head, so the list runs from the newest probe to the oldest.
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
