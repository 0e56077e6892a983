// Window -- the display window: the X server connection, the view (which
// rectangle of schematic space is shown), the sub-window and the drawing
// primitives. Primitives take schematic coordinates, turn them into pixels
// and draw on the current surface (display/Surface.h): the window's own, or
// a picture put in its place for a while; without a surface they do
// nothing, so the rest of the system runs unchanged without a display.
// Owned by the display phase. Xlib itself stays inside the window units
// (WindowConnection.cc, WindowEvents.cc, XSurface) and the timing window; a
// library built without the X window has WindowNoX.cc in their place.
#ifndef TESSAREL_DISPLAY_WINDOW_H
#define TESSAREL_DISPLAY_WINDOW_H

#include "display/Surface.h"
struct _XDisplay;  // Xlib's Display

namespace tessarel {

struct WindexX;      // the Xlib objects of an open window (window units only)
class TimingWindow;  // the timing diagram's window (display/TimingWindow.h)

// The window's size when -g gives none, or gives a width or height of 0.
const int defaultWindowWidth = 1025;
const int defaultWindowHeight = 825;

// What Windex::checkEvent took, and what its event word then holds.
enum WindowEventKind {
    noWindowEvent = 0,       // nothing to handle
    characterTyped = 1,      // the character (control characters below 32)
    functionKeyPressed = 2,  // the key's number: 1 for F1 ... 35 for F35
    cursorKeyPressed = 3,    // a CursorKey code (KeyOperations)
    buttonPressed = 8,       // button << 24 | x << 12 | y; the position also unpacked
    buttonReleased = 9,      // likewise
    pointerDragged = 10,     // x << 12 | y, with button 1 held
};

// Schematic space is the square (0, 0)-(schematicMax, schematicMax).
const int schematicMax = 16777215;

class Windex {
public:
    // CONNECTION
    _XDisplay* display;  // null when no display is open
    WindexX* x;          // window, contexts, hints, cursor, clips; null without display
    int screen;          // default screen number
    // GEOMETRY
    int xPixels, yPixels;                        // window size in pixels
    int viewXs, viewYs, viewXe, viewYe;          // the view, in schematic space
    int subWinXs, subWinYs, subWinXe, subWinYe;  // the sub-window, in schematic space
    int numClips;            // exposed rectangles gathered for one clipped redraw
    int pointerX, pointerY;  // pointer position of the last button or motion event, unpacked
    // SURFACE: where the primitives draw; the window's own while it is open
    // (owned by x), or another put here for a while (a picture; not owned,
    // and the window's put back after it); null: nothing is drawn.
    Surface* surface;
    // The timing window on the same connection, which takes the events that
    // are not the schematic's; null when none. Not owned.
    TimingWindow* timing;

    // DRAWING PASSES, which the display phase owns and sets: what an exposure
    // draws through the exposed rectangles (the sub-window outline follows),
    // and the full repaint. Null: nothing is drawn.
    void (*drawExposed)();
    void (*drawWhole)();
    // EVENTS FROM ELSEWHERE, set by whoever puts its input in the X
    // connection's place (the web view: the pages' inputs): takes at most
    // one event without waiting, as checkEvent does, with the same kinds and
    // event words, and sets pointerX and pointerY with a button or a drag.
    // Null: the window's own events (checkEvent). takeEvent picks.
    void (*eventSource)(Windex& window, int& eventType, int& keyChar);
    // LOSING THE DISPLAY: a window destroyed by another client is reported
    // ("The window was destroyed by another client -- ending the run.") and
    // ends the run through RunFlags' done, with displayLost set. A connection
    // whose server went away ("Lost the connection to the X server -- ending
    // the run.") cannot be returned to: the window forgets it and calls
    // this, which the driver gives the constructor, to write the run's end
    // and end the process; null, or on its return, the process ends with
    // status 4 at once.
    void (*endRunOnLostConnection)();

    static const int cursor_shape[10];  // cursor-font glyphs by sub-window region

    // Opens the display and the window titled labelString followed by the -W
    // text; with -X, or when the display cannot be opened (reported as
    // "Unable to open X Window"), the object has no display. A library built
    // without the X window never has one: a run that asks for one (no -X) is
    // told so in one line and goes on as with -X. The size is the -g
    // geometry's, with or without a display, so that a picture drawn without
    // one has the size the window would have; a -g size with a width or
    // height of 0 is reported on standard error and the default taken.
    // The first drawing never waits for the window to be shown: what is drawn
    // before it shows is drawn again by its first exposure.
    // `onLostConnection` is endRunOnLostConnection above, given here so that it
    // holds from the moment the connection opens.
    explicit Windex(const char* labelString, void (*onLostConnection)() = nullptr);
    ~Windex();
    // 1 when drawing reaches a surface: an open window, or a picture in its
    // place. Probes report as text only when it is 0.
    int hasDisplay() const { return surface != nullptr; }

    // DRAWING PRIMITIVES (schematic coordinates, scaled once each; the
    // surface's rules say which pixels they light)
    void clear();
    void clearArea(int xs, int ys, int w, int h);
    // Clears every pixel drawRectangle(xs, ys, w, h) lights and the inside:
    // one pixel more each way than clearArea.
    void clearBox(int xs, int ys, int w, int h);
    void drawLine(int xs, int ys, int xe, int ye);
    void drawRectangle(int xs, int ys, int w, int h);
    // paintForeground for the solid pane, levelPaint(level) for a level's
    void drawFilledRectangle(int xs, int ys, int w, int h, Paint paint);
    void drawText(int x, int y, const char* s);
    // A line across the box (xs, ys, w, h) between two of its points, each
    // given in halves of the box's pixel width and height (0, 1 or 2): its
    // ends lie on the box's outline, never a pixel beyond it, as scaling the
    // end points one by one could put them.
    void drawLineAcross(int xs, int ys, int w, int h, int x0, int y0, int x1, int y1);

    // VIEW (single precision, truncated toward zero)
    int xScale(int x);
    int yScale(int y);
    int wScale(int w);
    int hScale(int h);
    void setView(int xs, int ys, int xe, int ye);
    // Zooms to the part of the view under the pixel rectangle (xa, ya)-(xb, yb);
    // a rectangle of zero width or height is ignored.
    void reviseView(int xa, int ya, int xb, int yb);
    // The wheel: zooms the view by `factor` (below 1 in, above 1 out) about
    // the point under pixel (px, py), which stays under it. The view stays
    // inside schematic space (zoomed out past it, it is all of it) and
    // never narrower than minimumViewSpan.
    void zoomAbout(int px, int py, float factor);
    static constexpr int minimumViewSpan = 256;
    void getView(int* xs, int* ys, int* xe, int* ye);
    void resetView();
    void showView();

    // SUB-WINDOW
    void setSubWin();
    void drawSubWindow();
    int pointInSubWindow(int x, int y);
    void setCursor(int which);
    void subWinToViewWin();
    void adjustSubWindow(int state, int xn, int yn, int xo, int yo);

    void drawTimeAndQueue(unsigned long t, int q, int s);

    // EVENTS: takes at most one event without waiting; eventType is a
    // WindowEventKind, noWindowEvent when there is nothing to handle.
    // checkEvent takes the X connection's; takeEvent the event source's
    // while there is one, else checkEvent's.
    void checkEvent(int& eventType, int& keyChar);
    void takeEvent(int& eventType, int& keyChar) {
        if (eventSource)
            eventSource(*this, eventType, keyChar);
        else
            checkEvent(eventType, keyChar);
    }
    void repaint();  // full redraw of the schematic
    // Waits until the X connection has input, wakeFd (when not -1) is
    // readable, or timeoutMs passes (-1: no limit); returns at once without
    // a display.
    void waitForInput(int timeoutMs, int wakeFd = -1);

private:
    Windex(const Windex&) = delete;
    Windex& operator=(const Windex&) = delete;
};

}  // namespace tessarel

#endif
