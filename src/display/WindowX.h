// WindowX -- the Xlib objects behind an open Windex. Only the window units
// include this header (and with it Xlib).
#ifndef TESSAREL_DISPLAY_WINDOW_X_H
#define TESSAREL_DISPLAY_WINDOW_X_H

#include <X11/Xlib.h>
#include <X11/Xutil.h>

struct WindexX {
    Window window;         // the top-level window
    GC gc;                 // main context; exclusive-or for the sub-window outline
    XSizeHints hint;       // size hints from the geometry
    XEvent event;          // the event most recently taken
    Cursor cursor;         // the cursor now defined for the window
    Cursor cursors[10];    // one per glyph of Windex::cursor_shape, made on first use
    XRectangle clips[16];  // exposed rectangles of one clipped redraw
    Atom wmDeleteWindow;   // the window manager's close request
    bool windowGone;       // another client destroyed the window
};

// The window is gone (its DestroyNotify, or a request on it that failed):
// reported once, and the run ends with the display lost.
void reportWindowDestroyed();

// Fill contexts, one per level, and the bold line context.
extern GC gc_ONE, gc_ZERO, gc_UNINITIALIZED, gc_XXX, gc_HIZ, gc_BOLD;
extern Colormap colormap1;
extern XColor color_ONE, color_ZERO, color_UNINITIALIZED, color_XXX, color_HIZ;
extern unsigned long foreground1;

// The events the window asks for.
const long windowEventMask = KeyPressMask | ButtonPressMask | ButtonReleaseMask |
                             Button1MotionMask | ExposureMask | StructureNotifyMask;

#endif
