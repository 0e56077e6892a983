// WindowNoX -- the window units of a library built without X11
// (TESSAREL_X11=OFF, or no Xlib found): a Windex never has a display, the
// timing window never opens, and a run that asks for a window (no -X) is
// told once that there is none and runs as with -X. Only such a library
// compiles this unit, in place of WindowConnection.cc, WindowEvents.cc,
// XSurface.cc and TimingWindow.cc.

#include <iostream>

#include "config/Configuration.h"
#include "display/Geometry.h"
#include "display/TimingWindow.h"
#include "display/Window.h"

namespace tessarel {

// What a run that asks for a window reads in a build without one.
static const char noXWindow[] = "This build has no X window -- use --web or -X; running as with -X";

// Without a display the view still works, on the size -g gives.
Windex::Windex(const char*, void (*onLostConnection)())
    : display(nullptr), x(nullptr), screen(0), xPixels(defaultWindowWidth),
      yPixels(defaultWindowHeight), viewXs(0), viewYs(0), viewXe(schematicMax),
      viewYe(schematicMax), subWinXs(0), subWinYs(0), subWinXe(0), subWinYe(0), numClips(0),
      pointerX(0), pointerY(0), surface(nullptr), timing(nullptr), drawExposed(nullptr),
      drawWhole(nullptr), eventSource(nullptr), endRunOnLostConnection(onLostConnection) {
    char geometry[sizeof config.XW_geometry];
    windowGeometry(config.XW_geometry, geometry, sizeof geometry, &xPixels, &yPixels);
    setSubWin();
    if (!config.useXDisplay) return;
    std::cerr << noXWindow << std::endl;
    config.useXDisplay = 0;
}

Windex::~Windex() = default;

void Windex::setCursor(int) {}

void Windex::checkEvent(int& eventType, int&) { eventType = noWindowEvent; }

void Windex::repaint() {
    if (drawWhole) drawWhole();
}

void Windex::waitForInput(int, int) {}

// The timing window: never open.
TimingWindow::TimingWindow(Windex& schematicWindow, const TimingRecord& timingRecord, const char*)
    : schematic(schematicWindow), record(timingRecord), x(nullptr), changed(false), drawnNow(0),
      drawnChanges(0), drawnAt(0) {}
TimingWindow::~TimingWindow() = default;
void TimingWindow::refresh(bool) {}
void TimingWindow::takeEvent(const _XEvent&) {}
bool TimingWindow::owns(unsigned long) const { return false; }
void TimingWindow::zoom(int) {}
void TimingWindow::scroll(int) {}
void TimingWindow::home() {}
void TimingWindow::follow() {}
void TimingWindow::putCursor(int) {}

}  // namespace tessarel
