// XSurface -- the drawing requests as X requests. The server's own rules for
// lines, outlines, fills, arcs and image strings are the pixel rules of
// Surface.h; the picture (SvgSurface) is written to match them.

#include "display/XSurface.h"

#include <cstring>

namespace tessarel {

XSurface::XSurface(Display* d, Drawable drawable, bool isWindow, const XPalette& colours, int w,
                   int h)
    : display(d), target(drawable), window(isWindow), width(w), height(h), palette(colours) {
    auto context = [&](unsigned long foreground) {
        GC c = XCreateGC(d, drawable, 0, nullptr);
        XSetBackground(d, c, palette.background);
        XSetForeground(d, c, foreground);
        XSetFunction(d, c, GXcopy);
        return c;
    };
    gc = context(palette.foreground);
    bold = context(palette.foreground);
    XSetLineAttributes(d, bold, 2, LineSolid, CapButt, JoinBevel);
    for (int level = 0; level < 5; level++) levels[level] = context(palette.levels[level]);
    backgroundGc = context(palette.background);
    cursorGc = context(palette.subWindow);
}

XSurface::~XSurface() {
    if (!display) return;
    XFreeGC(display, gc);
    XFreeGC(display, bold);
    for (GC c : levels) XFreeGC(display, c);
    XFreeGC(display, backgroundGc);
    XFreeGC(display, cursorGc);
}

void XSurface::retarget(Drawable drawable, int w, int h) {
    target = drawable;
    width = w;
    height = h;
}

GC XSurface::contextOf(Paint paint) const {
    switch (paint) {
    case paintForeground: return gc;
    case paintBackground: return backgroundGc;
    case paintCursor: return cursorGc;
    default: return levels[paint];
    }
}

// =============================================================================
// Clearing: a window is cleared by the server to its background (exposing
// nothing); a pixmap has no background of its own and is filled.

void XSurface::clear() {
    if (!display) return;
    if (window)
        XClearArea(display, target, 0, 0, 0, 0, False);
    else
        fill(0, 0, width, height, paintBackground);
}

void XSurface::clearArea(int x, int y, int w, int h) {
    if (!display) return;
    if (window) {
        XClearArea(display, target, x, y, static_cast<unsigned>(w), static_cast<unsigned>(h),
                   False);
        return;
    }
    fill(x, y, w == 0 ? width - x : w, h == 0 ? height - y : h, paintBackground);
}

// =============================================================================
// Lines, outlines and fills

void XSurface::line(int xs, int ys, int xe, int ye) {
    if (display) XDrawLine(display, target, gc, xs, ys, xe, ye);
}

void XSurface::boldLine(int xs, int ys, int xe, int ye) {
    if (display) XDrawLine(display, target, bold, xs, ys, xe, ye);
}

void XSurface::rectangle(int x, int y, int w, int h) {
    if (display)
        XDrawRectangle(display, target, gc, x, y, static_cast<unsigned>(w),
                       static_cast<unsigned>(h));
}

void XSurface::arc(int x, int y, int w, int h, int angle1, int angle2) {
    if (display)
        XDrawArc(display, target, gc, x, y, static_cast<unsigned>(w), static_cast<unsigned>(h),
                 angle1, angle2);
}

void XSurface::fill(int x, int y, int w, int h, Paint paint) {
    if (!display || w <= 0 || h <= 0) return;
    XFillRectangle(display, target, contextOf(paint), x, y, static_cast<unsigned>(w),
                   static_cast<unsigned>(h));
}

void XSurface::pie(int x, int y, int w, int h, int angle1, int angle2, Paint paint) {
    if (display)
        XFillArc(display, target, contextOf(paint), x, y, static_cast<unsigned>(w),
                 static_cast<unsigned>(h), angle1, angle2);
}

void XSurface::text(int x, int y, const char* s) {
    if (display) XDrawImageString(display, target, gc, x, y, s, static_cast<int>(std::strlen(s)));
}

// Exclusive-or of the sub-window colour with the background: over the
// background it shows the sub-window colour, and a second drawing restores
// what was there.
void XSurface::subWindowOutline(int x, int y, int w, int h) {
    if (!display) return;
    XSetLineAttributes(display, gc, 0, LineOnOffDash, CapRound, JoinRound);
    XSetFunction(display, gc, GXxor);
    XSetForeground(display, gc, palette.subWindow ^ palette.background);
    XDrawRectangle(display, target, gc, x, y, static_cast<unsigned>(w), static_cast<unsigned>(h));
    XSetLineAttributes(display, gc, 0, LineSolid, CapRound, JoinRound);
    XSetFunction(display, gc, GXcopy);
    XSetForeground(display, gc, palette.foreground);
}

// =============================================================================
// Clipping: every context but the one that clears a pixmap. The server's own
// clearing of a window is never clipped.

void XSurface::setClip(const PixelRect* rects, int n) {
    if (!display) return;
    XRectangle clips[16];
    if (n > 16) n = 16;
    for (int i = 0; i < n; i++) {
        clips[i].x = static_cast<short>(rects[i].x);
        clips[i].y = static_cast<short>(rects[i].y);
        clips[i].width = static_cast<unsigned short>(rects[i].w);
        clips[i].height = static_cast<unsigned short>(rects[i].h);
    }
    XSetClipRectangles(display, gc, 0, 0, clips, n, Unsorted);
    XSetClipRectangles(display, bold, 0, 0, clips, n, Unsorted);
    for (GC c : levels) XSetClipRectangles(display, c, 0, 0, clips, n, Unsorted);
    XSetClipRectangles(display, cursorGc, 0, 0, clips, n, Unsorted);
}

void XSurface::clearClip() {
    if (!display) return;
    XSetClipMask(display, gc, None);
    XSetClipMask(display, bold, None);
    for (GC c : levels) XSetClipMask(display, c, None);
    XSetClipMask(display, cursorGc, None);
}

}  // namespace tessarel
