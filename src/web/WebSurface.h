// WebSurface -- the drawing surface of the web view: every primitive becomes
// one drawing command (WebDrawing) for the pages, in the same pixels the
// window would light. What it writes into is switched by the web view: the
// batch of changes that goes to every page, or a whole drawing for the pages
// that want one.
#ifndef TESSAREL_WEB_WEB_SURFACE_H
#define TESSAREL_WEB_WEB_SURFACE_H

#include "display/Surface.h"
#include "web/WebProtocol.h"

namespace tessarel {

class WebSurface : public Surface {
public:
    explicit WebSurface(WebDrawing* target) : target(target) {}
    // Where the commands go from now on; never null.
    void retarget(WebDrawing* drawing) { target = drawing; }

    void clear() override { target->clear(); }
    void clearArea(int x, int y, int w, int h) override;
    void line(int xs, int ys, int xe, int ye) override { target->line(xs, ys, xe, ye); }
    void boldLine(int xs, int ys, int xe, int ye) override { target->boldLine(xs, ys, xe, ye); }
    void rectangle(int x, int y, int w, int h) override { target->rectangle(x, y, w, h); }
    void arc(int x, int y, int w, int h, int angle1, int angle2) override {
        target->arc(x, y, w, h, angle1, angle2);
    }
    void fill(int x, int y, int w, int h, Paint paint) override;
    void pie(int x, int y, int w, int h, int angle1, int angle2, Paint paint) override;
    void text(int x, int y, const char* s) override { target->textAt(x, y, s); }
    void subWindowOutline(int x, int y, int w, int h) override { target->subWindow(x, y, w, h); }
    void setClip(const PixelRect* rects, int n) override;
    void clearClip() override { target->unclip(); }

    // The pixel size that a clearArea of width or height 0 reaches to.
    int width = 0, height = 0;

private:
    WebDrawing* target;
};

// The page's paint for a surface's paint.
WebPaint webPaintOf(Paint paint);

}  // namespace tessarel

#endif
