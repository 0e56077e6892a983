// WindowX -- the Xlib objects behind an open Windex. Only the window units
// include this header (and with it Xlib).
#ifndef TESSAREL_DISPLAY_WINDOW_X_H
#define TESSAREL_DISPLAY_WINDOW_X_H

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include "display/Surface.h"
#include "display/XSurface.h"

namespace tessarel {

struct WindexX {
    Window window;        // the top-level window
    XPalette palette;     // the pixels of the window's colours; the timing window's too
    XSurface* surface;    // the window's drawing surface; owned
    XSizeHints hint;      // size hints from the geometry
    XEvent event;         // the event most recently taken
    Cursor cursor;        // the cursor now defined for the window
    Cursor cursors[10];   // one per glyph of Windex::cursor_shape, made on first use
    PixelRect clips[16];  // exposed rectangles of one clipped redraw
    Atom wmDeleteWindow;  // the window manager's close request
    bool windowGone;      // another client destroyed the window
};

// The window is gone (its DestroyNotify, or a request on it that failed):
// reported once, and the run ends with the display lost.
void reportWindowDestroyed();

// The events the window asks for.
const long windowEventMask = KeyPressMask | ButtonPressMask | ButtonReleaseMask |
                             Button1MotionMask | ExposureMask | StructureNotifyMask;

}  // namespace tessarel

#endif
