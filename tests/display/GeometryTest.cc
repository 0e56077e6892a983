// Reading the -g text without an X server. Each case's parts and values are
// what X's own geometry reader gives; where Xlib is at hand (every build on
// a machine with libx11-dev, whether or not the library has the X window)
// each case, and a few texts more, is also read by XParseGeometry and the
// two must agree in the parts found and every value stored.
#include <gtest/gtest.h>

#include <climits>

#include "display/Geometry.h"

#ifdef TESSAREL_TEST_XLIB
#include <X11/Xutil.h>

using namespace tessarel;
static_assert(geometryX == XValue && geometryY == YValue && geometryWidth == WidthValue &&
                  geometryHeight == HeightValue && geometryXNegative == XNegative &&
                  geometryYNegative == YNegative,
              "the parts' bits are X's");
#endif

namespace {

const int W = geometryWidth, H = geometryHeight, X = geometryX, Y = geometryY;
const int XN = geometryXNegative, YN = geometryYNegative;

// What one reading stored; a part not found keeps the sentinel.
struct Reading {
    int mask;
    int x = -7, y = -7;
    unsigned width = 7, height = 7;
};

template <typename Reader>
Reading readWith(Reader reader, const char* text) {
    Reading r{0};
    r.mask = reader(text, &r.x, &r.y, &r.width, &r.height);
    return r;
}

const struct {
    const char* text;
    int mask;
    int x, y;
    unsigned width, height;
} cases[] = {
    // text                      parts                 x    y   width       height
    {"",                         0,                   -7,  -7,  7,          7},
    {"800x600",                  W | H,               -7,  -7,  800,        600},
    {"=800x600",                 W | H,               -7,  -7,  800,        600},
    {"800X600",                  W | H,               -7,  -7,  800,        600},
    {"800x600+10+20",            W | H | X | Y,        10,  20, 800,        600},
    {"640x480-0-0",              W | H | X | Y | XN | YN, 0, 0, 640,        480},
    {"640x480-5+7",              W | H | X | Y | XN,  -5,   7,  640,        480},
    {"+10+20",                   X | Y,                10,  20, 7,          7},
    {"+10",                      X,                    10, -7,  7,          7},
    {"-10-20",                   X | Y | XN | YN,     -10, -20, 7,          7},
    {"800",                      W,                   -7,  -7,  800,        7},
    {"x600",                     H,                   -7,  -7,  7,          600},
    {"0x0",                      W | H,               -7,  -7,  0,          0},
    {"0x600+5+5",                W | H | X | Y,        5,   5,  0,          600},
    // A number may carry a sign of its own; the offset's sign still decides
    // which edge it counts from, and a sign alone reads as 0.
    {"800x-5",                   W | H,               -7,  -7,  800,        0u - 5u},
    {"800x+5",                   W | H,               -7,  -7,  800,        5},
    {"800x+",                    W | H,               -7,  -7,  800,        0},
    {"+-3+4",                    X | Y,               -3,   4,  7,          7},
    {"--3",                      X | XN,               3,  -7,  7,          7},
    {"++",                       X,                    0,  -7,  7,          7},
    // Digits beyond an int wrap.
    {"4294967296x1",             W | H,               -7,  -7,  0,          1},
    {"+2147483648",              X,              INT_MIN,  -7,  7,          7},
    // Anything else is no geometry at all, and nothing is stored.
    {"X600",                     0,                   -7,  -7,  7,          7},
    {"x",                        0,                   -7,  -7,  7,          7},
    {"=",                        0,                   -7,  -7,  7,          7},
    {"==1x1",                    0,                   -7,  -7,  7,          7},
    {"1x2x3",                    0,                   -7,  -7,  7,          7},
    {"800x600+",                 0,                   -7,  -7,  7,          7},
    {"800x600+10+20+30",         0,                   -7,  -7,  7,          7},
    {"1000x900+100+50+123",      0,                   -7,  -7,  7,          7},  // -g cut to 19
    {" 800x600",                 0,                   -7,  -7,  7,          7},
    {"800x600 ",                 0,                   -7,  -7,  7,          7},
    {"abc",                      0,                   -7,  -7,  7,          7},
    {"+a",                       0,                   -7,  -7,  7,          7},
};

}  // namespace

TEST(Geometry, ReadsWhatXReads) {
    for (const auto& c : cases) {
        const Reading r = readWith(parseGeometry, c.text);
        EXPECT_EQ(r.mask, c.mask) << '"' << c.text << '"';
        EXPECT_EQ(r.x, c.x) << '"' << c.text << '"';
        EXPECT_EQ(r.y, c.y) << '"' << c.text << '"';
        EXPECT_EQ(r.width, c.width) << '"' << c.text << '"';
        EXPECT_EQ(r.height, c.height) << '"' << c.text << '"';
    }
    EXPECT_EQ(parseGeometry(nullptr, nullptr, nullptr, nullptr, nullptr), 0);
}

#ifdef TESSAREL_TEST_XLIB
TEST(Geometry, AgreesWithXParseGeometry) {
    const char* more[] = {"=",       "=x",      "=+1",         "1x",           "x+1",
                          "-",       "+",       "+-",          "-+-",          "99999999999x1",
                          "1x99999999999", "+99999999999", "-2147483648-1", "00012x0003+007",
                          "1x1+1-",  "1x1-1+",  "1+1x1",       "x1+2",         "\t1x1"};
    auto compare = [](const char* text) {
        const Reading ours = readWith(parseGeometry, text);
        const Reading theirs = readWith(
            [](const char* t, int* x, int* y, unsigned* w, unsigned* h) {
                return XParseGeometry(t, x, y, w, h);
            },
            text);
        EXPECT_EQ(ours.mask, theirs.mask) << '"' << text << '"';
        EXPECT_EQ(ours.x, theirs.x) << '"' << text << '"';
        EXPECT_EQ(ours.y, theirs.y) << '"' << text << '"';
        EXPECT_EQ(ours.width, theirs.width) << '"' << text << '"';
        EXPECT_EQ(ours.height, theirs.height) << '"' << text << '"';
    };
    for (const auto& c : cases) compare(c.text);
    for (const char* text : more) compare(text);
}
#endif
