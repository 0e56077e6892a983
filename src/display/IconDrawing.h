// IconDrawing -- draws one component in its tile: icon, label, leads and tabs,
// and records the tabs for the interconnect lines and the super probes.
#ifndef TESSAREL_DISPLAY_ICON_DRAWING_H
#define TESSAREL_DISPLAY_ICON_DRAWING_H

namespace tessarel {

void iconDraw(int cind, const int* icon);

}  // namespace tessarel

#endif
