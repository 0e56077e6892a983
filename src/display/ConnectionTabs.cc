// ConnectionTabs -- the lists of connection tabs.

#include "display/ConnectionTabs.h"

namespace tessarel {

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

}  // namespace tessarel
