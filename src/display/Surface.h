// Surface -- what the schematic, its panes and icons, and the timing diagram
// draw on: a rectangle of pixels. The window (XSurface) and the SVG picture
// (SvgSurface) implement it; drawing code never asks which one it has.
// Windex turns schematic coordinates into pixels and forwards to its current
// surface; the timing diagram draws on one in pixels directly.
//
// PIXEL RULES. Pixel (x, y) is the square from (x, y) to (x + 1, y + 1); x
// grows rightwards, y downwards, from the top left corner. Every surface
// lights whole pixels, without anti-aliasing, exactly these:
//   line(xs, ys, xe, ye)    one pixel wide, both end pixels lit (a line to
//                           itself is its one pixel);
//   boldLine                two pixels wide about the line between the
//                           points (a horizontal one lights rows y - 1 and y,
//                           a vertical one columns x - 1 and x), its ends
//                           cut square at the points;
//   rectangle(x, y, w, h)   the outline through the corner pixels (x, y) and
//                           (x + w, y + h): w + 1 pixels across, h + 1 down;
//   fill(x, y, w, h)        the w x h pixels from (x, y); nothing when w or h
//                           is 0 or less;
//   clearArea(x, y, w, h)   the background over the same pixels as a fill,
//                           except that a width or height of 0 reaches the
//                           surface's right or bottom edge;
//   arc, pie                the ellipse inscribed in the box (x, y, w, h),
//                           from angle1 through angle2 more, in 64ths of a
//                           degree counterclockwise from three o'clock; the
//                           outline is one pixel wide through pixel centres
//                           as a line is, the pie is the slice filled;
//   text(x, y, s)           the baseline starts at (x, y); each byte is one
//                           character of ISO 8859-1 in the fixed font below,
//                           in the foreground over its background box: the
//                           pixels from (x, y - fontAscent) of strlen(s) *
//                           fontAdvance across and fontAscent + fontDescent
//                           down, painted in the background first;
//   subWindowOutline        rectangle()'s pixels, counted from the top left
//                           corner clockwise, each corner once: pixel number
//                           n is lit when n mod 8 is below 4 (dashes of 4 on,
//                           4 off), in the sub-window colour. The window
//                           draws it by exclusive-or, so that drawing it
//                           twice in one place removes it (moving the
//                           sub-window does that); a picture draws it once.
// Anything may lie partly or wholly outside the surface: what is outside is
// not drawn.
#ifndef TESSAREL_DISPLAY_SURFACE_H
#define TESSAREL_DISPLAY_SURFACE_H

#include "Signal.h"

namespace tessarel {

// The window's fixed font: every character advances this many pixels, and a
// text paints its background this far above and below the baseline.
const int fontAdvance = 6;
const int fontAscent = 11;
const int fontDescent = 2;

// What a fill paints with: one of the five levels' colours (the value is the
// level's SignalValue), or one of the surface's own colours.
enum Paint {
    paintZERO = ZERO,
    paintUNINITIALIZED = UNINITIALIZED,
    paintXXX = XXX,
    paintHIZ = HIZ,
    paintONE = ONE,
    paintForeground,  // lines, outlines and text (-C; black)
    paintBackground,  // what clearing paints (-c; white)
    paintCursor,      // the sub-window's colour (-S; red): the timing cursor
};

// The paint of a level's colour.
inline Paint levelPaint(SignalValue level) { return static_cast<Paint>(level); }

// The level colours, "#RRGGBB", indexed by SignalValue: the colour a probe's
// pane shows for the level, on every surface.
extern const char* const levelColours[5];

// One rectangle of a clip, in pixels.
struct PixelRect {
    int x, y, w, h;
};

class Surface {
public:
    virtual ~Surface();

    // CLEARING to the background
    virtual void clear() = 0;  // the whole surface
    virtual void clearArea(int x, int y, int w, int h) = 0;

    // LINES AND OUTLINES, in the foreground
    virtual void line(int xs, int ys, int xe, int ye) = 0;
    virtual void boldLine(int xs, int ys, int xe, int ye) = 0;
    virtual void rectangle(int x, int y, int w, int h) = 0;
    virtual void arc(int x, int y, int w, int h, int angle1, int angle2) = 0;

    // FILLS
    virtual void fill(int x, int y, int w, int h, Paint paint) = 0;
    virtual void pie(int x, int y, int w, int h, int angle1, int angle2, Paint paint) = 0;

    // TEXT, in the foreground over its background box
    virtual void text(int x, int y, const char* s) = 0;

    // THE SUB-WINDOW's dashed outline
    virtual void subWindowOutline(int x, int y, int w, int h) = 0;

    // CLIPPING: until clearClip(), drawing may be limited to the n rectangles
    // (n at most 16). A pass drawn under a clip lights the same pixels
    // inside the rectangles as without one; outside them a surface may keep
    // what was there (the window does, except where it clears) or draw the
    // pass there too (a picture, always drawn whole, ignores the clip).
    virtual void setClip(const PixelRect* rects, int n) = 0;
    virtual void clearClip() = 0;

    // GROUPS: marks around what belongs to one thing (a timing lane), with an
    // id of letters, digits and '-' and a title; a picture keeps them, other
    // surfaces need not.
    virtual void beginGroup(const char* id, const char* title);
    virtual void endGroup();

    // ITEMS: marks around the whole present look of one thing that the run
    // redraws as it changes (a component's panes: its number; the super
    // probes, the time line: the keys below). What an item draws covers
    // every pixel its last drawing lit, so a surface that passes drawing on
    // (the web view) may pass on only an item's latest. Others ignore them.
    virtual void beginItem(int item);
    virtual void endItem();
};

const int timeLineItem = -1;
const int superProbesItem = -2;

}  // namespace tessarel

#endif
