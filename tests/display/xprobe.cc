// xprobe -- what the display tests need from the X server beyond xdotool.
//   xprobe pixel WINDOW X Y [X Y ...]  prints each pixel's colour as #RRGGBB
//   xprobe close WINDOW                asks the window to close, as a window
//                                      manager's close button does
//   xprobe cover WINDOW                lays another window over it for a
//                                      moment, so that it must repaint
// WINDOW is a window id as xdotool prints it.

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

static int usage() {
    std::fprintf(stderr, "usage: xprobe pixel WINDOW X Y [X Y ...] | xprobe close|cover WINDOW\n");
    return 2;
}

static int pixels(Display* d, Window w, int n, char** xy) {
    XWindowAttributes a;
    if (!XGetWindowAttributes(d, w, &a)) return 2;
    XImage* image = XGetImage(d, w, 0, 0, a.width, a.height, AllPlanes, ZPixmap);
    if (!image) return 2;
    for (int i = 0; i + 1 < n; i += 2) {
        const int x = std::atoi(xy[i]), y = std::atoi(xy[i + 1]);
        if (x < 0 || y < 0 || x >= a.width || y >= a.height) {
            std::printf("outside\n");
            continue;
        }
        XColor c;
        c.pixel = XGetPixel(image, x, y);
        XQueryColor(d, a.colormap, &c);
        std::printf("#%02X%02X%02X\n", c.red >> 8, c.green >> 8, c.blue >> 8);
    }
    XDestroyImage(image);
    return 0;
}

static int close(Display* d, Window w) {
    XEvent e;
    std::memset(&e, 0, sizeof e);
    e.xclient.type = ClientMessage;
    e.xclient.window = w;
    e.xclient.message_type = XInternAtom(d, "WM_PROTOCOLS", False);
    e.xclient.format = 32;
    e.xclient.data.l[0] = static_cast<long>(XInternAtom(d, "WM_DELETE_WINDOW", False));
    e.xclient.data.l[1] = CurrentTime;
    XSendEvent(d, w, False, NoEventMask, &e);
    XSync(d, False);
    return 0;
}

// A window over the top left of WINDOW, shown and taken away again: the
// parts it hid are exposed.
static int cover(Display* d, Window w) {
    XWindowAttributes a;
    if (!XGetWindowAttributes(d, w, &a)) return 2;
    Window lid = XCreateSimpleWindow(d, DefaultRootWindow(d), a.x, a.y, a.width / 2, a.height / 2,
                                     0, BlackPixel(d, DefaultScreen(d)),
                                     BlackPixel(d, DefaultScreen(d)));
    XSelectInput(d, lid, ExposureMask);
    XMapRaised(d, lid);
    XEvent e;
    XWindowEvent(d, lid, ExposureMask, &e);
    XDestroyWindow(d, lid);
    XSync(d, False);
    return 0;
}

int main(int argc, char** argv) {
    if (argc < 3) return usage();
    Display* d = XOpenDisplay(nullptr);
    if (!d) {
        std::fprintf(stderr, "xprobe: no display\n");
        return 2;
    }
    const Window w = std::strtoul(argv[2], nullptr, 0);
    int status;
    if (std::strcmp(argv[1], "pixel") == 0 && argc >= 5 && argc % 2 == 1)
        status = pixels(d, w, argc - 3, argv + 3);
    else if (std::strcmp(argv[1], "close") == 0 && argc == 3)
        status = close(d, w);
    else if (std::strcmp(argv[1], "cover") == 0 && argc == 3)
        status = cover(d, w);
    else
        status = usage();
    XCloseDisplay(d);
    return status;
}
