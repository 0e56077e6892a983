// SuperProbes -- super probes: every connection tab of the first drawing,
// shown filled with its signal's colour when super probes are on.
#ifndef TESSAREL_DISPLAY_SUPER_PROBES_H
#define TESSAREL_DISPLAY_SUPER_PROBES_H

namespace tessarel {

class SuperProbe {
public:
    SuperProbe* link;  // next in SuperProbeList; null at the end
    int signalIndex;   // signal serial number
    int x, y, w, h;    // the tab's rectangle in schematic space
};

// Most recently added first. Owns its nodes.
class SuperProbeList {
public:
    SuperProbe* start;  // null when empty
    SuperProbeList() : start(nullptr) {}
    ~SuperProbeList() { clear(); }
    void addSuperProbe(int signalIndex, int x, int y, int w, int h);
    void clear();

private:
    SuperProbeList(const SuperProbeList&) = delete;
    SuperProbeList& operator=(const SuperProbeList&) = delete;
};

}  // namespace tessarel

#endif
