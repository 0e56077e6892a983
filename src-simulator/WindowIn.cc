// WindowIn -- input dispatch: switch keys, control characters, function and
// cursor keys, and the pointer's zoom and pan of the view.

#include "WindowIn.h"

#include <iostream>

#include "FandCOp.h"
#include "Ph2.h"
#include "Ph5.h"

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
        if (p2.activationsFromWindow[j][0] != c) continue;
        const int cmp = p2.activationsFromWindow[j][1];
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
    case 1: FunctionKeyOperate(27); break;   // Control-a: least detail
    case 12: FunctionKeyOperate(31); break;  // Control-l: repaint
    case 13: FunctionKeyOperate(35); break;  // Control-m, Return: more detail
    case 14: FunctionKeyOperate(29); break;  // Control-n: less detail
    case 26: FunctionKeyOperate(33); break;  // Control-z: most detail
    default:
        cerr << "Keyboard input:  Control character (int=" << c << ") unmapped." << endl;
    }
}

// Mode 1 redraws leave the interconnect lines out.
static void pointer(int code, int button, int px, int py) {
    PhaseFive& p5 = *phaseFive;
    Windex& w = *p5.windexPointer;
    const int mode = p5.newWindowingMode;
    if (code == 8) {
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
                w.clear();
                p5.drawSchematic();
                p5.drawPanes();
                w.setSubWin();
                w.drawSubWindow();
            } else {
                w.reviseView(viewXlast, viewYlast, px, py);
                p5.redraw(1);
            }
        }
    } else if (code == 9) {
        if (button == 1) {
            panState = 0;
            w.setCursor(0);
        }
    } else if (code == 10) {
        w.adjustSubWindow(panState, px, py, lastPanX, lastPanY);
        lastPanX = px;
        lastPanY = py;
    }
}

int anyWindowEvents() {
    Windex& w = *phaseFive->windexPointer;
    int code = 0, word = 0;
    w.checkEvent(code, word);
    switch (code) {
    case 0: return 0;
    case 1:
        if (word > 31)
            keyCharacter(word);
        else
            controlCharacter(word);
        break;
    case 2: FunctionKeyOperate(word); break;
    case 3: CursorKeyOperate(word); break;
    case 8:
    case 9:
    case 10:
        // The position comes unpacked, so it survives beyond 4095 pixels and
        // below 0 while dragging.
        pointer(code, static_cast<unsigned>(word) >> 24, w.pointerX, w.pointerY);
        break;
    }
    return 1;
}
