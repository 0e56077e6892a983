// WindowEvents -- taking window events: decoding one event into a code and an
// event word, exposure with clipped redraws, the full repaint, and the
// wait on the X connection while nothing else is to be done.

#include <X11/XKBlib.h>
#include <X11/keysym.h>
#include <poll.h>

#include "display/Window.h"
#include "display/Keys.h"
#include "display/TimingWindow.h"
#include "display/WindowX.h"

namespace tessarel {

// The cursor block runs from XK_Home to the last code of its 16; a cursor
// key's code counts from XK_Left, so Home is -1 and End 6.
static const KeySym cursorBlockLast = XK_Home + 0xF;

void Windex::checkEvent(int& eventType, int& keyChar) {
    eventType = noWindowEvent;
    if (!display || !XPending(display)) return;
    // Every event is taken in turn, so none can stay queued for ever.
    XEvent& ev = x->event;
    XNextEvent(display, &ev);
    if (ev.xany.window != x->window) {
        if (timing) timing->takeEvent(ev);
        return;
    }
    switch (ev.type) {
    case KeyPress: {
        // The key's symbol without modifiers: Shift+F2 is still F2.
        KeySym keysym = XkbKeycodeToKeysym(display, static_cast<KeyCode>(ev.xkey.keycode), 0, 0);
        keyChar = static_cast<int>(keysym);
        if (keysym >= XK_F1 && keysym <= XK_F35) {
            eventType = functionKeyPressed;
            keyChar = static_cast<int>(keysym - XK_F1) + 1;
        } else if (keysym >= XK_Home && keysym <= cursorBlockLast) {
            eventType = cursorKeyPressed;
            keyChar = static_cast<int>(keysym) - static_cast<int>(XK_Left);
        } else {
            char text[25];
            if (XLookupString(&ev.xkey, text, sizeof text, nullptr, nullptr) == 1) {
                eventType = characterTyped;
                keyChar = static_cast<signed char>(text[0]);
            }
        }
        break;
    }
    case ButtonPress:
    case ButtonRelease:
        eventType = ev.type == ButtonPress ? buttonPressed : buttonReleased;
        pointerX = ev.xbutton.x;
        pointerY = ev.xbutton.y;
        keyChar = static_cast<int>(ev.xbutton.button << 24) | (pointerX & 0xFFF) << 12 |
                  (pointerY & 0xFFF);
        break;
    case MotionNotify:
        eventType = pointerDragged;
        pointerX = ev.xmotion.x;
        pointerY = ev.xmotion.y;
        keyChar = (pointerX & 0xFFF) << 12 | (pointerY & 0xFFF);
        break;
    case Expose: {
        // Gather the exposed rectangles; at the last of a series (or when
        // full) redraw through them, and take the window's size anew.
        x->clips[numClips++] = {ev.xexpose.x, ev.xexpose.y, ev.xexpose.width, ev.xexpose.height};
        if (ev.xexpose.count == 0 || numClips == 16) {
            x->surface->setClip(x->clips, numClips);
            if (drawExposed) drawExposed();
            drawSubWindow();
            x->surface->clearClip();
            numClips = 0;
            XWindowAttributes attributes;
            XGetWindowAttributes(display, x->window, &attributes);
            xPixels = attributes.width;
            yPixels = attributes.height;
        }
        repaint();
        break;
    }
    case DestroyNotify: reportWindowDestroyed(); break;
    case ClientMessage:
        // The window manager's close button ends the run like F10.
        if (static_cast<Atom>(ev.xclient.data.l[0]) == x->wmDeleteWindow) {
            eventType = functionKeyPressed;
            keyChar = exitKey;
        }
        break;
    default: break;
    }
}

void Windex::repaint() {
    if (drawWhole) drawWhole();
}

void Windex::waitForInput(int timeoutMs, int wakeFd) {
    if (!display || XPending(display)) return;
    struct pollfd sources[2] = {{ConnectionNumber(display), POLLIN, 0}, {wakeFd, POLLIN, 0}};
    poll(sources, wakeFd >= 0 ? 2 : 1, timeoutMs);
}

}  // namespace tessarel
