// TimingWindow -- the live timing diagram in a window of its own, drawn into
// a pixmap and copied to the window whole, so a redraw never flickers.

#include "display/TimingWindow.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <ctime>

#include "display/Window.h"
#include "display/WindowX.h"
#include "display/XSurface.h"

namespace tessarel {

// The Xlib side of the window, allocated only when the schematic window has a display; close()
// frees it and sets `x` back to null, which is what isOpen() tests and what makes every other
// method return early.
struct TimingWindowX {
    Display* display;
    Window window;
    Pixmap pixmap;         // the drawing, copied to the window
    int pixmapW, pixmapH;  // its size
    GC gc;                 // copies the pixmap to the window
    XSurface* surface;     // the drawing's surface: the pixmap; owned
    Atom wmDeleteWindow;
};

// Milliseconds of the monotonic clock, so a change of the wall clock cannot upset the 40 ms
// spacing in refresh(); for example, 2 s and 5,500,000 ns give 2005.
static long long milliseconds() {
    struct timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<long long>(t.tv_sec) * 1000 + t.tv_nsec / 1000000;
}

// =============================================================================
// Opening and closing

TimingWindow::TimingWindow(Windex& schematicWindow, const TimingRecord& timingRecord,
                           const char* title)
    : schematic(schematicWindow), record(timingRecord), x(nullptr), changed(true), drawnNow(0),
      drawnChanges(0), drawnAt(0) {
    TimingView& view = nav.view;
    Display* d = schematic.display;
    // Without a display `x` stays null, so the window never opens and every later call returns at
    // once.
    if (!d) return;
    const int screen = schematic.screen;
    view.width = schematic.xPixels;
    // Tall enough for all the lanes at this width, but at most 800 pixels; lanes beyond that are
    // reached by scrolling.
    view.height = std::min(800, TimingGeometry(record, view.width, false).height);

    const XPalette& palette = schematic.x->palette;
    x = new TimingWindowX();
    x->display = d;
    x->window = XCreateSimpleWindow(
        d, RootWindow(d, screen), 120, 60, static_cast<unsigned>(view.width),
        static_cast<unsigned>(view.height), 5, palette.foreground, palette.background);
    XSetStandardProperties(d, x->window, title, title, None, nullptr, 0, nullptr);
    x->wmDeleteWindow = XInternAtom(d, "WM_DELETE_WINDOW", False);
    // With WM_DELETE_WINDOW the manager's close button arrives as a ClientMessage, handled in
    // takeEvent, rather than the manager ending the connection this window shares with the
    // schematic.
    XSetWMProtocols(d, x->window, &x->wmDeleteWindow, 1);

    x->gc = XCreateGC(d, x->window, 0, nullptr);

    x->pixmapW = view.width;
    x->pixmapH = view.height;
    // The pixmap has the screen's default depth, the depth the window gets from the root, so
    // XCopyArea between them is allowed.
    x->pixmap = XCreatePixmap(d, x->window, static_cast<unsigned>(x->pixmapW),
                              static_cast<unsigned>(x->pixmapH),
                              static_cast<unsigned>(DefaultDepth(d, screen)));
    x->surface = new XSurface(d, x->pixmap, false, palette, x->pixmapW, x->pixmapH);

    // StructureNotifyMask brings the ConfigureNotify and DestroyNotify events that takeEvent
    // handles.
    XSelectInput(d, x->window, KeyPressMask | ButtonPressMask | ExposureMask | StructureNotifyMask);
    XMapRaised(d, x->window);
    // From here the schematic window hands this window the events that are not its own.
    schematic.timing = this;
    // Drawn before the window shows; its first Expose only copies the finished pixmap.
    draw();
}

TimingWindow::~TimingWindow() { close(); }

void TimingWindow::close() {
    if (!x) return;
    if (schematic.timing == this) schematic.timing = nullptr;
    // The connection may be gone already when the run ends on its loss.
    if (!schematic.display) x->surface->forgetConnection();
    delete x->surface;
    if (schematic.display) {
        XFreePixmap(x->display, x->pixmap);
        XFreeGC(x->display, x->gc);
        // A window already destroyed by another client is not destroyed again.
        if (!destroyed) XDestroyWindow(x->display, x->window);
        XFlush(x->display);
    }
    delete x;
    x = nullptr;
}

// =============================================================================
// Drawing

void TimingWindow::draw() {
    if (!x || destroyed) return;
    Display* d = x->display;
    // While following, this moves the view to the record's present before anything is sized or
    // drawn.
    nav.keepPresent(record);
    const TimingView& view = nav.view;
    if (x->pixmapW != view.width || x->pixmapH != view.height) {
        XFreePixmap(d, x->pixmap);
        // X refuses a pixmap of zero width or height, so a window shrunk to nothing still gets one
        // of at least 1 by 1.
        x->pixmapW = std::max(1, view.width);
        x->pixmapH = std::max(1, view.height);
        x->pixmap = XCreatePixmap(d, x->window, static_cast<unsigned>(x->pixmapW),
                                  static_cast<unsigned>(x->pixmapH),
                                  static_cast<unsigned>(DefaultDepth(d, schematic.screen)));
        x->surface->retarget(x->pixmap, x->pixmapW, x->pixmapH);
    }
    drawTiming(record, view, *x->surface);
    XCopyArea(d, x->pixmap, x->window, x->gc, 0, 0, static_cast<unsigned>(x->pixmapW),
              static_cast<unsigned>(x->pixmapH), 0, 0);
    XFlush(d);
    // These remember what this drawing showed, so that refresh() can skip a drawing when nothing
    // differs.
    changed = false;
    drawnNow = record.now;
    drawnChanges = record.changes;
    drawnAt = milliseconds();
}

void TimingWindow::refresh(bool idle) {
    if (!x) return;
    if (destroyed) return close();
    // Waiting, the run can change nothing before a key: the levels hold.
    const unsigned long until = idle ? ~0UL : 0;
    if (!changed && drawnNow == record.now && drawnChanges == record.changes &&
        nav.view.until == until)
        return;
    nav.view.until = until;
    // While the run goes on, there is at most one drawing per 40 ms: drawn at 1000 and asked at
    // 1030, nothing is drawn. Since drawnNow and drawnChanges still differ from the record, a
    // later call draws. Idle refreshes draw at once.
    if (!idle && milliseconds() - drawnAt < 40) return;
    draw();
}

// =============================================================================
// The view

void TimingWindow::zoom(int steps) {
    nav.zoom(record, steps);
    // Only marks the view as moved; the event handler draws at once, and otherwise the next
    // refresh() does.
    changed = true;
}

void TimingWindow::scroll(int quarters) {
    nav.scroll(record, quarters);
    changed = true;
}

void TimingWindow::scrollLanes(int lanes) {
    nav.scrollLanes(record, lanes);
    changed = true;
}

void TimingWindow::home() {
    nav.home(record);
    changed = true;
}

void TimingWindow::follow() {
    nav.follow();
    changed = true;
}

void TimingWindow::putCursor(int px) {
    nav.putCursor(record, px);
    changed = true;
}

// =============================================================================
// Events

bool TimingWindow::owns(unsigned long window) const { return x && x->window == window; }

void TimingWindow::takeEvent(const XEvent& ev) {
    // Events of other windows on the shared connection are not this window's to handle.
    if (!x || ev.xany.window != x->window) return;
    // Destroyed by another client: the run goes on without the window.
    if (ev.type == DestroyNotify) destroyed = true;
    // Once destroyed, the window is freed at once, without XDestroyWindow, and later events find
    // `x` null.
    if (destroyed) return close();
    switch (ev.type) {
    case KeyPress: {
        XKeyEvent key = ev.xkey;
        KeySym keysym = NoSymbol;
        char text[8];
        // XLookupString turns the key code into a keysym that takes account of the modifiers, so
        // shifted and keypad keys map as listed below.
        XLookupString(&key, text, sizeof text, &keysym, nullptr);
        switch (keysym) {
        case XK_plus:
        case XK_equal:
        case XK_KP_Add: zoom(1); break;
        case XK_minus:
        case XK_KP_Subtract: zoom(-1); break;
        case XK_Left:
        case XK_KP_Left: scroll(-1); break;
        case XK_Right:
        case XK_KP_Right: scroll(1); break;
        case XK_Home:
        case XK_KP_Home: home(); break;
        case XK_End:
        case XK_KP_End: follow(); break;
        case XK_Up:
        case XK_KP_Up: scrollLanes(-1); break;
        case XK_Down:
        case XK_KP_Down: scrollLanes(1); break;
        case XK_Page_Up:
        // A page is the number of lanes the view shows at its present height.
        case XK_KP_Page_Up: scrollLanes(-timingLanesShown(record, nav.view)); break;
        case XK_Page_Down:
        case XK_KP_Page_Down: scrollLanes(timingLanesShown(record, nav.view)); break;
        // Unknown keys return here, so they cause no drawing.
        default: return;
        }
        draw();
        break;
    }
    case ButtonPress:
        // The wheel scrolls the lanes.
        if (ev.xbutton.button == Button4 || ev.xbutton.button == Button5) {
            scrollLanes(ev.xbutton.button == Button4 ? -3 : 3);
            draw();
            break;
        }
        if (ev.xbutton.button != Button1) return;
        putCursor(ev.xbutton.x);
        draw();
        break;
    case Expose:
        // Only the last Expose of a series copies; the pixmap already holds the whole drawing, so
        // nothing is redrawn.
        if (ev.xexpose.count == 0)
            XCopyArea(x->display, x->pixmap, x->window, x->gc, 0, 0,
                      static_cast<unsigned>(x->pixmapW), static_cast<unsigned>(x->pixmapH), 0, 0);
        break;
    case ConfigureNotify:
        // ConfigureNotify also reports moves; only a change of size redraws. The first lane is
        // worked out again so that the lanes fit the new height.
        if (ev.xconfigure.width != nav.view.width || ev.xconfigure.height != nav.view.height) {
            nav.view.width = ev.xconfigure.width;
            nav.view.height = ev.xconfigure.height;
            nav.view.firstLane = timingFirstLane(record, nav.view, nav.view.firstLane);
            draw();
        }
        break;
    case ClientMessage:
        // Closes only this window; the run goes on, and `x` is null from then on.
        if (static_cast<Atom>(ev.xclient.data.l[0]) == x->wmDeleteWindow) close();
        break;
    default: break;
    }
}

}  // namespace tessarel
