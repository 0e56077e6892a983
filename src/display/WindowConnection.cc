// WindowConnection -- the window on the X server: opening the connection and
// the window, the palette and the window's surface, the cursors, and losing
// the display. Without a display, only the size that -g gives is taken.

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <iostream>

#include "config/Configuration.h"
#include "display/Geometry.h"
#include "display/TimingWindow.h"
#include "display/Window.h"
#include "display/WindowX.h"
#include "kernel/RunFlags.h"
#include "support/Messages.h"

namespace tessarel {

using std::cerr;
using std::endl;

// =============================================================================
// X errors end the run through the loop's done flag. Losing the display --
// the window destroyed by another client, or the server gone -- is reported
// and ends the run too, which then ends with status 4.

// The Windex whose window is open: its loss is the display's loss.
static Windex* openWindex = nullptr;
// A connection whose server went away, and the window objects made on it.
// Nothing may call Xlib on them again, not even to free them; they are
// kept here, so that they stay reachable.
static Display* deadConnection = nullptr;
static WindexX* deadWindow = nullptr;

static void reportDisplayLost(const char* what) {
    done = 1;
    if (displayLost) return;
    displayLost = 1;
    cerr << what << " -- ending the run." << endl;
}

void reportWindowDestroyed() {
    if (openWindex && openWindex->x) openWindex->x->windowGone = true;
    reportDisplayLost("The window was destroyed by another client");
}

// A request on a window that another client has destroyed fails before its
// DestroyNotify is taken (errors are handled as they are read, events
// only in their turn), so such an error is that loss already.
static int catchError(Display*, XErrorEvent* error) {
    const bool gone = error->error_code == BadWindow || error->error_code == BadDrawable;
    // The timing window is a view of the run, not the run's display: the run
    // goes on without it.
    TimingWindow* const timing = openWindex ? openWindex->timing : nullptr;
    if (gone && timing && timing->owns(error->resourceid)) {
        timing->markDestroyed();
        return 0;
    }
    const bool onOurWindow =
        openWindex && openWindex->x && error->resourceid == openWindex->x->window;
    if (onOurWindow && gone) reportWindowDestroyed();
    done = 1;
    return 0;
}

// The connection is gone. Xlib calls this handler first, then the exit
// handler below, and would end the process itself after both.
static int catchIOError(Display*) { return 0; }

// Returning from here would return into the Xlib call that found the
// connection gone, and from there into drawing that would call Xlib on the
// dead connection again. So the run ends from here: the window forgets the
// connection (no Xlib call reaches it any more, not even from the window's
// destructor), and the driver writes the run's end and ends the process.
static void connectionLost(Display* d, void* data) {
    deadConnection = d;
    Windex* w = static_cast<Windex*>(data);
    if (w->display == d) {
        deadWindow = w->x;
        deadWindow->surface->forgetConnection();
        if (w->surface == deadWindow->surface) w->surface = nullptr;
        w->display = nullptr;
        w->x = nullptr;
    }
    reportDisplayLost("Lost the connection to the X server");
    if (w->endRunOnLostConnection) w->endRunOnLostConnection();
    std::exit(4);
}

// =============================================================================
// Opening

// A colour channel of 0-255 as an X intensity: shifted, so 255 gives 65280.
static unsigned short channel(int value) { return static_cast<unsigned short>(value << 8); }

// Allocates (r, g, b) or ends the process with status -1 naming what failed.
static unsigned long allocateOrExit(Display* d, Colormap cmap, int r, int g, int b,
                                    const char* what) {
    XColor color;
    color.red = channel(r);
    color.green = channel(g);
    color.blue = channel(b);
    color.flags = DoRed | DoGreen | DoBlue;
    if (!XAllocColor(d, cmap, &color)) {
        cerr << "Can't Alloc " << what << " Pixel\n" << endl;
        std::exit(-1);
    }
    return color.pixel;
}

Windex::Windex(const char* labelString, void (*onLostConnection)())
    : display(nullptr), x(nullptr), screen(0), xPixels(defaultWindowWidth),
      yPixels(defaultWindowHeight), viewXs(0), viewYs(0), viewXe(schematicMax),
      viewYe(schematicMax), subWinXs(0), subWinYs(0), subWinXe(0), subWinYe(0), numClips(0),
      pointerX(0), pointerY(0), surface(nullptr), timing(nullptr), drawExposed(nullptr),
      drawWhole(nullptr), eventSource(nullptr), endRunOnLostConnection(onLostConnection) {
    // 1. TITLE
    char title[100];
    std::snprintf(title, sizeof title, "%s%s", labelString, config.WindowLabelString);

    // 2. ERROR HANDLERS, whether or not a display is used
    XSetErrorHandler(catchError);
    XSetIOErrorHandler(catchIOError);

    // Without a display the view still works, on the size -g gives.
    char geometry[sizeof config.XW_geometry];
    windowGeometry(config.XW_geometry, geometry, sizeof geometry, &xPixels, &yPixels);
    setSubWin();

    // 3-4. THE DISPLAY
    if (!config.useXDisplay) return;
    Display* d = XOpenDisplay("");
    if (!d) {
        cerr << "Unable to open X Window" << endl;
        cerr << displayHint << endl;
        return;
    }
    display = d;
    // A server that went away makes the next write to its socket raise
    // SIGPIPE, which would end the process before Xlib finds the connection
    // gone; ignored, the write fails and the lost connection is handled.
    std::signal(SIGPIPE, SIG_IGN);
    XSetIOErrorExitHandler(d, connectionLost, this);
    openWindex = this;
    x = new WindexX();
    x->surface = nullptr;
    for (Cursor& c : x->cursors) c = None;
    XPalette& palette = x->palette;

    // 5-8. COLOURS
    screen = DefaultScreen(d);
    Colormap cmap = DefaultColormap(d, screen);
    palette.background =
        (config.red_bg || config.green_bg || config.blue_bg)
            ? allocateOrExit(d, cmap, config.red_bg, config.green_bg, config.blue_bg, "background")
            : WhitePixel(d, screen);
    palette.foreground =
        (config.red_fg || config.green_fg || config.blue_fg)
            ? allocateOrExit(d, cmap, config.red_fg, config.green_fg, config.blue_fg, "foreground")
            : BlackPixel(d, screen);
    XColor red;
    red.red = 65535;
    red.green = red.blue = 0;
    red.flags = DoRed | DoGreen | DoBlue;
    unsigned long subwinPixel;
    if (config.red_sw || config.green_sw || config.blue_sw) {
        subwinPixel =
            allocateOrExit(d, cmap, config.red_sw, config.green_sw, config.blue_sw, "subwindow");
    } else {
        if (!XAllocColor(d, cmap, &red)) {
            cerr << "Can't Alloc subwindow Pixel\n" << endl;
            std::exit(-1);
        }
        subwinPixel = red.pixel;
    }
    palette.subWindow = subwinPixel;

    // 9. GEOMETRY: the user's string where it says something, else the default
    char defaultGeometry[] = "1025x825+100+25";  // defaultWindowWidth x defaultWindowHeight
    XSizeHints& hint = x->hint;
    std::memset(&hint, 0, sizeof hint);
    int mask = XGeometry(d, screen, geometry, defaultGeometry, 5, 1, 1, 0, 0, &hint.x, &hint.y,
                         &hint.width, &hint.height);
    hint.flags = mask ? mask : PPosition | PSize;

    // 10-12. THE WINDOW, ITS CURSOR AND ITS NAMES
    x->window = XCreateSimpleWindow(d, RootWindow(d, screen), hint.x, hint.y, hint.width,
                                    hint.height, 5, palette.foreground, palette.background);
    setCursor(0);
    XSetStandardProperties(d, x->window, title, labelString, None, nullptr, 0, &hint);
    x->wmDeleteWindow = XInternAtom(d, "WM_DELETE_WINDOW", False);
    XSetWMProtocols(d, x->window, &x->wmDeleteWindow, 1);

    // 13-15. THE LEVEL COLOURS; one that cannot be had is reported and drawn
    //        in the foreground colour. Asked for in this order, which
    //        decides which of them a nearly full colour map still takes.
    for (SignalValue level : {ONE, ZERO, UNINITIALIZED, XXX, HIZ}) {
        XColor color;
        if (XParseColor(d, cmap, levelColours[level], &color) && XAllocColor(d, cmap, &color)) {
            palette.levels[level] = color.pixel;
        } else {
            cerr << "Can't Alloc bar colour " << levelColours[level]
                 << " -- drawn in the foreground colour" << endl;
            palette.levels[level] = palette.foreground;
        }
    }

    // 16. THE WINDOW'S SURFACE, on which the primitives draw
    numClips = 0;
    x->surface = new XSurface(d, x->window, true, palette, hint.width, hint.height);
    surface = x->surface;

    // 17. EVENTS, AND ON THE SCREEN
    XSelectInput(d, x->window, windowEventMask);
    XMapRaised(d, x->window);

    // 18. THE WHOLE SCHEMATIC, SUB-WINDOW IN THE MIDDLE
    resetView();
    setSubWin();

    // 19. THE FIRST EXPOSURE, TAKEN IF IT HAS COME: once the server has
    //     handled the map, a window that shows on the screen has had its
    //     exposure, and the first drawing goes straight to the screen. One
    //     off the screen, or one that a window manager has yet to map, has
    //     none, and may never have one: nothing waits for it. Drawing into a
    //     window that does not show is lost, and the exposure that comes
    //     when it shows draws everything again.
    XSync(d, False);
    XCheckWindowEvent(d, x->window, ExposureMask, &x->event);

    // 20. SIZE
    XWindowAttributes attributes;
    XGetWindowAttributes(d, x->window, &attributes);
    xPixels = attributes.width;
    yPixels = attributes.height;
}

// A window destroyed by another client is not destroyed again; after a lost
// connection (display cleared) nothing is sent at all.
Windex::~Windex() {
    if (openWindex == this) openWindex = nullptr;
    if (surface == (x ? x->surface : nullptr)) surface = nullptr;
    if (x) delete x->surface;  // freeing its contexts while the connection lasts
    if (display) {
        for (Cursor c : x->cursors)
            if (c != None) XFreeCursor(display, c);
        if (!x->windowGone) XDestroyWindow(display, x->window);
        XCloseDisplay(display);
    }
    delete x;
}

// Cursors are made once per glyph and reused.
void Windex::setCursor(int which) {
    if (!display) return;
    Cursor& c = x->cursors[which];
    if (c == None) c = XCreateFontCursor(display, static_cast<unsigned>(cursor_shape[which]));
    x->cursor = c;
    XDefineCursor(display, x->window, c);
}

}  // namespace tessarel
