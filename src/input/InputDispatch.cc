// InputDispatch -- input dispatch: switch keys, control characters, function and
// cursor keys, and the pointer's zoom and pan of the view.

#include "input/InputDispatch.h"

#include <iostream>

#include "display/DisplayPhase.h"
#include "elaboration/CircuitArrays.h"
#include "input/KeyOperations.h"

namespace tessarel {

using std::cerr;
using std::endl;

// Mode 0: the first corner of the next zoom, in pixels.
int viewXlast = 0;
int viewYlast = 0;

// Mode 1 drag: the sub-window region grabbed (0: none) and the last position.
static int panState = 0;
static int lastPanX = 0;
static int lastPanY = 0;

void keyCharacter(int c) {
    const PhaseTwo& p2 = *phaseTwo;
    for (int j = 0; j < p2.numberOfSwitches; j++) {
        if (p2.activationsFromWindow[j].keyChar != c) continue;
        const int cmp = p2.activationsFromWindow[j].component;
        if (p2.xEventTriggered[cmp])
            p2.xEventTriggered[cmp](cmp);
        else
            cerr << "Keyboard input maps to a component, but no function exists" << endl;
        return;
    }
    cerr << "Keyboard input:  Character (char=" << static_cast<char>(c) << ",int=" << c
         << ") with no corresponding component activation defined." << endl;
}

static void controlCharacter(int c) {
    switch (c) {
    case controlA: FunctionKeyOperate(controlAKey); break;  // least detail
    case controlL: FunctionKeyOperate(controlLKey); break;  // repaint
    case controlM: FunctionKeyOperate(controlMKey); break;  // more detail (also Return)
    case controlN: FunctionKeyOperate(controlNKey); break;  // less detail
    case controlZ: FunctionKeyOperate(controlZKey); break;  // most detail
    default: cerr << "Keyboard input:  Control character (int=" << c << ") unmapped." << endl;
    }
}

// One notch of the wheel zooms in to this much of the view.
static const float wheelZoomIn = 0.8f;

// Mode 1 redraws leave the interconnect lines out.
static void pointer(int code, int button, int px, int py) {
    PhaseFive& p5 = *phaseFive;
    Windex& w = *p5.windexPointer;
    const int mode = p5.newWindowingMode;
    if (code == buttonPressed) {
        if (button == 1) {
            if (mode) {
                panState = w.pointInSubWindow(px, py);
                if (panState != 0) {
                    lastPanX = px;
                    lastPanY = py;
                }
            } else {
                viewXlast = px;
                viewYlast = py;
            }
        } else if (button == 2) {
            if (mode) {
                w.subWinToViewWin();
                p5.redraw(0);
            } else {
                w.resetView();
                p5.redraw(1);
            }
        } else if (button == 3) {
            if (mode) {
                w.resetView();
                w.setSubWin();
                p5.redraw(0);
            } else {
                w.reviseView(viewXlast, viewYlast, px, py);
                p5.redraw(1);
            }
        } else if (button == 4 || button == 5) {
            // The wheel, in either mode: in about the pointer, or out; the
            // sub-window keeps to the middle of the new view.
            w.zoomAbout(px, py, button == 4 ? wheelZoomIn : 1 / wheelZoomIn);
            w.setSubWin();
            p5.redraw(1);
        }
    } else if (code == buttonReleased) {
        if (button == 1) {
            panState = 0;
            w.setCursor(0);
        }
    } else if (code == pointerDragged) {
        w.adjustSubWindow(panState, px, py, lastPanX, lastPanY);
        lastPanX = px;
        lastPanY = py;
    }
}

int anyWindowEvents() {
    Windex& w = *phaseFive->windexPointer;
    int code = noWindowEvent, word = 0;
    w.takeEvent(code, word);
    switch (code) {
    case noWindowEvent: return 0;
    case characterTyped:
        if (word > 31)
            keyCharacter(word);
        else
            controlCharacter(word);
        break;
    case functionKeyPressed: FunctionKeyOperate(word); break;
    case cursorKeyPressed: CursorKeyOperate(word); break;
    case buttonPressed:
    case buttonReleased:
    case pointerDragged:
        // The position comes unpacked, so it survives beyond 4095 pixels and
        // below 0 while dragging.
        pointer(code, static_cast<unsigned>(word) >> 24, w.pointerX, w.pointerY);
        break;
    }
    return 1;
}

namespace {

void takeEveryEvent() {
    while (anyWindowEvents()) {
    }
}

struct WindowInputObserver : RunObserver {
    unsigned watches() const override { return polls | waits; }
    void polled(unsigned long) override { takeEveryEvent(); }
    bool waitForInput(int stopFd) override {
        Windex& w = *phaseFive->windexPointer;
        if (w.eventSource) return false;
        w.waitForInput(-1, stopFd);
        return true;
    }
    void woke() override { takeEveryEvent(); }
};

}  // namespace

RunObserver& windowInputObserver() {
    static WindowInputObserver observer;
    return observer;
}

}  // namespace tessarel
