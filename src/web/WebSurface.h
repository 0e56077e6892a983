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
    // Where the commands go from now on; never null. With a batch, what is
    // drawn goes on into it: an item's drawing as that item's, the rest in
    // order as it comes (flush() passes on what waits in `drawing`), and
    // clearing everything restarts the batch.
    void retarget(WebDrawing* drawing, WebBatch* batch = nullptr) {
        flush();
        target = drawing;
        this->batch = batch;
    }
    // Passes what the target holds on to the batch (with one).
    void flush();

    void clear() override;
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
    void beginItem(int item) override;
    void endItem() override;

    // The pixel size that a clearArea of width or height 0 reaches to.
    int width = 0, height = 0;
    // How many times everything was cleared into a batch: a whole repaint,
    // after which what depends on the view is told anew.
    unsigned long restarts = 0;

private:
    WebDrawing* target;
    WebBatch* batch = nullptr;
    int item = WebBatch::noItem;  // the item being drawn
};

// The page's paint for a surface's paint.
WebPaint webPaintOf(Paint paint);

}  // namespace tessarel

#endif
