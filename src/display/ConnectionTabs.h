// ConnectionTabs -- connection tabs recorded while icons are drawn; the interconnect
// lines join output tabs to input tabs of the same signal.
#ifndef TESSAREL_DISPLAY_CONNECTION_TABS_H
#define TESSAREL_DISPLAY_CONNECTION_TABS_H

namespace tessarel {

class Tab {
public:
    Tab* link;        // next tab in its TabList; null at the end
    int cmp;          // component number
    int signalIndex;  // signal serial number
    int xc, yc;       // where lines attach, in schematic space
};

// Most recently added first. Owns its nodes.
class TabList {
public:
    Tab* start;  // null when empty
    TabList() : start(nullptr) {}
    ~TabList() { clear(); }
    void addTab(int cmp, int signalIndex, int xc, int yc);
    void clear();

private:
    TabList(const TabList&) = delete;
    TabList& operator=(const TabList&) = delete;
};

}  // namespace tessarel

#endif
