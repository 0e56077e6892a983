// XSurface -- a drawing surface on the X server: the schematic window, or the
// pixmap that the timing window is drawn into. The only drawing code that
// includes Xlib; made by the window units on their open connection.
#ifndef TESSAREL_DISPLAY_X_SURFACE_H
#define TESSAREL_DISPLAY_X_SURFACE_H

#include <X11/Xlib.h>

#include "display/Surface.h"

namespace tessarel {

// The pixel values a window allocated: one palette per connection, shared
// by its surfaces.
struct XPalette {
    unsigned long foreground;  // lines, outlines, text, the solid pane
    unsigned long background;  // the window's background
    unsigned long subWindow;   // the sub-window outline and the timing cursor
    unsigned long levels[5];   // the level colours, by SignalValue
};

class XSurface : public Surface {
public:
    // A surface on `target` of width x height pixels, `window` when it is a
    // window (cleared by the server) rather than a pixmap (cleared by a
    // fill). Makes its own graphics contexts, freed by the destructor.
    XSurface(Display* display, Drawable target, bool window, const XPalette& palette, int width,
             int height);
    ~XSurface() override;
    // Draws from now on on another drawable of the same screen and depth.
    void retarget(Drawable target, int width, int height);
    // The connection is gone: nothing may reach it any more, not even from
    // the destructor.
    void forgetConnection() { display = nullptr; }

    void clear() override;
    void clearArea(int x, int y, int w, int h) override;
    void line(int xs, int ys, int xe, int ye) override;
    void boldLine(int xs, int ys, int xe, int ye) override;
    void rectangle(int x, int y, int w, int h) override;
    void arc(int x, int y, int w, int h, int angle1, int angle2) override;
    void fill(int x, int y, int w, int h, Paint paint) override;
    void pie(int x, int y, int w, int h, int angle1, int angle2, Paint paint) override;
    void text(int x, int y, const char* s) override;
    void subWindowOutline(int x, int y, int w, int h) override;
    void setClip(const PixelRect* rects, int n) override;
    void clearClip() override;

private:
    XSurface(const XSurface&) = delete;
    XSurface& operator=(const XSurface&) = delete;
    GC contextOf(Paint paint) const;

    Display* display;   // null once the connection is gone
    Drawable target;    // where the requests go
    bool window;        // target is a window
    int width, height;  // target's size in pixels
    XPalette palette;
    GC gc;            // foreground on background: lines, outlines, text, foreground fills
    GC bold;          // two pixels wide, butt ends
    GC levels[5];     // each level's colour, by SignalValue
    GC backgroundGc;  // the background: clearing a pixmap
    GC cursorGc;      // the sub-window colour
};

}  // namespace tessarel

#endif
