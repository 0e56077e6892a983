// The view arithmetic of the window, on a window object without a display:
// schematic coordinates to pixels, zooming to a pixel rectangle, the placing
// of the sub-window, the size that -g gives, and the primitives drawn into
// an SVG surface.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <string>

#include "config/CommandLine.h"
#include "display/SvgSurface.h"
#include "display/Window.h"

using namespace tessarel;

namespace {

class WindowView : public testing::Test {
protected:
    void SetUp() override {
        config.useXDisplay = 0;
        window = new Windex("Tessarel v20200116");
        window->xPixels = 1025;
        window->yPixels = 825;
        // After the pixel size is set, resetView makes the view span 0 to schematicMax on both
        // axes, as the second test checks.
        window->resetView();
    }
    void TearDown() override { delete window; }
    void expectView(int xs, int ys, int xe, int ye) {
        // Starting at -1, any output that getView leaves unwritten shows up as a mismatch instead
        // of passing by chance.
        int a = -1, b = -1, c = -1, d = -1;
        window->getView(&a, &b, &c, &d);
        EXPECT_EQ(a, xs);
        EXPECT_EQ(b, ys);
        EXPECT_EQ(c, xe);
        EXPECT_EQ(d, ye);
    }
    Windex* window = nullptr;
};

}  // namespace

TEST_F(WindowView, WithoutADisplayNothingIsOpened) {
    EXPECT_EQ(window->display, nullptr);
    EXPECT_EQ(window->hasDisplay(), 0);
    // Every primitive returns at once.
    window->clear();
    window->clearArea(0, 0, 10, 10);
    window->drawLine(0, 0, 100, 100);
    window->drawRectangle(0, 0, 100, 100);
    window->drawFilledRectangle(0, 0, 100, 100, paintXXX);
    window->drawText(5, 5, "text");
    window->drawSubWindow();
    window->drawTimeAndQueue(120, 3, 0);
}

TEST_F(WindowView, WholeSpaceMapsOntoTheWholeWindow) {
    expectView(0, 0, schematicMax, schematicMax);
    // The far edge of the whole space lands on the full pixel width across and the full height
    // down.
    EXPECT_EQ(window->xScale(schematicMax), 1025);
    EXPECT_EQ(window->xScale(0), 0);
    EXPECT_EQ(window->yScale(schematicMax), 825);
    EXPECT_EQ(window->wScale(schematicMax), 1025);
    EXPECT_EQ(window->hScale(schematicMax), 825);
    // showView writes the four view bounds to standard error, so that stream is captured and
    // compared.
    testing::internal::CaptureStderr();
    window->showView();
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "View: 0 0 16777215 16777215\n");
}

TEST_F(WindowView, ScalingIsRelativeToTheViewAndTruncatesTowardZero) {
    window->setView(1000, 2000, 9000, 10000);
    window->xPixels = 800;
    window->yPixels = 600;
    // View x 1000..9000 on 800 pixels: (5000 - 1000) * 800 / 8000 = 400. View y 2000..10000 on 600
    // pixels: (6000 - 2000) * 600 / 8000 = 300. The w and h forms scale a length, not a position:
    // 8000 * 800 / 8000 = 800. The pixel counts are read at each call, after setView.
    EXPECT_EQ(window->xScale(5000), 400);
    EXPECT_EQ(window->yScale(2000), 0);
    EXPECT_EQ(window->yScale(6000), 300);
    EXPECT_EQ(window->wScale(8000), 800);
    EXPECT_EQ(window->hScale(4000), 300);

    window->setView(0, 0, 1000, 1000);
    window->xPixels = 3;
    window->yPixels = 3;
    // 1000 units on 3 pixels: 500 * 3 / 1000 = 1.5 gives 1, and 999 * 3 / 1000 = 2.997 gives 2.
    EXPECT_EQ(window->xScale(500), 1);
    EXPECT_EQ(window->wScale(999), 2);
    EXPECT_EQ(window->xScale(-1), 0);     // -0.003 truncates to 0, not -1
    EXPECT_EQ(window->yScale(-400), -1);  // -1.2 truncates to -1, not -2
    EXPECT_EQ(window->hScale(-400), -1);
}

TEST_F(WindowView, ZoomTakesThePartOfTheViewUnderThePixelRectangle) {
    // The top left of the whole window: 512 / 1025 of 16777215 is 8380423.5 and 412 / 825 of it is
    // 8378439.49, both cut to whole units.
    window->reviseView(0, 0, 512, 412);
    expectView(0, 0, 8380423, 8378439);

    // All four corners come from the view as it was before the call.
    window->setView(1000, 2000, 9000, 10000);
    window->xPixels = 800;
    window->yPixels = 600;
    // Each pixel covers 10 units across and 8000 / 600 down: 100 gives 1000 + 1000 = 2000, 700
    // gives 8000, 150 gives 2000 + 2000 = 4000 and 450 gives 8000.
    window->reviseView(100, 150, 700, 450);
    expectView(2000, 4000, 8000, 8000);
}

TEST_F(WindowView, ZoomMultipliesBeforeItDivides) {
    // 16777215 x 13 / 100 in single precision rounds up to 2181038; dividing
    // first, or computing exactly, would give 2181037.
    window->xPixels = 100;
    window->yPixels = 100;
    // The far corner comes the same way: 51 / 100 of 16777215 is 8556379.65, giving 8556380, and
    // 52 / 100 is 8724151.8, giving 8724152.
    window->reviseView(13, 26, 51, 52);
    expectView(2181038, 4362076, 8556380, 8724152);
}

TEST_F(WindowView, ZoomToAnEmptyRectangleIsIgnored) {
    window->setView(100, 200, 900, 800);
    // A rectangle with no width, and in the next call one with no height, leaves the view as it
    // was.
    window->reviseView(10, 10, 10, 50);
    expectView(100, 200, 900, 800);
    window->reviseView(10, 30, 50, 30);
    expectView(100, 200, 900, 800);
    window->reviseView(0, 0, 1025, 825);  // the whole window: the same view
    expectView(100, 200, 900, 800);
}

TEST_F(WindowView, SubWindowCoversTheMiddleQuarter) {
    // An eighth of the whole space, 16777215 / 8, is cut to 2097151. The sub-window runs from 3 to
    // 5 such eighths, 6291453 to 10485755, on each axis.
    window->setSubWin();
    EXPECT_EQ(window->subWinXs, 6291453);
    EXPECT_EQ(window->subWinXe, 10485755);
    EXPECT_EQ(window->subWinYs, 6291453);
    EXPECT_EQ(window->subWinYe, 10485755);

    // An eighth of a negative extent rounds toward minus infinity.
    window->setView(100, 0, 19, 80);
    // Here x runs from 100 down to 19, an extent of -81, whose eighth is -11: 100 - 33 = 67 and
    // 100 - 55 = 45. On y, 0..80 gives 10 an eighth, so 30 and 50.
    window->setSubWin();
    EXPECT_EQ(window->subWinXs, 67);
    EXPECT_EQ(window->subWinXe, 45);
    EXPECT_EQ(window->subWinYs, 30);
    EXPECT_EQ(window->subWinYe, 50);
}

TEST(WindowGeometry, WithoutADisplayTheWindowHasTheSizeThatGGives) {
    // program_invocation_name is the GNU C library's copy of argv[0], which begins the message.
    const std::string zeroSide = std::string(program_invocation_name) +
                                 ": window size of -g %s has a side of 0 -- ignored\n";
    const struct {
        const char* geometry;
        int width, height;
        bool reported;
    } cases[] = {
        {"", 1025, 825, false},
        {"800x600", 800, 600, false},
        {"640x480-0-0", 640, 480, false},
        {"+10+20", 1025, 825, false},  // a position alone keeps the default size
        {"0x0", 1025, 825, true},      // X makes no window of no width or height
        {"0x600+5+5", 1025, 825, true},
        {"800x0", 1025, 825, true},
    };
    config.useXDisplay = 0;
    for (const auto& c : cases) {
        std::snprintf(config.XW_geometry, sizeof config.XW_geometry, "%s", c.geometry);
        testing::internal::CaptureStderr();
        // Building the window parses the geometry and reports a side of zero, so standard error is
        // captured around its construction.
        Windex window("Tessarel v20200116");
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(window.xPixels, c.width) << c.geometry;
        EXPECT_EQ(window.yPixels, c.height) << c.geometry;
        char expected[200];
        // The geometry is filled into the message so that each case compares the exact text;
        // unreported cases expect nothing.
        std::snprintf(expected, sizeof expected, zeroSide.c_str(), c.geometry);
        EXPECT_EQ(err, c.reported ? expected : "") << c.geometry;
    }
    // Emptied so that later windows get the default 1025 by 825 that the empty geometry gives.
    config.XW_geometry[0] = '\0';
}

TEST_F(WindowView, OnASurfacePrimitivesDrawScaled) {
    SvgSurface picture(1025, 825, "#000000", "#FFFFFF", "#FF0000");
    // A surface on the window counts as a display, so the primitives draw into the SVG instead of
    // returning.
    window->surface = &picture;
    EXPECT_EQ(window->hasDisplay(), 1);  // so probes draw rather than print
    const int half = schematicMax / 2;   // pixel 512 across, 412 down
    const struct {
        const char* what;
        void (*draw)(Windex&, int);
        const char* element;
    } cases[] = {
        {"line", [](Windex& w, int v) { w.drawLine(0, 0, v, v); },
         "<path d=\"M0.5 0.5L512.5 412.5\"/>\n"},
        {"outline", [](Windex& w, int v) { w.drawRectangle(v, v, v, v); },
         "<path d=\"M512.5 412.5h512v412h-512z\"/>\n"},
        {"foreground fill",
         [](Windex& w, int v) { w.drawFilledRectangle(0, 0, v, v, paintForeground); },
         "<rect x=\"0\" y=\"0\" width=\"512\" height=\"412\" fill=\"#000000\" stroke=\"none\"/>\n"},
        {"ONE", [](Windex& w, int v) { w.drawFilledRectangle(0, 0, v, v, paintONE); },
         "<rect x=\"0\" y=\"0\" width=\"512\" height=\"412\" fill=\"#008000\" stroke=\"none\"/>\n"},
        {"ZERO", [](Windex& w, int v) { w.drawFilledRectangle(0, 0, v, v, paintZERO); },
         "<rect x=\"0\" y=\"0\" width=\"512\" height=\"412\" fill=\"#F0FFF0\" stroke=\"none\"/>\n"},
        {"UNINITIALIZED",
         [](Windex& w, int v) { w.drawFilledRectangle(0, 0, v, v, paintUNINITIALIZED); },
         "<rect x=\"0\" y=\"0\" width=\"512\" height=\"412\" fill=\"#FFFFFF\" stroke=\"none\"/>\n"},
        {"XXX", [](Windex& w, int v) { w.drawFilledRectangle(0, 0, v, v, paintXXX); },
         "<rect x=\"0\" y=\"0\" width=\"512\" height=\"412\" fill=\"#FF8C00\" stroke=\"none\"/>\n"},
        {"HIZ", [](Windex& w, int v) { w.drawFilledRectangle(0, 0, v, v, paintHIZ); },
         "<rect x=\"0\" y=\"0\" width=\"512\" height=\"412\" fill=\"#FFEBCD\" stroke=\"none\"/>\n"},
        {"clear", [](Windex& w, int v) { w.clearArea(v, v, v, v); },
         "<rect x=\"512\" y=\"412\" width=\"512\" height=\"412\" fill=\"#FFFFFF\" "
         "stroke=\"none\"/>\n"},
    };
    for (const auto& c : cases) {
        // Emptied before each case so that the body holds only the element this case draws.
        picture.clear();
        // The outline and clear cases pass half as both corner and size, which gives 512 by 412
        // pixels at 512, 412. Lines and outlines land on half pixels, fills on whole ones.
        c.draw(*window, half);
        EXPECT_EQ(picture.body, c.element) << c.what;
    }
    // Unhooked before the picture goes out of scope, which also puts hasDisplay back to 0.
    window->surface = nullptr;
    EXPECT_EQ(window->hasDisplay(), 0);
}
