// WebView -- the run's live view in web browsers.

#include "web/WebView.h"

#include <poll.h>
#include <time.h>

#include <algorithm>
#include <cstdio>
#include <iostream>
#include <string>
#include <utility>
#include <vector>

#include "config/Configuration.h"
#include "display/TimingNavigator.h"
#include "display/DisplayPhase.h"
#include "display/Window.h"
#include "elaboration/CircuitArrays.h"
#include "kernel/RunFlags.h"
#include "web/WebServer.h"
#include "web/WebSurface.h"

namespace tessarel {

namespace {

// The timing lanes under the schematic (--timing): the timing window's
// view, moved by the same keys, drawn by the same code on drawing 1.
struct Lanes {
    TimingNavigator nav;
    bool changed = true;  // the view moved since the last drawing
    unsigned long drawnNow = 0, drawnChanges = 0;
    long long drawnAt = 0;

    void key(const TimingRecord& record, int which);
};

struct View {
    WebServer server;
    WebDrawing drawing;  // commands not yet passed on into changes
    WebBatch changes;    // drawn since the last batch, for the pages up to date
    WebDrawing whole;    // a whole drawing being made
    WebSurface surface{&drawing};
    Windex* window = nullptr;
    std::string title;
    std::string colours[numberOfWebPaints];
    unsigned long subWindowXor = 0;
    long long lastBatchMs = 0;      // when the last batch of changes went out
    long long inputAtMs = -100000;  // when the run last took a page's input
    struct Key {
        int code, component;
        std::string label;
    };
    std::vector<Key> keys;            // the key pad's, in the order they were bound
    unsigned long keysAtRestart = 0;  // the surface's restarts when the keys were last told
    Lanes lanes;
    const TimingRecord* record = nullptr;  // the lanes' (--timing); null without them
};

View* view = nullptr;
View* leftToTheEnd = nullptr;  // the view of a run that has ended, its server left running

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

unsigned long pixelOf(const std::string& colour) {
    return std::stoul(colour.substr(1), nullptr, 16);
}

// The lanes' view moves as the timing window's does.
void Lanes::key(const TimingRecord& record, int which) {
    switch (which) {
    case lanesZoomIn: nav.zoom(record, 1); break;
    case lanesZoomOut: nav.zoom(record, -1); break;
    case lanesLeft: nav.scroll(record, -1); break;
    case lanesRight: nav.scroll(record, 1); break;
    case lanesHome: nav.home(record); break;
    case lanesFollow: nav.follow(); break;
    case lanesUp: nav.scrollLanes(record, -1); break;
    case lanesDown: nav.scrollLanes(record, 1); break;
    case lanesPageUp: nav.scrollLanes(record, -timingLanesShown(record, nav.view)); break;
    case lanesPageDown: nav.scrollLanes(record, timingLanesShown(record, nav.view)); break;
    }
    changed = true;
}

// Draws the lanes into `into` (drawing 1): their size, then the diagram.
void drawLanes(WebDrawing& into) {
    View& v = *view;
    Lanes& l = v.lanes;
    const TimingRecord& record = *view->record;
    l.nav.keepPresent(record);
    const TimingView& lanesView = l.nav.view;
    into.select(1);
    into.size(lanesView.width, lanesView.height);
    v.surface.retarget(&into);
    const int w = v.surface.width, h = v.surface.height;
    v.surface.width = lanesView.width;
    v.surface.height = lanesView.height;
    drawTiming(record, lanesView, v.surface);
    v.surface.width = w;
    v.surface.height = h;
    v.surface.retarget(&v.drawing, &v.changes);
    into.select(0);
    l.changed = false;
    l.drawnNow = record.now;
    l.drawnChanges = record.changes;
    l.drawnAt = nowMs();
}

// The lanes as the one item of drawing 1: each drawing of them replaces
// the last.
void putLanes() {
    WebDrawing lanes;
    drawLanes(lanes);
    view->changes.put(WebBatch::lanesItem, std::move(lanes.text));
}

bool lanesShown() { return view->record && view->lanes.nav.view.height > 0; }

// As the timing window refreshes: when the record or the view changed, and
// while the run goes on not within 40 ms of the last drawing. `idle`: the
// run waits for a key, so the levels of the present hold to the edge.
void refreshLanes(bool idle) {
    if (!lanesShown()) return;
    Lanes& l = view->lanes;
    const TimingRecord& record = *view->record;
    const unsigned long until = idle ? ~0UL : 0;
    if (!l.changed && l.drawnNow == record.now && l.drawnChanges == record.changes &&
        l.nav.view.until == until)
        return;
    l.nav.view.until = until;
    if (!idle && nowMs() - l.drawnAt < 40) return;
    putLanes();
}

// The drawing's room (the -g size, whatever size each page shows it at),
// split: the lanes take the height they need, at most half of it, under the
// schematic, which takes the rest.
void drawingSize(Windex& w, int width, int height) {
    int lanesHeight = 0;
    if (view->record)
        lanesHeight = std::min(TimingGeometry(*view->record, width, false).height, height / 2);
    TimingView& lanes = view->lanes.nav.view;
    lanes.width = width;
    lanes.height = lanesHeight;
    if (view->record) lanes.firstLane = timingFirstLane(*view->record, lanes, lanes.firstLane);
    view->lanes.changed = true;
    w.xPixels = view->surface.width = width;
    w.yPixels = view->surface.height = std::max(1, height - lanesHeight);
}

// The parent that passed the descriptor went away (or broke the frames):
// nobody can see the run any more, so it ends as when the display goes,
// with one line that says why.
void noticeLostDescriptor() {
    std::string why;
    if (displayLost || !view->server.descriptorLost(why)) return;
    displayLost = 1;
    done = 1;
    std::cerr << why << " -- ending the run." << std::endl;
}

}  // namespace

// The pages' inputs as the window's events. Every page shows the one
// drawing at its own size, so no page's size reaches the run.
void webViewEvent(Windex& w, int& eventType, int& keyChar) {
    eventType = noWindowEvent;
    noticeLostDescriptor();
    WebInput in;
    while (view->server.takeInput(in)) {
        if (in.kind == lanesKey || in.kind == lanesButton) {
            if (!lanesShown()) continue;
            if (in.kind == lanesKey)
                view->lanes.key(*view->record, in.word);
            else
                view->lanes.nav.putCursor(*view->record, in.x);
            putLanes();
            continue;
        }
        if (in.kind == pageAsked) {
            // The page's inputs are taken in the order it sent them: the
            // answer says the run has taken every one before the question.
            view->server.reply(in.page, pageAnswer(in.word));
            continue;
        }
        if (in.kind == pageFellBehind || in.kind == pageDrew) continue;  // the server's
        eventType = in.kind;
        keyChar = in.word;
        view->inputAtMs = nowMs();
        if (in.kind == buttonPressed || in.kind == buttonReleased || in.kind == pointerDragged) {
            w.pointerX = in.x;
            w.pointerY = in.y;
        }
        return;
    }
}

namespace {

// The key pad's keys, each with where its switch or pulser is drawn now, so
// that a tap on it presses the key.
void drawKeys(WebDrawing& into) {
    View& v = *view;
    Windex& w = *v.window;
    for (const View::Key& k : v.keys) {
        const ScreenTile& t = phaseTwo->tile[k.component];
        if (phaseFive->visible(k.component))
            into.key(k.code, w.xScale(t.x), w.yScale(t.y), w.wScale(t.w), w.hScale(t.h),
                     k.label.c_str());
        else
            into.key(k.code, 0, 0, 0, 0, k.label.c_str());
    }
    v.keysAtRestart = v.surface.restarts;
}

void sendChanges() {
    view->surface.flush();
    if (view->surface.restarts != view->keysAtRestart && !view->keys.empty()) {
        WebDrawing keys;
        drawKeys(keys);
        view->changes.put(WebBatch::keysItem, std::move(keys.text));
    }
    if (!view->changes.empty()) view->server.sendChanges(view->changes);
    view->changes.clear();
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
    v.surface.retarget(&v.drawing, &v.changes);
    drawKeys(v.whole);
    if (lanesShown()) drawLanes(v.whole);
    v.server.sendWhole(v.whole);
    v.whole.clearAll();
}

}  // namespace

bool startWebView(const char* host, int port, const char* names) {
    view = new View;
    if (!view->server.start(host, port, names)) {
        delete view;
        view = nullptr;
        return false;
    }
    // An address that listens everywhere is none a browser can open: this
    // machine's own is given, and who else can now reach the run is said.
    const std::string h = host;
    const bool everywhere = h == "0.0.0.0" || h == "::";
    std::cerr << "Open " << view->server.url(everywhere ? (h == "::" ? "::1" : "127.0.0.1") : h)
              << " in a web browser" << std::endl;
    if (everywhere)
        std::cerr << "Listening on every address: anyone who can reach this machine on port "
                  << view->server.port() << " and has the token can drive this run." << std::endl;
    return true;
}

bool startWebViewOnDescriptor(int fd) {
    view = new View;
    if (!view->server.startOnDescriptor(fd)) {
        delete view;
        view = nullptr;
        return false;
    }
    return true;
}

void attachWebView(Windex& window, const char* title, const TimingRecord* lanes) {
    View& v = *view;
    v.window = &window;
    v.title = title;
    v.record = lanes;
    v.colours[webForeground] = rgb(config.red_fg, config.green_fg, config.blue_fg, "#000000");
    v.colours[webBackground] = rgb(config.red_bg, config.green_bg, config.blue_bg, "#ffffff");
    v.colours[webONE] = levelColours[ONE];
    v.colours[webZERO] = levelColours[ZERO];
    v.colours[webUNINITIALIZED] = levelColours[UNINITIALIZED];
    v.colours[webXXX] = levelColours[XXX];
    v.colours[webHIZ] = levelColours[HIZ];
    v.colours[webCursor] = rgb(config.red_sw, config.green_sw, config.blue_sw, "#ff0000");
    // The window exclusive-ors the outline with the sub-window colour and
    // the background together, so that on the background it shows in its
    // own colour.
    v.subWindowXor = pixelOf(v.colours[webCursor]) ^ pixelOf(v.colours[webBackground]);
    drawingSize(window, window.xPixels, window.yPixels);
    v.surface.retarget(&v.drawing, &v.changes);
    window.surface = &v.surface;
    window.eventSource = webViewEvent;
    // The switches' and pulsers' keys, in the order they were bound.
    const PhaseTwo& p2 = *phaseTwo;
    for (int j = 0; j < p2.numberOfSwitches; j++) {
        const KeyBinding& k = p2.activationsFromWindow[j];
        const int c = k.component;
        const char* label = p2.decal[c] && *p2.decal[c] ? p2.decal[c] : p2.kindName(c);
        v.keys.push_back(View::Key{k.keyChar & 255, c, label});
    }
}

// While the run goes on, what it draws is passed on every half frame, and
// every millisecond for a frame after an input: the batch holds each item's
// latest drawing only, and each page takes it when it has drawn what it
// had; when the run turns idle it goes at once (webViewWait), so that what a
// key sets off shows in the next frame.
void webViewStep() {
    if (!view) return;
    noticeLostDescriptor();
    if (!view->window) return;
    refreshLanes(false);
    if (view->server.wholeDrawingWanted()) sendWholeDrawing();
    // For a frame after an input, what it sets off goes out each
    // millisecond, so that the key's effect is in the page's next frame.
    const long long now = nowMs();
    const long long every = now - view->inputAtMs < webFrameMs ? 1 : webFrameMs / 2;
    if (now - view->lastBatchMs >= every) sendChanges();
}

void webViewWait(int stopFd) {
    if (!view) return;
    // The run waits: the lanes hold the present levels to their edge.
    refreshLanes(true);
    // Nothing more is coming: what waits goes out now, or, within a frame
    // of the last batch, when that frame is over.
    sendChanges();
    const int timeout = -1;
    struct pollfd sources[2] = {{view->server.wakeFd(), POLLIN, 0}, {stopFd, POLLIN, 0}};
    poll(sources, stopFd >= 0 ? 2 : 1, timeout);
}

void endWebView() {
    if (!view) return;
    if (view->window) {
        sendChanges();
        view->window->surface = nullptr;
        view->window->eventSource = nullptr;
    }
    // The process ends next: the server is left to it, so a run with no
    // page open ends at once. (It stays reachable: nothing is lost.)
    view->server.finish();
    leftToTheEnd = view;
    view = nullptr;
}

namespace {

struct WebViewObserver : RunObserver {
    unsigned watches() const override { return polls | waits | ends; }
    void polled(unsigned long) override { webViewStep(); }
    bool waitForInput(int stopFd) override {
        webViewWait(stopFd);
        return true;
    }
    void woke() override { webViewStep(); }
    void ended() override { endWebView(); }
};

}  // namespace

RunObserver& webViewObserver() {
    static WebViewObserver observer;
    return observer;
}

}  // namespace tessarel
