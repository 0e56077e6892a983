// Window -- the view arithmetic, the drawing primitives and the sub-window.
// Every primitive takes schematic coordinates and draws on the current
// surface in pixels; without one it does nothing.

#include "display/Window.h"

#include <cstdio>
#include <iostream>

namespace tessarel {

using std::cerr;
using std::endl;

// arrow, fleur, the four corners and the double arrows, by sub-window region
const int Windex::cursor_shape[10] = {2, 52, 134, 116, 136, 108, 108, 12, 116, 14};

// =============================================================================
// Drawing primitives, each scaled once here.

void Windex::clear() {
    if (surface) surface->clear();
}

void Windex::clearArea(int xs, int ys, int w, int h) {
    if (surface) surface->clearArea(xScale(xs), yScale(ys), wScale(w), hScale(h));
}

void Windex::clearBox(int xs, int ys, int w, int h) {
    if (surface) surface->clearArea(xScale(xs), yScale(ys), wScale(w) + 1, hScale(h) + 1);
}

void Windex::drawLine(int xs, int ys, int xe, int ye) {
    if (surface) surface->line(xScale(xs), yScale(ys), xScale(xe), yScale(ye));
}

void Windex::drawRectangle(int xs, int ys, int w, int h) {
    if (surface) surface->rectangle(xScale(xs), yScale(ys), wScale(w), hScale(h));
}

void Windex::drawFilledRectangle(int xs, int ys, int w, int h, Paint paint) {
    if (surface) surface->fill(xScale(xs), yScale(ys), wScale(w), hScale(h), paint);
}

void Windex::drawLineAcross(int xs, int ys, int w, int h, int x0, int y0, int x1, int y1) {
    if (!surface) return;
    const int x = xScale(xs), y = yScale(ys), pw = wScale(w), ph = hScale(h);
    surface->line(x + pw * x0 / 2, y + ph * y0 / 2, x + pw * x1 / 2, y + ph * y1 / 2);
}

// The scaled point is the text's baseline start; its background is painted.
void Windex::drawText(int xt, int yt, const char* s) {
    if (surface) surface->text(xScale(xt), yScale(yt), s);
}

void Windex::drawTimeAndQueue(unsigned long t, int q, int s) {
    char text[80];
    std::snprintf(text, sizeof text, "T=%lu Q=%d S=%d        ", t, q, s);
    if (!surface) return;
    surface->beginItem(timeLineItem);
    drawText(viewXs + (viewXe - viewXs) / 32, viewYs + (viewYe - viewYs) / 32, text);
    surface->endItem();
}

// =============================================================================
// The view. Single precision, truncated toward zero, multiplication before
// division: pixels must land where the layout arithmetic says.

int Windex::xScale(int xv) {
    if (viewXe == viewXs) return 0;
    return static_cast<int>(static_cast<float>(xPixels) * (static_cast<float>(xv - viewXs) /
                                                           static_cast<float>(viewXe - viewXs)));
}

int Windex::yScale(int yv) {
    if (viewYe == viewYs) return 0;
    return static_cast<int>(static_cast<float>(yPixels) * (static_cast<float>(yv - viewYs) /
                                                           static_cast<float>(viewYe - viewYs)));
}

int Windex::wScale(int w) {
    if (viewXe == viewXs) return 0;
    return static_cast<int>(static_cast<float>(xPixels) *
                            (static_cast<float>(w) / static_cast<float>(viewXe - viewXs)));
}

int Windex::hScale(int h) {
    if (viewYe == viewYs) return 0;
    return static_cast<int>(static_cast<float>(yPixels) *
                            (static_cast<float>(h) / static_cast<float>(viewYe - viewYs)));
}

// A view of zero width or height would divide by zero in the scaling: such
// a view is never taken.
void Windex::setView(int xs, int ys, int xe, int ye) {
    if (xe == xs || ye == ys) return;
    viewXs = xs;
    viewYs = ys;
    viewXe = xe;
    viewYe = ye;
}

void Windex::reviseView(int xa, int ya, int xb, int yb) {
    if (xPixels == 0 || yPixels == 0) return;
    const float xs = static_cast<float>(viewXs), ys = static_cast<float>(viewYs);
    const float dx = static_cast<float>(viewXe - viewXs), dy = static_cast<float>(viewYe - viewYs);
    const float px = static_cast<float>(xPixels), py = static_cast<float>(yPixels);
    setView(static_cast<int>(xs + dx * static_cast<float>(xa) / px),
            static_cast<int>(ys + dy * static_cast<float>(ya) / py),
            static_cast<int>(xs + dx * static_cast<float>(xb) / px),
            static_cast<int>(ys + dy * static_cast<float>(yb) / py));
}

void Windex::zoomAbout(int px, int py, float factor) {
    if (xPixels == 0 || yPixels == 0) return;
    const float xs = static_cast<float>(viewXs), ys = static_cast<float>(viewYs);
    const float dx = static_cast<float>(viewXe - viewXs), dy = static_cast<float>(viewYe - viewYs);
    const float spanX = dx * factor, spanY = dy * factor;
    const float max = static_cast<float>(schematicMax);
    if (spanX >= max || spanY >= max) {
        resetView();
        return;
    }
    if (spanX < minimumViewSpan || spanY < minimumViewSpan) return;
    const float sx = xs + dx * static_cast<float>(px) / static_cast<float>(xPixels);
    const float sy = ys + dy * static_cast<float>(py) / static_cast<float>(yPixels);
    int nxs = static_cast<int>(sx - (sx - xs) * factor);
    int nys = static_cast<int>(sy - (sy - ys) * factor);
    int nxe = nxs + static_cast<int>(spanX), nye = nys + static_cast<int>(spanY);
    // Kept inside schematic space by moving, not by shrinking.
    if (nxs < 0) nxe -= nxs, nxs = 0;
    if (nys < 0) nye -= nys, nys = 0;
    if (nxe > schematicMax) nxs -= nxe - schematicMax, nxe = schematicMax;
    if (nye > schematicMax) nys -= nye - schematicMax, nye = schematicMax;
    setView(nxs, nys, nxe, nye);
}

void Windex::getView(int* xs, int* ys, int* xe, int* ye) {
    *xs = viewXs;
    *ys = viewYs;
    *xe = viewXe;
    *ye = viewYe;
}

void Windex::resetView() { setView(0, 0, schematicMax, schematicMax); }

void Windex::showView() {
    cerr << "View: " << viewXs << " " << viewYs << " " << viewXe << " " << viewYe << endl;
}

// =============================================================================
// The sub-window: the middle quarter of the view on each axis.

void Windex::setSubWin() {
    const int a = (viewXe - viewXs) >> 3, b = (viewYe - viewYs) >> 3;
    subWinXs = viewXs + 3 * a;
    subWinXe = viewXs + 5 * a;
    subWinYs = viewYs + 3 * b;
    subWinYe = viewYs + 5 * b;
}

// On the window, drawing the outline twice in one place removes it.
void Windex::drawSubWindow() {
    if (surface)
        surface->subWindowOutline(xScale(subWinXs), yScale(subWinYs), wScale(subWinXe - subWinXs),
                                  hScale(subWinYe - subWinYs));
}

// The region of pixel (xp, yp): 0 outside, 1 the middle, 2-9 the edge and
// corner bands, one eighth wide. Top band first, then the middle rows, then
// the bottom band; left before right.
int Windex::pointInSubWindow(int xp, int yp) {
    const int xs = xScale(subWinXs), xe = xScale(subWinXe);
    const int ys = yScale(subWinYs), ye = yScale(subWinYe);
    const int dX = (xe - xs) >> 3, dY = (ye - ys) >> 3;
    int region;
    if (xp < xs || xp > xe || yp < ys || yp > ye)
        region = 0;
    else if (yp < ys + dY)
        region = xp < xs + dX ? 2 : xp > xe - dX ? 4 : 3;
    else if (yp < ye - dY)
        region = xp < xs + dX ? 5 : xp > xe - dX ? 6 : 1;
    else
        region = xp < xs + dX ? 7 : xp > xe - dX ? 9 : 8;
    setCursor(region);
    return region;
}
void Windex::subWinToViewWin() { setView(subWinXs, subWinYs, subWinXe, subWinYe); }

// Moves the sides that region `state` grabs by the pointer's movement from
// (xo, yo) to (xn, yn) pixels; each step is converted and truncated alone.
void Windex::adjustSubWindow(int state, int xn, int yn, int xo, int yo) {
    const float dx = static_cast<float>(viewXe - viewXs) * static_cast<float>(xn - xo) /
                     static_cast<float>(xPixels);
    const float dy = static_cast<float>(viewYe - viewYs) * static_cast<float>(yn - yo) /
                     static_cast<float>(yPixels);
    auto moved = [](int side, float d) { return static_cast<int>(static_cast<float>(side) + d); };
    int xs = subWinXs, ys = subWinYs, xe = subWinXe, ye = subWinYe;
    // region:        1  2  3  4  5  6  7  8  9
    // left side      x  x        x     x
    // top side       x  x  x  x
    // right side     x        x     x        x
    // bottom side    x                 x  x  x
    if (state == 1 || state == 2 || state == 5 || state == 7) xs = moved(xs, dx);
    if (state == 1 || state == 2 || state == 3 || state == 4) ys = moved(ys, dy);
    if (state == 1 || state == 4 || state == 6 || state == 9) xe = moved(xe, dx);
    if (state == 1 || state == 7 || state == 8 || state == 9) ye = moved(ye, dy);
    drawSubWindow();
    subWinXs = xs;
    subWinYs = ys;
    subWinXe = xe;
    subWinYe = ye;
    drawSubWindow();
}

}  // namespace tessarel
