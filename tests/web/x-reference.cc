// x-reference -- draws a batch of the web view's drawing commands (standard
// input) with Xlib, as the window draws them, into a pixmap on $DISPLAY, and
// writes the result as a PPM picture on standard output: what the page's
// canvas must show, pixel for pixel. The contexts are set up as the window
// sets up its own (display/Window.cc): the default font, a two-pixel bold
// context with butt ends, the sub-window's dashed outline exclusive-ored.

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

// Replays drawing commands read one per line from standard input onto an off-screen pixmap, then
// reads the pixmap back and writes it to standard output as a binary PPM. Each line is one letter
// followed by space-separated arguments. P sets the palette and the outline mask, S creates the
// pixmap, and the other letters draw, fill, clip or print text. Two GCs share the palette and clip
// rectangles: gc for thin lines, text and fills, and bold for two-pixel lines. S must come before
// any drawing command.
static unsigned long colour(Display* d, const std::string& hex) {
    XColor c;
    XParseColor(d, DefaultColormap(d, DefaultScreen(d)), hex.c_str(), &c);
    XAllocColor(d, DefaultColormap(d, DefaultScreen(d)), &c);
    return c.pixel;
}

int main() {
    Display* d = XOpenDisplay(nullptr);
    if (!d) return 2;
    const Window root = DefaultRootWindow(d);
    Pixmap p = 0;
    GC gc = XCreateGC(d, root, 0, nullptr);
    GC bold = XCreateGC(d, root, 0, nullptr);
    XSetLineAttributes(d, bold, 2, LineSolid, CapButt, JoinBevel);
    unsigned long paints[8] = {0, 0, 0, 0, 0, 0, 0, 0}, mask = 0;
    int w = 0, h = 0;
    std::string line;
    while (std::getline(std::cin, line)) {
        if (line.empty()) continue;
        const char c = line[0];
        // Drops the letter and the space after it, so "L 1 2 3 4" leaves "1 2 3 4"; a line holding
        // only the letter gives an empty stream.
        std::istringstream in(line.size() > 1 ? line.substr(2) : "");
        std::vector<int> v;
        if (c == 'P') {
            std::string hex;
            // P reads eight colour spellings and then a ninth token holding the mask. paints[0]
            // becomes the foreground and paints[1] the background.
            for (unsigned long& paint : paints) {
                in >> hex;
                paint = colour(d, hex);
            }
            in >> hex;
            // Skips the token's first character, so "#ff00ff" gives 0xff00ff.
            mask = std::strtoul(hex.c_str() + 1, nullptr, 16);
            XSetForeground(d, gc, paints[0]);
            XSetBackground(d, gc, paints[1]);
            XSetForeground(d, bold, paints[0]);
            continue;
        }
        if (c == 'W' || c == 'T') {
            int x, y;
            if (c == 'T') {
                in >> x >> y;
                // Drops only the single space after y, so any leading spaces in the text are still
                // drawn.
                in.get();
                std::string s;
                std::getline(in, s);
                // XDrawImageString also fills the text's box with the background colour,
                // paints[1].
                XDrawImageString(d, p, gc, x, y, s.c_str(), static_cast<int>(s.size()));
            }
            continue;
        }
        // Every remaining token is read as an integer; each case below indexes v on the assumption
        // that enough numbers were given.
        for (int n; in >> n;) v.push_back(n);
        XGCValues saved;
        switch (c) {
        case 'S':
            w = v[0];
            h = v[1];
            p = XCreatePixmap(d, root, w, h, DefaultDepth(d, DefaultScreen(d)));
            break;
        case 'C':
        case 'A': {
            // A fresh GC has no clip rectangles, so clearing ignores any clip set by K.
            GC clear = XCreateGC(d, root, 0, nullptr);
            XSetForeground(d, clear, paints[1]);
            if (c == 'C') XFillRectangle(d, p, clear, 0, 0, w, h);
            else XFillRectangle(d, p, clear, v[0], v[1], v[2], v[3]);
            XFreeGC(d, clear);
            break;
        }
        case 'L': XDrawLine(d, p, gc, v[0], v[1], v[2], v[3]); break;
        case 'B': XDrawLine(d, p, bold, v[0], v[1], v[2], v[3]); break;
        case 'R': XDrawRectangle(d, p, gc, v[0], v[1], v[2], v[3]); break;
        case 'F':
        case 'E':
            // v[0] picks the palette slot. The old foreground is saved and restored afterwards, so
            // later lines keep their colour.
            XGetGCValues(d, gc, GCForeground, &saved);
            XSetForeground(d, gc, paints[v[0]]);
            if (c == 'F') XFillRectangle(d, p, gc, v[1], v[2], v[3], v[4]);
            else XFillArc(d, p, gc, v[1], v[2], v[3], v[4], v[5], v[6]);
            XSetForeground(d, gc, saved.foreground);
            break;
        case 'O': XDrawArc(d, p, gc, v[0], v[1], v[2], v[3], v[4], v[5]); break;
        case 'K': {
            std::vector<XRectangle> r;
            // Takes the numbers four at a time; a trailing group of fewer than four is dropped, so
            // nine numbers give two rectangles.
            for (std::size_t i = 0; i + 3 < v.size(); i += 4)
                r.push_back({static_cast<short>(v[i]), static_cast<short>(v[i + 1]),
                             static_cast<unsigned short>(v[i + 2]),
                             static_cast<unsigned short>(v[i + 3])});
            XSetClipRectangles(d, gc, 0, 0, r.data(), static_cast<int>(r.size()), Unsorted);
            XSetClipRectangles(d, bold, 0, 0, r.data(), static_cast<int>(r.size()), Unsorted);
            break;
        }
        case 'U':
            XSetClipMask(d, gc, None);
            XSetClipMask(d, bold, None);
            break;
        case 'D':
            XSetLineAttributes(d, gc, 0, LineOnOffDash, CapRound, JoinRound);
            // XOR with the mask means drawing the same dashed outline a second time restores the
            // pixels beneath it. The solid style, GXcopy and paints[0] are reset right after.
            XSetFunction(d, gc, GXxor);
            XSetForeground(d, gc, mask);
            XDrawRectangle(d, p, gc, v[0], v[1], v[2], v[3]);
            XSetLineAttributes(d, gc, 0, LineSolid, CapRound, JoinRound);
            XSetFunction(d, gc, GXcopy);
            XSetForeground(d, gc, paints[0]);
            break;
        }
    }
    // With no S line there is nothing to read back, so the program exits with 2 and writes
    // nothing.
    if (!p) return 2;
    XImage* image = XGetImage(d, p, 0, 0, w, h, AllPlanes, ZPixmap);
    std::printf("P6\n%d %d\n255\n", w, h);
    for (int y = 0; y < h; y++)
        for (int x = 0; x < w; x++) {
            // Takes red, green and blue from bits 16–23, 8–15 and 0–7 of each pixel value.
            const unsigned long px = XGetPixel(image, x, y);
            std::putchar(static_cast<int>(px >> 16 & 255));
            std::putchar(static_cast<int>(px >> 8 & 255));
            std::putchar(static_cast<int>(px & 255));
        }
    XDestroyImage(image);
    XFreeGC(d, gc);
    XFreeGC(d, bold);
    XCloseDisplay(d);
    return 0;
}
