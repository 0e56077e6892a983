// Panes -- a level shown in a small rectangle of a tile or tab: coloured
// (probes, super probes) or as a line pattern (switches and clocks).
#ifndef TESSAREL_DISPLAY_PANES_H
#define TESSAREL_DISPLAY_PANES_H

#include "Signal.h"

namespace tessarel {

// The pane rectangle: sf of the rectangle's width and height, centred.
void shrink(float sf, int x, int y, int w, int h, int& xs, int& ys, int& ws, int& hs);
// One level; a value outside the five levels draws nothing.
void drawPane(int x, int y, int w, int h, SignalValue sv, bool is_probe, float shrinkFactor);
// Eight levels sv[0..7] as bars from top to bottom / from left to right.
void drawPane_byte(int x, int y, int w, int h, SignalValue* sv, bool is_probe, float shrinkFactor);
void drawPane_byte_h(int x, int y, int w, int h, SignalValue* sv, bool is_probe,
                     float shrinkFactor);
// A digit of seven segments and a point, seg[0] a ... seg[6] g, seg[7] the
// point, each filled with its level's colour and outlined, in a pane of
// 0.4 of the rectangle; a value outside the five levels leaves its segment
// cleared.
void drawSegments(int x, int y, int w, int h, const SignalValue seg[8]);

}  // namespace tessarel

#endif
