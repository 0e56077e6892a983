// ScrnTile -- a component's rectangle in schematic space.
// One per component in the array phase; filled by the layout.
#ifndef TESSAREL_SCRNTILE_H
#define TESSAREL_SCRNTILE_H

class ScreenTile {
public:
    int x, y, w, h;      // left, top, width, height; set by componentTiling
    int numberOfPanes;   // not used; 0
    ScreenTile* panes;   // not used; null
    ScreenTile() : x(0), y(0), w(0), h(0), numberOfPanes(0), panes(nullptr) {}
};

#endif
