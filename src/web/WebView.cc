// WebView -- the run's live view in web browsers.

#include "web/WebView.h"

#include <poll.h>
#include <time.h>

#include <cstdio>
#include <iostream>
#include <string>

#include "config/CommandLine.h"
#include "display/Window.h"
#include "input/InputDispatch.h"
#include "web/WebServer.h"
#include "web/WebSurface.h"

namespace {

struct View {
    WebServer server;
    WebDrawing changes;  // drawn since the last batch, for the pages up to date
    WebDrawing whole;    // a whole drawing being made
    WebSurface surface{&changes};
    Windex* window = nullptr;
    std::string title;
    std::string colours[numberOfWebPaints];
    unsigned long subWindowXor = 0;
    long long lastBatchMs = 0;  // when the last batch of changes went out
};

View* view = nullptr;

long long nowMs() {
    struct timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<long long>(t.tv_sec) * 1000 + t.tv_nsec / 1000000;
}

// The window's colours: -C, -c and -S where given (all three 0 means not
// given), else black, white and red; the levels' own colours.
std::string rgb(int r, int g, int b, const char* otherwise) {
    if (r == 0 && g == 0 && b == 0) return otherwise;
    char text[8];
    std::snprintf(text, sizeof text, "#%02x%02x%02x", r & 255, g & 255, b & 255);
    return text;
}

unsigned long pixelOf(const std::string& colour) { return std::stoul(colour.substr(1), nullptr, 16); }

// The pages' inputs as the window's events. A page's new size is the
// window's new size: the view stays, its pixels change, and every page gets
// the whole drawing anew; with several pages the latest size wins.
void pageEvent(Windex& w, int& eventType, int& keyChar) {
    eventType = noWindowEvent;
    WebInput in;
    while (view->server.takeInput(in)) {
        if (in.kind == pageResized) {
            w.xPixels = view->surface.width = in.x;
            w.yPixels = view->surface.height = in.y;
            view->server.requestWholeDrawing();
            continue;
        }
        if (in.kind == pageFellBehind) continue;  // the server has marked the page
        eventType = in.kind;
        keyChar = in.word;
        if (in.kind == buttonPressed || in.kind == buttonReleased || in.kind == pointerDragged) {
            w.pointerX = in.x;
            w.pointerY = in.y;
        }
        return;
    }
}

void sendChanges() {
    if (!view->changes.text.empty()) view->server.sendChanges(view->changes);
    view->changes.clearAll();
    view->lastBatchMs = nowMs();
}

// Drawn into a drawing of its own, which only the pages that want it get;
// what was drawn before goes first to the others.
void sendWholeDrawing() {
    View& v = *view;
    sendChanges();
    const char* colours[numberOfWebPaints];
    for (int i = 0; i < numberOfWebPaints; i++) colours[i] = v.colours[i].c_str();
    v.whole.clearAll();
    v.whole.size(v.window->xPixels, v.window->yPixels);
    v.whole.palette(colours, v.subWindowXor);
    v.whole.title(v.title.c_str());
    v.whole.clear();
    v.surface.retarget(&v.whole);
    v.window->repaint();
    v.surface.retarget(&v.changes);
    v.server.sendWhole(v.whole);
    v.whole.clearAll();
}

}  // namespace

bool startWebView(const char* host, int port) {
    view = new View;
    if (!view->server.start(host, port)) {
        delete view;
        view = nullptr;
        return false;
    }
    std::cerr << "Open " << view->server.url() << " in a web browser" << std::endl;
    return true;
}

void attachWebView(Windex& window, const char* title) {
    View& v = *view;
    v.window = &window;
    v.title = title;
    v.colours[webForeground] = rgb(red_fg, green_fg, blue_fg, "#000000");
    v.colours[webBackground] = rgb(red_bg, green_bg, blue_bg, "#ffffff");
    v.colours[webONE] = levelColours[ONE];
    v.colours[webZERO] = levelColours[ZERO];
    v.colours[webUNINITIALIZED] = levelColours[UNINITIALIZED];
    v.colours[webXXX] = levelColours[XXX];
    v.colours[webHIZ] = levelColours[HIZ];
    // The window exclusive-ors the outline with the sub-window colour and
    // the background together, so that on the background it shows in its
    // own colour.
    v.subWindowXor = pixelOf(rgb(red_sw, green_sw, blue_sw, "#ff0000")) ^
                     pixelOf(v.colours[webBackground]);
    v.surface.width = window.xPixels;
    v.surface.height = window.yPixels;
    window.surface = &v.surface;
    windowEventSource = pageEvent;
}

void webViewStep() {
    if (!view || !view->window) return;
    if (view->server.wholeDrawingWanted()) sendWholeDrawing();
    if (!view->changes.text.empty() && nowMs() - view->lastBatchMs >= webFrameMs) sendChanges();
}

void webViewWait(int stopFd) {
    if (!view) return;
    // Changes waiting for their frame set the longest wait.
    int timeout = -1;
    if (!view->changes.text.empty()) {
        const long long left = view->lastBatchMs + webFrameMs - nowMs();
        timeout = left > 0 ? static_cast<int>(left) : 0;
    }
    struct pollfd sources[2] = {{view->server.wakeFd(), POLLIN, 0}, {stopFd, POLLIN, 0}};
    poll(sources, stopFd >= 0 ? 2 : 1, timeout);
}

void endWebView() {
    if (!view) return;
    if (view->window) {
        sendChanges();
        view->window->surface = nullptr;
        windowEventSource = nullptr;
    }
    view->server.stop();
    delete view;
    view = nullptr;
}
