// SvgSurface: the drawing requests as SVG elements that cover the pixels
// the X server lights for the same requests.
#include <gtest/gtest.h>

#include <set>
#include <sstream>
#include <string>
#include <utility>

#include "display/SvgSurface.h"

using namespace tessarel;

namespace {

SvgSurface blank() { return SvgSurface(100, 50, "#000000", "#FFFFFF", "#FF0000"); }

// The pixels that the fills of a body cover (every element must be a fill).
std::set<std::pair<int, int>> filledPixels(const std::string& body) {
    std::set<std::pair<int, int>> pixels;
    std::istringstream lines(body);
    std::string line;
    while (std::getline(lines, line)) {
        int x, y, w, h;
        char colour[8];
        if (std::sscanf(line.c_str(),
                        "<rect x=\"%d\" y=\"%d\" width=\"%d\" height=\"%d\" fill=\"%7[^\"]\"", &x,
                        &y, &w, &h, colour) != 5) {
            ADD_FAILURE() << "not a fill: " << line;
            continue;
        }
        for (int i = 0; i < w; i++)
            for (int j = 0; j < h; j++) pixels.insert({x + i, y + j});
    }
    return pixels;
}

}  // namespace

TEST(SvgSurface, PrimitivesCoverThePixelsOfTheirXRequests) {
    const struct {
        const char* what;
        void (*draw)(SvgSurface&);
        const char* element;
    } cases[] = {
        // A fill of width w covers w pixels from x.
        {"fill", [](SvgSurface& r) { r.fillColour(3, 4, 5, 6, "#123456"); },
         "<rect x=\"3\" y=\"4\" width=\"5\" height=\"6\" fill=\"#123456\" stroke=\"none\"/>\n"},
        {"fill of no width", [](SvgSurface& r) { r.fillColour(3, 4, 0, 6, "#123456"); }, ""},
        // Clearing with a width or height of 0 reaches the window's edge.
        {"clear to the edges", [](SvgSurface& r) { r.clearArea(10, 20, 0, 0); },
         "<rect x=\"10\" y=\"20\" width=\"90\" height=\"30\" fill=\"#FFFFFF\" stroke=\"none\"/>\n"},
        // Thin lines through pixel centres; both end pixels lit (square caps).
        {"line", [](SvgSurface& r) { r.line(1, 2, 30, 2); }, "<path d=\"M1.5 2.5L30.5 2.5\"/>\n"},
        {"line from left of the window", [](SvgSurface& r) { r.line(-3, -1, 0, 0); },
         "<path d=\"M-2.5 -0.5L0.5 0.5\"/>\n"},
        // An outline of width w spans w + 1 pixels.
        {"outline", [](SvgSurface& r) { r.rectangle(128, 44, 85, 29); },
         "<path d=\"M128.5 44.5h85v29h-85z\"/>\n"},
        {"bold line", [](SvgSurface& r) { r.boldLine(0, 5, 9, 5); },
         "<path d=\"M0 5L9 5\" stroke-width=\"2\" stroke-linecap=\"butt\"/>\n"},
        // Text over its background box: 6 pixels a character, 11 above the
        // baseline and 2 below.
        {"text", [](SvgSurface& r) { r.text(427, 235, "One"); },
         "<rect x=\"427\" y=\"224\" width=\"18\" height=\"13\" fill=\"#FFFFFF\" stroke=\"none\"/>\n"
         "<text x=\"427\" y=\"235\" fill=\"#000000\" stroke=\"none\" "
         "xml:space=\"preserve\">One</text>\n"},
        {"full ellipse", [](SvgSurface& r) { r.arc(10, 10, 20, 10, 0, 360 * 64); },
         "<ellipse cx=\"20.5\" cy=\"15.5\" rx=\"10.0\" ry=\"5.0\" fill=\"none\"/>\n"},
        // A quarter pie from three o'clock counterclockwise: up, as y grows down.
        {"filled quarter", [](SvgSurface& r) { r.pie(0, 0, 20, 20, 0, 90 * 64, paintZERO); },
         "<path d=\"M10.0 10.0L20.0 10.0A10.0 10.0 0 0 0 10.0 0.0z\" fill=\"#F0FFF0\" "
         "stroke=\"none\"/>\n"},
    };
    for (const auto& c : cases) {
        SvgSurface r = blank();
        c.draw(r);
        EXPECT_EQ(r.body, c.element) << c.what;
    }
}

TEST(SvgSurface, ClearingDropsEverythingDrawnBefore) {
    SvgSurface r = blank();
    r.line(0, 0, 5, 5);
    r.clear();
    EXPECT_EQ(r.body, "");
}

// The sub-window outline: the server numbers its pixels from the top left
// corner clockwise, each corner once, and lights those whose number mod 8 is
// below 4; the outline is drawn by exclusive-or, so a start pixel lit again
// as the last one (2 (w + h) mod 8 below 4) is not lit at all. Seen on the
// default window (256 x 206 at 384, 309) and on an 800 x 600 one (199 x 149
// at 299, 224).
TEST(SvgSurface, TheSubWindowOutlineHasTheServersDashes) {
    const struct {
        int x, y, w, h;
        int px, py;
        bool lit;
        const char* why;
    } cases[] = {
        {384, 309, 256, 206, 384, 309, true, "number 0, and 924 mod 8 is 4"},
        {384, 309, 256, 206, 387, 309, true, "number 3"},
        {384, 309, 256, 206, 388, 309, false, "number 4"},
        {384, 309, 256, 206, 391, 309, false, "number 7"},
        {384, 309, 256, 206, 392, 309, true, "number 8"},
        {384, 309, 256, 206, 640, 309, true, "top right corner, number 256"},
        {384, 309, 256, 206, 640, 312, true, "right side, number 259"},
        {384, 309, 256, 206, 640, 313, false, "right side, number 260"},
        {384, 309, 256, 206, 640, 515, false, "bottom right corner, number 462"},
        {384, 309, 256, 206, 387, 515, true, "bottom side, number 715"},
        {384, 309, 256, 206, 386, 515, false, "bottom side, number 716"},
        {384, 309, 256, 206, 384, 515, false, "bottom left corner, number 718"},
        {384, 309, 256, 206, 384, 513, true, "left side, number 720"},
        {384, 309, 256, 206, 384, 310, true, "left side, number 923"},
        {299, 224, 199, 149, 299, 224, false, "number 0 and again 696, a multiple of 8"},
        {299, 224, 199, 149, 300, 224, true, "number 1"},
        {299, 224, 199, 149, 299, 229, true, "left side, number 691"},
        {299, 224, 199, 149, 299, 225, false, "left side, number 695"},
    };
    for (const auto& c : cases) {
        SvgSurface r(1025, 825, "#000000", "#FFFFFF", "#FF0000");
        r.subWindowOutline(c.x, c.y, c.w, c.h);
        const auto pixels = filledPixels(r.body);
        EXPECT_EQ(pixels.count({c.px, c.py}) == 1, c.lit)
            << "(" << c.px << ", " << c.py << "): " << c.why;
        // Only the outline's own pixels.
        for (const auto& p : pixels) {
            const bool onSide =
                p.first == c.x || p.first == c.x + c.w || p.second == c.y || p.second == c.y + c.h;
            EXPECT_TRUE(onSide) << "(" << p.first << ", " << p.second << ") is off the outline";
        }
    }
}

// A zoomed view can make the outline far larger than the picture: only its
// pixels inside the picture are written, with the numbers they have on the
// whole outline (here beyond an int's range).
TEST(SvgSurface, OnlyTheSubWindowOutlinesPixelsInsideThePictureAreWritten) {
    SvgSurface r = blank();  // 100 x 50
    r.subWindowOutline(-1000003, 10, 2000000000, 30);
    const auto pixels = filledPixels(r.body);
    const struct {
        int x, y;
        bool lit;
        const char* why;
    } cases[] = {
        {0, 10, true, "top side, number 1000003"},
        {1, 10, false, "top side, number 1000004"},
        {96, 10, true, "top side, number 1000099"},
        {97, 10, false, "top side, number 1000100"},
        // The bottom side starts at number 2000000001 + 30 from x 1998999997:
        // x is number 3999000027 - x.
        {0, 40, true, "bottom side, number 3999000027"},
        {3, 40, true, "bottom side, number 3999000024"},
        {4, 40, false, "bottom side, number 3999000023"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(pixels.count({c.x, c.y}) == 1, c.lit)
            << "(" << c.x << ", " << c.y << "): " << c.why;
    // The left and right sides lie outside the picture.
    for (const auto& p : pixels) {
        EXPECT_TRUE(p.first >= 0 && p.first < 100) << p.first;
        EXPECT_TRUE(p.second == 10 || p.second == 40) << p.second;
    }
}

TEST(SvgSurface, TextIsEscapedForXml) {
    const struct {
        const char* text;
        const char* xml;
    } cases[] = {
        {"plain_name[0]", "plain_name[0]"},
        {"a<b&c>d", "a&lt;b&amp;c&gt;d"},
        {"\"quoted\" 'too'", "&quot;quoted&quot; &apos;too&apos;"},
        {"tab\there", "tab&#xFFFD;here"},        // XML has no place for control characters,
        {"\x7F\x85", "&#xFFFD;&#xFFFD;"},        // nor for DEL and the C1 controls
        {"caf\xE9 \xB5s", "caf&#xE9; &#xB5;s"},  // ISO 8859-1, as the window's font has it
        {"", ""},
    };
    for (const auto& c : cases) {
        std::string out;
        appendXmlText(out, c.text);
        EXPECT_EQ(out, c.xml) << c.text;
    }
}

TEST(SvgSurface, TheDocumentIsTheWindowsSizeOnItsBackground) {
    SvgSurface r(800, 600, "#0000FF", "#FFFF00", "#00FF00");
    r.line(0, 0, 1, 1);
    const std::string doc = r.document();
    EXPECT_EQ(doc.rfind("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<svg ", 0), 0u);
    EXPECT_NE(doc.find("version=\"1.1\" width=\"800\" height=\"600\" viewBox=\"0 0 800 600\""),
              std::string::npos);
    EXPECT_NE(doc.find("<rect x=\"0\" y=\"0\" width=\"800\" height=\"600\" fill=\"#FFFF00\"/>"),
              std::string::npos);
    EXPECT_NE(doc.find("stroke=\"#0000FF\""), std::string::npos);
    EXPECT_NE(doc.find(r.body), std::string::npos);
    EXPECT_EQ(doc.substr(doc.size() - 12), "</g>\n</svg>\n");
}
