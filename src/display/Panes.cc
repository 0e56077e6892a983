// Panes -- levels drawn in panes. Every pane is cleared first, outline and
// all, so a new value needs no other erasing and looks the same whatever
// came before it.

#include "display/Panes.h"

#include "display/DisplayPhase.h"

namespace tessarel {

static Windex& window() { return *phaseFive->windexPointer; }

// Single precision, truncated toward zero; the halvings are integer divisions.
void shrink(float sf, int x, int y, int w, int h, int& xs, int& ys, int& ws, int& hs) {
    hs = static_cast<int>(static_cast<float>(h) * sf);
    ws = static_cast<int>(static_cast<float>(w) * sf);
    xs = static_cast<int>(static_cast<float>(x) + static_cast<float>((w - ws) / 2));
    ys = static_cast<int>(static_cast<float>(y) + static_cast<float>((h - hs) / 2));
}

static bool isLevel(SignalValue sv) { return sv >= ZERO && sv <= ONE; }

// The level's own fill colour over the rectangle.
static void fillWithLevel(SignalValue sv, int x, int y, int w, int h) {
    window().drawFilledRectangle(x, y, w, h, levelPaint(sv));
}

// clang-format off
//   level           coloured (probe)        plain (switch)
//   ZERO            fill #F0FFF0, outline   outline: an empty box
//   ONE             fill #008000, outline   solid foreground box
//   XXX             fill #FF8C00, outline   outline and both diagonals
//   UNINITIALIZED   fill #FFFFFF, outline   outline and the rising diagonal
//   HIZ             fill #FFEBCD, outline   outline and a middle line
// clang-format on
void drawPane(int x, int y, int w, int h, SignalValue sv, bool is_probe, float shrinkFactor) {
    if (!isLevel(sv)) return;
    int xs, ys, ws, hs;
    shrink(shrinkFactor, x, y, w, h, xs, ys, ws, hs);
    Windex& win = window();
    win.clearBox(xs, ys, ws, hs);
    if (is_probe) {
        fillWithLevel(sv, xs, ys, ws, hs);
        win.drawRectangle(xs, ys, ws, hs);
        return;
    }
    switch (sv) {
    case ZERO: win.drawRectangle(xs, ys, ws, hs); break;
    case ONE: win.drawFilledRectangle(xs, ys, ws, hs, paintForeground); break;
    // The lines run between the outline's own pixels, so the outline and
    // its clear hold every pixel a level lights: the next level leaves none
    // behind.
    case XXX:
        win.drawRectangle(xs, ys, ws, hs);
        win.drawLineAcross(xs, ys, ws, hs, 0, 0, 2, 2);
        win.drawLineAcross(xs, ys, ws, hs, 0, 2, 2, 0);
        break;
    case UNINITIALIZED:
        win.drawRectangle(xs, ys, ws, hs);
        win.drawLineAcross(xs, ys, ws, hs, 0, 2, 2, 0);
        break;
    case HIZ:
        win.drawRectangle(xs, ys, ws, hs);
        win.drawLineAcross(xs, ys, ws, hs, 0, 1, 2, 1);
        break;
    }
}

void drawPane_byte(int x, int y, int w, int h, SignalValue* sv, bool, float shrinkFactor) {
    int xs, ys, ws, hs;
    shrink(shrinkFactor, x, y, w, h, xs, ys, ws, hs);
    const int d = hs / 8;
    const int b = static_cast<int>(d * 0.7);
    Windex& win = window();
    for (int i = 0; i < 8; i++) {
        if (!isLevel(sv[i])) continue;
        win.clearArea(xs, ys + i * d, ws, b);
        fillWithLevel(sv[i], xs, ys + i * d, ws, b);
        win.drawRectangle(xs, ys + i * d, ws, b);
    }
}

// Unlike the vertical form, each step is cleared whole, gap included.
void drawPane_byte_h(int x, int y, int w, int h, SignalValue* sv, bool, float shrinkFactor) {
    int xs, ys, ws, hs;
    shrink(shrinkFactor, x, y, w, h, xs, ys, ws, hs);
    const int d = ws / 8;
    const int b = static_cast<int>(d * 0.7);
    Windex& win = window();
    for (int i = 0; i < 8; i++) {
        if (!isLevel(sv[i])) continue;
        win.clearArea(xs + i * d, ys, d, hs);
        fillWithLevel(sv[i], xs + i * d, ys, b, hs);
        win.drawRectangle(xs + i * d, ys, b, hs);
    }
}

// The digit is as high as the pane and half as wide, centred with room for
// the point at its lower right; a stroke is an eighth of its height.
//        a
//      f   b
//        g
//      e   c
//        d   .
void drawSegments(int x, int y, int w, int h, const SignalValue seg[8]) {
    int xs, ys, ws, hs;
    shrink(0.4f, x, y, w, h, xs, ys, ws, hs);
    const int H = hs, W = hs / 2, t = hs / 8, half = hs / 2;
    const int x0 = xs + (ws - W) / 2 - t, y0 = ys;
    const int upper = y0 + t, lower = y0 + half + t / 2, tall = half - t - t / 2;
    const int across[8][4] = {
        {x0 + t, y0, W - 2 * t, t},                 // a
        {x0 + W - t, upper, t, tall},               // b
        {x0 + W - t, lower, t, tall},               // c
        {x0 + t, y0 + H - t, W - 2 * t, t},         // d
        {x0, lower, t, tall},                       // e
        {x0, upper, t, tall},                       // f
        {x0 + t, y0 + half - t / 2, W - 2 * t, t},  // g
        {x0 + W + t / 2, y0 + H - t, t, t},         // the point
    };
    Windex& win = window();
    win.clearArea(xs, ys, ws, hs);
    for (int i = 0; i < 8; i++) {
        if (!isLevel(seg[i])) continue;
        const int* r = across[i];
        fillWithLevel(seg[i], r[0], r[1], r[2], r[3]);
        win.drawRectangle(r[0], r[1], r[2], r[3]);
    }
}

}  // namespace tessarel
