// Tab -- the lists of connection tabs.

#include "Tab.h"

void TabList::addTab(int cmp, int signalIndex, int xc, int yc) {
    start = new Tab{start, cmp, signalIndex, xc, yc};
}

void TabList::clear() {
    while (start) {
        Tab* next = start->link;
        delete start;
        start = next;
    }
}
