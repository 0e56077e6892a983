// IconDraw -- draws one component in its tile: icon, label, leads and tabs,
// and records the tabs for the interconnect lines and the super probes.
#ifndef TESSAREL_ICONDRAW_H
#define TESSAREL_ICONDRAW_H

void iconDraw(int cind, const int* icon);

#endif
