// Window -- the display window: opening it, the view arithmetic, the drawing
// primitives and the sub-window. Every primitive takes schematic coordinates
// and does nothing without a display.

#include "display/Window.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>

#include "config/CommandLine.h"
#include "display/SvgRecorder.h"
#include "display/TimingWindow.h"
#include "display/WindowX.h"
#include "kernel/RunFlags.h"

using std::cerr;
using std::endl;

GC gc_ONE, gc_ZERO, gc_UNINITIALIZED, gc_XXX, gc_HIZ, gc_BOLD;
Colormap colormap1;
XColor color_ONE, color_ZERO, color_UNINITIALIZED, color_XXX, color_HIZ;
unsigned long foreground1;
char bar_color_ONE[8] = "#008000";
char bar_color_ZERO[8] = "#F0FFF0";
char bar_color_UNINITIALIZED[8] = "#FFFFFF";
char bar_color_XXX[8] = "#FF8C00";
char bar_color_HIZ[8] = "#FFEBCD";

// arrow, fleur, the four corners and the double arrows, by sub-window region
const int Windex::cursor_shape[10] = {2, 52, 134, 116, 136, 108, 108, 12, 116, 14};

// =============================================================================
// X errors end the run through the loop's done flag. Losing the display --
// the window destroyed by another client, or the server gone -- is reported
// and ends the run too, which then ends with status 4.

void (*endRunOnLostConnection)() = nullptr;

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
        w->display = nullptr;
        w->x = nullptr;
    }
    reportDisplayLost("Lost the connection to the X server");
    if (endRunOnLostConnection) endRunOnLostConnection();
    std::exit(4);
}

// =============================================================================
// Opening

// The -g text that the window is made from, in `usable`: the user's, except
// that a size with a width or height of 0 (which X refuses: no window would
// be made, and nothing drawn) is reported and left out, so the default size
// stands; a position is kept. Sets *width and *height to the size the text
// gives, or the default.
static void windowGeometry(char* usable, size_t size, int* width, int* height) {
    int gx, gy;
    unsigned gw = 0, gh = 0;
    const int mask = XParseGeometry(XW_geometry, &gx, &gy, &gw, &gh);
    const bool noWidth = (mask & WidthValue) && gw == 0;
    const bool noHeight = (mask & HeightValue) && gh == 0;
    const char* kept = XW_geometry;
    if (noWidth || noHeight) {
        cerr << program_invocation_name << ": window size of -g " << XW_geometry
             << " has a side of 0 -- ignored" << endl;
        kept = std::strpbrk(XW_geometry, "+-");
        if (!kept) kept = "";
    }
    std::snprintf(usable, size, "%s", kept);
    const int given = noWidth || noHeight ? 0 : mask;
    *width = (given & WidthValue) ? static_cast<int>(gw) : defaultWindowWidth;
    *height = (given & HeightValue) ? static_cast<int>(gh) : defaultWindowHeight;
}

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

Windex::Windex(const char* labelString)
    : display(nullptr), x(nullptr), screen(0), foreground(0), background(0), subwin(0),
      xPixels(defaultWindowWidth), yPixels(defaultWindowHeight), viewXs(0), viewYs(0),
      viewXe(schematicMax), viewYe(schematicMax), subWinXs(0), subWinYs(0), subWinXe(0),
      subWinYe(0), numClips(0), pointerX(0), pointerY(0), recorder(nullptr), timing(nullptr),
      drawExposed(nullptr), drawWhole(nullptr) {
    // 1. TITLE
    char title[100];
    std::snprintf(title, sizeof title, "%s%s", labelString, WindowLabelString);

    // 2. ERROR HANDLERS, whether or not a display is used
    XSetErrorHandler(catchError);
    XSetIOErrorHandler(catchIOError);

    // Without a display the view still works, on the size -g gives.
    char geometry[sizeof XW_geometry];
    windowGeometry(geometry, sizeof geometry, &xPixels, &yPixels);
    setSubWin();

    // 3-4. THE DISPLAY
    if (!useXDisplay) return;
    Display* d = XOpenDisplay("");
    if (!d) {
        cerr << "Unable to open X Window" << endl;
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
    for (Cursor& c : x->cursors) c = None;

    // 5-8. COLOURS
    screen = DefaultScreen(d);
    Colormap cmap = DefaultColormap(d, screen);
    background = (red_bg || green_bg || blue_bg)
                     ? allocateOrExit(d, cmap, red_bg, green_bg, blue_bg, "background")
                     : WhitePixel(d, screen);
    foreground = (red_fg || green_fg || blue_fg)
                     ? allocateOrExit(d, cmap, red_fg, green_fg, blue_fg, "foreground")
                     : BlackPixel(d, screen);
    XColor red;
    red.red = 65535;
    red.green = red.blue = 0;
    red.flags = DoRed | DoGreen | DoBlue;
    unsigned long subwinPixel;
    if (red_sw || green_sw || blue_sw) {
        subwinPixel = allocateOrExit(d, cmap, red_sw, green_sw, blue_sw, "subwindow");
    } else {
        if (!XAllocColor(d, cmap, &red)) {
            cerr << "Can't Alloc subwindow Pixel\n" << endl;
            std::exit(-1);
        }
        subwinPixel = red.pixel;
    }
    subwin = subwinPixel ^ background;

    // 9. GEOMETRY: the user's string where it says something, else the default
    char defaultGeometry[] = "1025x825+100+25";  // defaultWindowWidth x defaultWindowHeight
    XSizeHints& hint = x->hint;
    std::memset(&hint, 0, sizeof hint);
    int mask = XGeometry(d, screen, geometry, defaultGeometry, 5, 1, 1, 0, 0, &hint.x, &hint.y,
                         &hint.width, &hint.height);
    hint.flags = mask ? mask : PPosition | PSize;

    // 10-12. THE WINDOW, ITS CURSOR AND ITS NAMES
    x->window = XCreateSimpleWindow(d, RootWindow(d, screen), hint.x, hint.y, hint.width,
                                    hint.height, 5, foreground, background);
    setCursor(0);
    XSetStandardProperties(d, x->window, title, labelString, None, nullptr, 0, &hint);
    x->wmDeleteWindow = XInternAtom(d, "WM_DELETE_WINDOW", False);
    XSetWMProtocols(d, x->window, &x->wmDeleteWindow, 1);

    // 13-15. CONTEXTS
    x->gc = XCreateGC(d, x->window, 0, nullptr);
    numClips = 0;
    XSetBackground(d, x->gc, background);
    XSetForeground(d, x->gc, foreground);
    XSetFunction(d, x->gc, GXcopy);
    gc_ONE = XCreateGC(d, x->window, 0, nullptr);
    gc_ZERO = XCreateGC(d, x->window, 0, nullptr);
    gc_UNINITIALIZED = XCreateGC(d, x->window, 0, nullptr);
    gc_XXX = XCreateGC(d, x->window, 0, nullptr);
    gc_HIZ = XCreateGC(d, x->window, 0, nullptr);
    gc_BOLD = XCreateGC(d, x->window, 0, nullptr);
    XSetBackground(d, gc_BOLD, background);
    XSetForeground(d, gc_BOLD, foreground);
    XSetFunction(d, gc_BOLD, GXcopy);
    XSetLineAttributes(d, gc_BOLD, 2, LineSolid, CapButt, JoinBevel);

    // 16. BAR COLOURS; one that cannot be had is reported and drawn in the foreground
    colormap1 = cmap;
    struct Bar {
        const char* name;
        XColor* color;
        GC gc;
    } bars[5] = {{bar_color_ONE, &color_ONE, gc_ONE},
                 {bar_color_ZERO, &color_ZERO, gc_ZERO},
                 {bar_color_UNINITIALIZED, &color_UNINITIALIZED, gc_UNINITIALIZED},
                 {bar_color_XXX, &color_XXX, gc_XXX},
                 {bar_color_HIZ, &color_HIZ, gc_HIZ}};
    for (Bar& bar : bars) {
        if (XParseColor(d, colormap1, bar.name, bar.color) &&
            XAllocColor(d, colormap1, bar.color)) {
            foreground1 = bar.color->pixel;
        } else {
            cerr << "Can't Alloc bar colour " << bar.name << " -- drawn in the foreground colour"
                 << endl;
            foreground1 = foreground;
        }
        XSetBackground(d, bar.gc, background);
        XSetForeground(d, bar.gc, foreground1);
        XSetFunction(d, bar.gc, GXcopy);
    }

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
    if (display) {
        for (Cursor c : x->cursors)
            if (c != None) XFreeCursor(display, c);
        XFreeGC(display, x->gc);
        if (!x->windowGone) XDestroyWindow(display, x->window);
        XCloseDisplay(display);
    }
    delete x;
}

// =============================================================================
// Drawing primitives. Each is scaled once here; an attached recorder takes
// the pixels in place of the server.

void Windex::clear() {
    if (recorder) {
        recorder->clear();
        return;
    }
    if (!display) return;
    XClearArea(display, x->window, 0, 0, 0, 0, False);
}

void Windex::clearArea(int xs, int ys, int w, int h) {
    if (recorder) {
        recorder->clearArea(xScale(xs), yScale(ys), wScale(w), hScale(h));
        return;
    }
    if (!display) return;
    XClearArea(display, x->window, xScale(xs), yScale(ys), wScale(w), hScale(h), False);
}

void Windex::drawLine(int xs, int ys, int xe, int ye) {
    if (recorder) {
        recorder->line(xScale(xs), yScale(ys), xScale(xe), yScale(ye));
        return;
    }
    if (!display) return;
    XDrawLine(display, x->window, x->gc, xScale(xs), yScale(ys), xScale(xe), yScale(ye));
}

void Windex::drawLine_BOLD(int xs, int ys, int xe, int ye) {
    if (recorder) {
        recorder->boldLine(xScale(xs), yScale(ys), xScale(xe), yScale(ye));
        return;
    }
    if (!display) return;
    XDrawLine(display, x->window, gc_BOLD, xScale(xs), yScale(ys), xScale(xe), yScale(ye));
}

void Windex::drawRectangle(int xs, int ys, int w, int h) {
    if (recorder) {
        recorder->rectangle(xScale(xs), yScale(ys), wScale(w), hScale(h));
        return;
    }
    if (!display) return;
    XDrawRectangle(display, x->window, x->gc, xScale(xs), yScale(ys), wScale(w), hScale(h));
}

void Windex::drawCircle(int xs, int ys, int w, int h, int angle1, int angle2) {
    if (recorder) {
        recorder->arc(xScale(xs), yScale(ys), wScale(w), hScale(h), angle1, angle2, nullptr);
        return;
    }
    if (!display) return;
    XDrawArc(display, x->window, x->gc, xScale(xs), yScale(ys), wScale(w), hScale(h), angle1,
             angle2);
}

// Fills the scaled rectangle with one of the window's contexts, or the
// recorder with the same colour.
#define FILL_WITH(context, colour)                                                                 \
    if (recorder) {                                                                                \
        recorder->fill(xScale(xs), yScale(ys), wScale(w), hScale(h), colour);                      \
        return;                                                                                    \
    }                                                                                              \
    if (!display) return;                                                                          \
    XFillRectangle(display, x->window, context, xScale(xs), yScale(ys), wScale(w), hScale(h))

void Windex::drawFilledRectangle(int xs, int ys, int w, int h) {
    FILL_WITH(x->gc, recorder->foreground);
}
void Windex::drawFilledRectangle_ONE(int xs, int ys, int w, int h) {
    FILL_WITH(gc_ONE, bar_color_ONE);
}
void Windex::drawFilledRectangle_ZERO(int xs, int ys, int w, int h) {
    FILL_WITH(gc_ZERO, bar_color_ZERO);
}
void Windex::drawFilledRectangle_UNINITIALIZED(int xs, int ys, int w, int h) {
    FILL_WITH(gc_UNINITIALIZED, bar_color_UNINITIALIZED);
}
void Windex::drawFilledRectangle_XXX(int xs, int ys, int w, int h) {
    FILL_WITH(gc_XXX, bar_color_XXX);
}
void Windex::drawFilledRectangle_HIZ(int xs, int ys, int w, int h) {
    FILL_WITH(gc_HIZ, bar_color_HIZ);
}
#undef FILL_WITH

void Windex::drawFilledCircle(int xs, int ys, int w, int h, int angle1, int angle2) {
    if (recorder) {
        recorder->arc(xScale(xs), yScale(ys), wScale(w), hScale(h), angle1, angle2, bar_color_ZERO);
        return;
    }
    if (!display) return;
    XFillArc(display, x->window, gc_ZERO, xScale(xs), yScale(ys), wScale(w), hScale(h), angle1,
             angle2);
}

// The scaled point is the text's baseline start; its background is painted.
void Windex::drawText(int xt, int yt, const char* s) {
    if (recorder) {
        recorder->text(xScale(xt), yScale(yt), s);
        return;
    }
    if (!display) return;
    XDrawImageString(display, x->window, x->gc, xScale(xt), yScale(yt), s,
                     static_cast<int>(std::strlen(s)));
}

void Windex::drawTimeAndQueue(unsigned long t, int q, int s) {
    char text[80];
    std::snprintf(text, sizeof text, "T=%lu Q=%d S=%d        ", t, q, s);
    drawText(viewXs + (viewXe - viewXs) / 32, viewYs + (viewYe - viewYs) / 32, text);
}

void Windex::buttonPoint(int xp, int yp) {
    if (!display) return;
    XDrawString(display, x->window, x->gc, xp, yp, "X", 1);
}

// =============================================================================
// The view. Single precision, truncated toward zero, multiplication before
// division: pixels must land where the layout arithmetic says.

int Windex::xScale(int xv) {
    if (viewXe == viewXs) return 0;
    return static_cast<int>(static_cast<float>(xPixels) * (static_cast<float>(xv - viewXs) /
                                                           static_cast<float>(viewXe - viewXs)));
}

int Windex::yScale(int yv) {
    if (viewYe == viewYs) return 0;
    return static_cast<int>(static_cast<float>(yPixels) * (static_cast<float>(yv - viewYs) /
                                                           static_cast<float>(viewYe - viewYs)));
}

int Windex::wScale(int w) {
    if (viewXe == viewXs) return 0;
    return static_cast<int>(static_cast<float>(xPixels) *
                            (static_cast<float>(w) / static_cast<float>(viewXe - viewXs)));
}

int Windex::hScale(int h) {
    if (viewYe == viewYs) return 0;
    return static_cast<int>(static_cast<float>(yPixels) *
                            (static_cast<float>(h) / static_cast<float>(viewYe - viewYs)));
}

// A view of zero width or height would divide by zero in the scaling: such
// a view is never taken.
void Windex::setView(int xs, int ys, int xe, int ye) {
    if (xe == xs || ye == ys) return;
    viewXs = xs;
    viewYs = ys;
    viewXe = xe;
    viewYe = ye;
}

void Windex::reviseView(int xa, int ya, int xb, int yb) {
    if (xPixels == 0 || yPixels == 0) return;
    const float xs = static_cast<float>(viewXs), ys = static_cast<float>(viewYs);
    const float dx = static_cast<float>(viewXe - viewXs), dy = static_cast<float>(viewYe - viewYs);
    const float px = static_cast<float>(xPixels), py = static_cast<float>(yPixels);
    setView(static_cast<int>(xs + dx * static_cast<float>(xa) / px),
            static_cast<int>(ys + dy * static_cast<float>(ya) / py),
            static_cast<int>(xs + dx * static_cast<float>(xb) / px),
            static_cast<int>(ys + dy * static_cast<float>(yb) / py));
}

void Windex::getView(int* xs, int* ys, int* xe, int* ye) {
    *xs = viewXs;
    *ys = viewYs;
    *xe = viewXe;
    *ye = viewYe;
}

void Windex::resetView() { setView(0, 0, schematicMax, schematicMax); }

void Windex::showView() {
    cerr << "View: " << viewXs << " " << viewYs << " " << viewXe << " " << viewYe << endl;
}

// =============================================================================
// The sub-window: the middle quarter of the view on each axis.

void Windex::setSubWin() {
    const int a = (viewXe - viewXs) >> 3, b = (viewYe - viewYs) >> 3;
    subWinXs = viewXs + 3 * a;
    subWinXe = viewXs + 5 * a;
    subWinYs = viewYs + 3 * b;
    subWinYe = viewYs + 5 * b;
}

// Exclusive-or: drawing the outline twice in one place removes it. A
// recorder draws it once, in the sub-window colour.
void Windex::drawSubWindow() {
    if (recorder) {
        recorder->dashedRectangle(xScale(subWinXs), yScale(subWinYs), wScale(subWinXe - subWinXs),
                                  hScale(subWinYe - subWinYs), recorder->subWindowColour);
        return;
    }
    if (!display) return;
    XSetLineAttributes(display, x->gc, 0, LineOnOffDash, CapRound, JoinRound);
    XSetFunction(display, x->gc, GXxor);
    XSetForeground(display, x->gc, subwin);
    XDrawRectangle(display, x->window, x->gc, xScale(subWinXs), yScale(subWinYs),
                   wScale(subWinXe - subWinXs), hScale(subWinYe - subWinYs));
    XSetLineAttributes(display, x->gc, 0, LineSolid, CapRound, JoinRound);
    XSetFunction(display, x->gc, GXcopy);
    XSetForeground(display, x->gc, foreground);
}

// The region of pixel (xp, yp): 0 outside, 1 the middle, 2-9 the edge and
// corner bands, one eighth wide. Top band first, then the middle rows, then
// the bottom band; left before right.
int Windex::pointInSubWindow(int xp, int yp) {
    const int xs = xScale(subWinXs), xe = xScale(subWinXe);
    const int ys = yScale(subWinYs), ye = yScale(subWinYe);
    const int dX = (xe - xs) >> 3, dY = (ye - ys) >> 3;
    int region;
    if (xp < xs || xp > xe || yp < ys || yp > ye)
        region = 0;
    else if (yp < ys + dY)
        region = xp < xs + dX ? 2 : xp > xe - dX ? 4 : 3;
    else if (yp < ye - dY)
        region = xp < xs + dX ? 5 : xp > xe - dX ? 6 : 1;
    else
        region = xp < xs + dX ? 7 : xp > xe - dX ? 9 : 8;
    setCursor(region);
    return region;
}

// Cursors are made once per glyph and reused.
void Windex::setCursor(int which) {
    if (!display) return;
    Cursor& c = x->cursors[which];
    if (c == None) c = XCreateFontCursor(display, static_cast<unsigned>(cursor_shape[which]));
    x->cursor = c;
    XDefineCursor(display, x->window, c);
}

void Windex::subWinToViewWin() { setView(subWinXs, subWinYs, subWinXe, subWinYe); }

// Moves the sides that region `state` grabs by the pointer's movement from
// (xo, yo) to (xn, yn) pixels; each step is converted and truncated alone.
void Windex::adjustSubWindow(int state, int xn, int yn, int xo, int yo) {
    const float dx = static_cast<float>(viewXe - viewXs) * static_cast<float>(xn - xo) /
                     static_cast<float>(xPixels);
    const float dy = static_cast<float>(viewYe - viewYs) * static_cast<float>(yn - yo) /
                     static_cast<float>(yPixels);
    auto moved = [](int side, float d) { return static_cast<int>(static_cast<float>(side) + d); };
    int xs = subWinXs, ys = subWinYs, xe = subWinXe, ye = subWinYe;
    // region:        1  2  3  4  5  6  7  8  9
    // left side      x  x        x     x
    // top side       x  x  x  x
    // right side     x        x     x        x
    // bottom side    x                 x  x  x
    if (state == 1 || state == 2 || state == 5 || state == 7) xs = moved(xs, dx);
    if (state == 1 || state == 2 || state == 3 || state == 4) ys = moved(ys, dy);
    if (state == 1 || state == 4 || state == 6 || state == 9) xe = moved(xe, dx);
    if (state == 1 || state == 7 || state == 8 || state == 9) ye = moved(ye, dy);
    drawSubWindow();
    subWinXs = xs;
    subWinYs = ys;
    subWinXe = xe;
    subWinYe = ye;
    drawSubWindow();
}
