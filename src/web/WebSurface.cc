// WebSurface -- the drawing surface of the web view.

#include "web/WebSurface.h"

namespace tessarel {

WebPaint webPaintOf(Paint paint) {
    switch (paint) {
    case paintONE: return webONE;
    case paintZERO: return webZERO;
    case paintUNINITIALIZED: return webUNINITIALIZED;
    case paintXXX: return webXXX;
    case paintHIZ: return webHIZ;
    case paintBackground: return webBackground;
    case paintCursor: return webCursor;
    case paintForeground: break;
    }
    return webForeground;
}

void WebSurface::flush() {
    if (!batch || target->text.empty()) return;
    batch->put(item, std::move(target->text));
    target->text.clear();
}

// Everything drawn before a clear is gone from the drawing, so it need not
// be sent.
void WebSurface::clear() {
    if (batch) {
        target->text.clear();
        batch->restart();
        restarts++;
    }
    target->clear();
}

void WebSurface::beginItem(int key) {
    flush();
    item = key;
}

void WebSurface::endItem() {
    flush();
    item = WebBatch::noItem;
}

// A side of 0 reaches the edge, as the window's clearing does.
void WebSurface::clearArea(int x, int y, int w, int h) {
    if (w == 0) w = width - x;
    if (h == 0) h = height - y;
    if (w > 0 && h > 0) target->clearArea(x, y, w, h);
}

void WebSurface::fill(int x, int y, int w, int h, Paint paint) {
    if (w > 0 && h > 0) target->fill(webPaintOf(paint), x, y, w, h);
}

void WebSurface::pie(int x, int y, int w, int h, int angle1, int angle2, Paint paint) {
    target->pie(webPaintOf(paint), x, y, w, h, angle1, angle2);
}

void WebSurface::setClip(const PixelRect* rects, int n) {
    if (n > 16) n = 16;
    int xywh[4 * 16];
    for (int i = 0; i < n; i++) {
        xywh[4 * i] = rects[i].x;
        xywh[4 * i + 1] = rects[i].y;
        xywh[4 * i + 2] = rects[i].w;
        xywh[4 * i + 3] = rects[i].h;
    }
    target->clip(xywh, n);
}

}  // namespace tessarel
