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

struct TimingWindowX {
    Display* display;
    Window window;
    Pixmap pixmap;         // the drawing, copied to the window
    int pixmapW, pixmapH;  // its size
    GC gc;                 // copies the pixmap to the window
    XSurface* surface;     // the drawing's surface: the pixmap; owned
    Atom wmDeleteWindow;
};

static long long milliseconds() {
    struct timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<long long>(t.tv_sec) * 1000 + t.tv_nsec / 1000000;
}

// =============================================================================
// Opening and closing

TimingWindow::TimingWindow(Windex& schematicWindow, const TimingRecord& timingRecord,
                           const char* title)
    : schematic(schematicWindow), record(timingRecord),
      x(nullptr), view{0, 0, 0, 4.0, false, 0, nullptr, 0}, following(true), changed(true),
      drawnNow(0), drawnChanges(0), drawnAt(0) {
    Display* d = schematic.display;
    if (!d) return;
    const int screen = schematic.screen;
    view.width = schematic.xPixels;
    view.height = std::min(800, TimingGeometry(record, view.width, false).height);

    const XPalette& palette = schematic.x->palette;
    x = new TimingWindowX();
    x->display = d;
    x->window = XCreateSimpleWindow(
        d, RootWindow(d, screen), 120, 60, static_cast<unsigned>(view.width),
        static_cast<unsigned>(view.height), 5, palette.foreground, palette.background);
    XSetStandardProperties(d, x->window, title, title, None, nullptr, 0, nullptr);
    x->wmDeleteWindow = XInternAtom(d, "WM_DELETE_WINDOW", False);
    XSetWMProtocols(d, x->window, &x->wmDeleteWindow, 1);

    x->gc = XCreateGC(d, x->window, 0, nullptr);

    x->pixmapW = view.width;
    x->pixmapH = view.height;
    x->pixmap = XCreatePixmap(d, x->window, static_cast<unsigned>(x->pixmapW),
                              static_cast<unsigned>(x->pixmapH),
                              static_cast<unsigned>(DefaultDepth(d, screen)));
    x->surface = new XSurface(d, x->pixmap, false, palette, x->pixmapW, x->pixmapH);

    XSelectInput(d, x->window, KeyPressMask | ButtonPressMask | ExposureMask | StructureNotifyMask);
    XMapRaised(d, x->window);
    schematic.timing = this;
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
        if (!destroyed) XDestroyWindow(x->display, x->window);
        XFlush(x->display);
    }
    delete x;
    x = nullptr;
}

// =============================================================================
// Drawing

double TimingWindow::span() const {
    const TimingGeometry g(record, view.width, false);
    return (g.plotRight - g.plotLeft) / view.scale;
}

void TimingWindow::draw() {
    if (!x || destroyed) return;
    Display* d = x->display;
    // The present near the right edge while following.
    if (following) {
        const double shown = span() * 0.9;
        view.start = static_cast<double>(record.now) > shown
                         ? record.now - static_cast<unsigned long>(shown)
                         : 0;
        view.start = std::max(view.start, record.forgotten);
    }
    if (x->pixmapW != view.width || x->pixmapH != view.height) {
        XFreePixmap(d, x->pixmap);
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
    if (!changed && drawnNow == record.now && drawnChanges == record.changes && view.until == until)
        return;
    view.until = until;
    if (!idle && milliseconds() - drawnAt < 40) return;
    draw();
}

// =============================================================================
// The view

void TimingWindow::zoom(int steps) {
    const double centre = static_cast<double>(view.start) + span() / 2;
    for (; steps > 0 && view.scale < 64.0; steps--) view.scale *= 2;
    for (; steps < 0 && view.scale > 1.0 / (1 << 30); steps++) view.scale /= 2;
    if (!following) {
        const double start = centre - span() / 2;
        view.start = start > 0 ? static_cast<unsigned long>(start) : 0;
    }
    changed = true;
}

void TimingWindow::scroll(int quarters) {
    const double by = span() / 4 * quarters;
    const double start = static_cast<double>(view.start) + by;
    view.start = start > 0 ? static_cast<unsigned long>(start) : 0;
    view.start = std::max(view.start, record.forgotten);
    // Scrolled to the present: follow it again.
    following = quarters > 0 &&
                static_cast<double>(view.start) + span() * 0.9 >= static_cast<double>(record.now);
    changed = true;
}

void TimingWindow::scrollLanes(int lanes) {
    view.firstLane = timingFirstLane(record, view, view.firstLane + lanes);
    changed = true;
}

void TimingWindow::home() {
    following = false;
    view.start = record.forgotten;
    changed = true;
}

void TimingWindow::follow() {
    following = true;
    changed = true;
}

void TimingWindow::putCursor(int px) {
    const TimingGeometry g(record, view.width, false);
    view.cursorShown = px >= g.plotLeft;
    // The time under the pointer: the latest one drawn at px or left of it.
    if (view.cursorShown) view.cursor = timingTimeAt(view, g, px + 1) - 1;
    changed = true;
}

// =============================================================================
// Events

bool TimingWindow::owns(unsigned long window) const { return x && x->window == window; }

void TimingWindow::takeEvent(const XEvent& ev) {
    if (!x || ev.xany.window != x->window) return;
    // Destroyed by another client: the run goes on without the window.
    if (ev.type == DestroyNotify) destroyed = true;
    if (destroyed) return close();
    switch (ev.type) {
    case KeyPress: {
        XKeyEvent key = ev.xkey;
        KeySym keysym = NoSymbol;
        char text[8];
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
        case XK_KP_Page_Up: scrollLanes(-timingLanesShown(record, view)); break;
        case XK_Page_Down:
        case XK_KP_Page_Down: scrollLanes(timingLanesShown(record, view)); break;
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
        if (ev.xexpose.count == 0)
            XCopyArea(x->display, x->pixmap, x->window, x->gc, 0, 0,
                      static_cast<unsigned>(x->pixmapW), static_cast<unsigned>(x->pixmapH), 0, 0);
        break;
    case ConfigureNotify:
        if (ev.xconfigure.width != view.width || ev.xconfigure.height != view.height) {
            view.width = ev.xconfigure.width;
            view.height = ev.xconfigure.height;
            view.firstLane = timingFirstLane(record, view, view.firstLane);
            draw();
        }
        break;
    case ClientMessage:
        if (static_cast<Atom>(ev.xclient.data.l[0]) == x->wmDeleteWindow) close();
        break;
    default: break;
    }
}

}  // namespace tessarel
