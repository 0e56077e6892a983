// TimingDiagram: what a lane draws for each level, where times land, the
// values of a bus, and the picture of a whole run.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "display/TimingDiagram.h"

using namespace tessarel;

namespace {

// Writes down every primitive as a line of text.
class Transcript : public Surface {
public:
    std::vector<std::string> lines;
    void clear() override { lines.clear(); }
    void fill(int x, int y, int w, int h, Paint p) override {
        const char* paint = p == paintXXX             ? "xxx"
                            : p == paintUNINITIALIZED ? "uninitialized"
                            : p == paintForeground    ? "foreground"
                            : p == paintCursor        ? "cursor"
                                                      : "other";
        add("fill " + std::to_string(x) + " " + std::to_string(y) + " " + std::to_string(w) + " " +
            std::to_string(h) + " " + paint);
    }
    void line(int xs, int ys, int xe, int ye) override {
        add("line " + std::to_string(xs) + " " + std::to_string(ys) + " " + std::to_string(xe) +
            " " + std::to_string(ye));
    }
    void rectangle(int x, int y, int w, int h) override {
        add("rectangle " + std::to_string(x) + " " + std::to_string(y) + " " + std::to_string(w) +
            " " + std::to_string(h));
    }
    void text(int x, int y, const char* s) override {
        add("text " + std::to_string(x) + " " + std::to_string(y) + " " + s);
    }
    // The timing diagram draws none of these.
    void clearArea(int, int, int, int) override { add("clearArea"); }
    void boldLine(int, int, int, int) override { add("boldLine"); }
    void arc(int, int, int, int, int, int) override { add("arc"); }
    void pie(int, int, int, int, int, int, Paint) override { add("pie"); }
    void subWindowOutline(int, int, int, int) override { add("subWindowOutline"); }
    void setClip(const PixelRect*, int) override { add("setClip"); }
    void clearClip() override { add("clearClip"); }
    bool has(const std::string& line) const {
        for (const std::string& l : lines)
            if (l == line) return true;
        return false;
    }

private:
    void add(const std::string& l) { lines.push_back(l); }
};

// One lane "q" on wire 0 (or a bus on wires 0..n-1).
TimingRecord oneLane(int wires = 1) {
    TimingRecord r(true);
    std::vector<int> w;
    for (int i = 0; i < wires; i++) w.push_back(i);
    r.addLane("q", w, wires);
    const std::vector<SignalValue> levels(static_cast<size_t>(wires), UNINITIALIZED);
    r.start(levels.data());
    return r;
}

std::string xs(int a, int b) { return std::to_string(a) + " " + std::to_string(b); }

}  // namespace

// Lane 0 spans rows 8..40: ONE at row 14, HIZ 24, ZERO 34. The name "q" is
// one character: the plot starts at 8 + 6 + 16 = 30, and at 2 pixels per
// time unit time t is at x 30 + 2t.
TEST(TimingDiagram, EachLevelHasItsLookAndChangesAreJoined) {
    TimingRecord r = oneLane();
    r.change(10, 0, XXX);
    r.change(20, 0, ONE);
    r.change(30, 0, HIZ);
    r.change(40, 0, ZERO);
    r.reach(50);
    Transcript s;
    drawTiming(r, {400, 200, 0, 2.0, false, 0, nullptr, 0}, s);
    // UNINITIALIZED and XXX are outlined bands in their colours.
    EXPECT_TRUE(s.has("fill 30 14 20 21 uninitialized"));
    EXPECT_TRUE(s.has("rectangle 30 14 20 20"));
    EXPECT_TRUE(s.has("fill 50 14 20 21 xxx"));
    EXPECT_TRUE(s.has("rectangle 50 14 20 20"));
    // ONE high, HIZ in the middle, ZERO low, up to the present.
    EXPECT_TRUE(s.has("line 70 14 90 14"));
    EXPECT_TRUE(s.has("line 90 24 110 24"));
    EXPECT_TRUE(s.has("line 110 34 130 34"));
    // The joins: from a band the whole band, else between the two rows.
    EXPECT_TRUE(s.has("line " + xs(70, 14) + " " + xs(70, 34)));
    EXPECT_TRUE(s.has("line " + xs(90, 14) + " " + xs(90, 24)));
    EXPECT_TRUE(s.has("line " + xs(110, 24) + " " + xs(110, 34)));
    EXPECT_TRUE(s.has("text 8 28 q"));
}

TEST(TimingDiagram, ChangesInOnePixelColumnAreOneBusyColumn) {
    TimingRecord r = oneLane();
    for (unsigned long t = 100; t < 110; t++) r.change(t, 0, t % 2 ? ONE : ZERO);
    r.change(400, 0, ZERO);
    r.reach(500);
    Transcript s;
    // A tenth of a pixel per time unit: 100 .. 109 are all at x 40.
    drawTiming(r, {400, 200, 0, 0.1, false, 0, nullptr, 0}, s);
    EXPECT_TRUE(s.has("fill 40 14 1 21 foreground"));
    // After the column, the last level of the column (ONE, at 109) to 400.
    EXPECT_TRUE(s.has("line 41 14 70 14"));
    EXPECT_TRUE(s.has("line 70 34 80 34"));
}

TEST(TimingDiagram, ABusShowsItsValueInHexadecimal) {
    const struct {
        std::vector<SignalValue> wires;  // data wire 0 first
        const char* text;
    } cases[] = {
        {{ZERO, ZERO, ZERO, ZERO}, "0"},
        {{ONE, ZERO, ONE, ONE}, "d"},
        {{ONE, ONE, ONE, ONE, ZERO, ONE, ZERO, ZERO}, "2f"},
        {{ONE, XXX, ONE, ONE, ZERO, ONE, ZERO, ZERO}, "2X"},
        {{ONE, ONE, ONE, ONE, UNINITIALIZED, HIZ, ZERO, ZERO}, "Uf"},
        {{ONE, ONE, ONE, ONE, HIZ, HIZ, HIZ, HIZ}, "Zf"},
        {{XXX, UNINITIALIZED, HIZ, ONE}, "X"},
        {{ONE, ZERO, ONE, ZERO, ONE}, "15"},  // five wires: two digits
    };
    for (const auto& c : cases) {
        TimingLane lane{"bus", std::vector<int>(c.wires.size(), 0), {}, 0};
        LaneLevels levels = 0;
        for (size_t w = 0; w < c.wires.size(); w++)
            levels |= static_cast<LaneLevels>(c.wires[w]) << (3 * w);
        EXPECT_EQ(timingValueText(lane, levels), c.text);
    }
    TimingLane one{"q", {0}, {}, 0};
    EXPECT_EQ(timingValueText(one, UNINITIALIZED), "UNINITIALIZED");
}

TEST(TimingDiagram, TicksAreOneTwoOrFiveTimesAPowerOfTenAtLeast70PixelsApart) {
    const struct {
        double scale;
        unsigned long step;
    } cases[] = {{100.0, 1}, {35.0, 2}, {34.9, 5}, {4.0, 20}, {1.0, 100}, {0.001, 100000}};
    for (const auto& c : cases) EXPECT_EQ(timingTickStep(c.scale), c.step) << c.scale;
}

TEST(TimingDiagram, TheCursorShowsEachLanesLevelAtItsTime) {
    TimingRecord r = oneLane();
    r.change(10, 0, ONE);
    r.reach(50);
    Transcript s;
    drawTiming(r, {400, 200, 0, 2.0, true, 20, nullptr, 0}, s);
    EXPECT_TRUE(s.has("fill 70 8 1 36 cursor"));  // rows 8 .. the axis at 44
    EXPECT_TRUE(s.has("text 73 28 ONE"));
    EXPECT_TRUE(s.has("text 73 75 T=20"));
}

TEST(TimingDiagram, ThePictureOfAThinnedRunSaysSoUnderTheAxis) {
    TimingRecord small(true, 16);
    small.addLane("clk & co", {0}, 1);
    const SignalValue start = UNINITIALIZED;
    small.start(&start);
    for (unsigned long t = 1; t <= 1000; t++) small.change(t, 0, t % 2 ? ONE : ZERO);
    const std::string svg = timingSvg(small);
    EXPECT_NE(svg.find("<g id=\"lane-1\"><title>clk &amp; co</title>"), std::string::npos);
    EXPECT_NE(svg.find("Thinned to fit"), std::string::npos);
    // Not thinned, but two changes less than four pixels apart in a long
    // run's picture (4 pixels are 525 time units there).
    TimingRecord sparse = oneLane();
    sparse.change(10, 0, XXX);
    sparse.change(13, 0, ONE);
    sparse.reach(1000000);
    EXPECT_NE(timingSvg(sparse).find("within 525 time units"), std::string::npos);
    TimingRecord exact = oneLane();
    exact.change(10, 0, XXX);
    exact.change(13, 0, ONE);
    EXPECT_EQ(timingSvg(exact).find("Thinned"), std::string::npos);
}

// No probe at all: the picture is the axis and a note saying so.
TEST(TimingDiagram, ThePictureOfARunWithoutProbesIsTheAxisAndANote) {
    TimingRecord none(true);
    const SignalValue start = UNINITIALIZED;
    none.start(&start);
    none.change(10, 0, ONE);
    none.reach(100);
    const std::string svg = timingSvg(none);
    EXPECT_NE(svg.find("No probes"), std::string::npos);
    EXPECT_EQ(svg.find("lane-1"), std::string::npos);
    EXPECT_NE(svg.find(">100</text>"), std::string::npos);  // a tick of the axis
}

// A run near the largest time: the picture's span stops there, and its
// axis counts up to it without wrapping.
TEST(TimingDiagram, ThePictureOfARunNearTheLargestTimeEndsThere) {
    for (const unsigned long now : {~0UL, ~0UL - 1, ~0UL / 20 * 19 + 7}) {
        TimingRecord r = oneLane();
        r.change(now - 3, 0, ONE);
        r.reach(now);
        const std::string svg = timingSvg(r);
        EXPECT_NE(svg.find("</svg>"), std::string::npos);
        // A tick near the end: a time of twenty digits (near 1.8e19).
        EXPECT_NE(svg.find(">18"), std::string::npos) << now;
    }
}

// A lane that changes in every pixel column of a long run is one busy block
// per stretch, not a fill per column: the picture grows with the lanes and
// the plot's width, not with the changes (500 clocks over 120000 time units
// once wrote 294 MB).
TEST(TimingDiagram, BusyColumnsSideBySideAreOneBlock) {
    TimingRecord r = oneLane();
    for (unsigned long t = 100; t < 300; t++) r.change(t, 0, t % 2 ? ONE : ZERO);
    r.reach(500);
    Transcript s;
    drawTiming(r, {400, 200, 0, 0.5, false, 0, nullptr, 0}, s);
    // 100 .. 299 at half a pixel each: columns 50 .. 149 of the plot, one
    // block (from x 30 + 50).
    EXPECT_TRUE(s.has("fill 80 14 100 21 foreground"));
    int blocks = 0;
    for (const std::string& l : s.lines)
        blocks += l.compare(0, 5, "fill ") == 0 && l.find("foreground") != std::string::npos;
    EXPECT_EQ(blocks, 1);

    TimingRecord many(true);
    const int lanes = 100;
    for (int l = 0; l < lanes; l++) many.addLane("clk" + std::to_string(l), {l}, lanes);
    const std::vector<SignalValue> levels(lanes, ZERO);
    many.start(levels.data());
    for (unsigned long t = 1; t <= 120000; t += 3)
        for (int l = 0; l < lanes; l++) many.change(t + static_cast<unsigned long>(l % 3), l, t % 2 ? ONE : ZERO);
    const std::string svg = timingSvg(many);
    EXPECT_LT(svg.size(), static_cast<size_t>(lanes) * 2000) << "bytes per lane: " << svg.size() / lanes;
}

// --timing-from and --timing-to: the picture shows that window, its axis
// starting at the first time.
TEST(TimingDiagram, ThePictureShowsTheWindowAskedFor) {
    TimingRecord r = oneLane();
    r.change(10, 0, ZERO);
    r.change(1000, 0, ONE);
    r.change(1100, 0, ZERO);
    r.reach(5000);
    const std::string svg = timingSvg(r, 900, 1200);
    EXPECT_NE(svg.find(">900</text>"), std::string::npos);
    EXPECT_NE(svg.find(">1200</text>"), std::string::npos);
    EXPECT_EQ(svg.find(">800</text>"), std::string::npos);
    EXPECT_EQ(svg.find(">1300</text>"), std::string::npos);
    // 300 time units at 4 pixels: the plot is 1200 pixels wide.
    const std::string whole = timingSvg(r);
    EXPECT_NE(svg, whole);
}

// A window lower than the lanes need shows as many lanes as fit, from the
// one it is scrolled to, and the time axis under them; it scrolls no
// further than leaves the last lane at the bottom.
TEST(TimingDiagram, AWindowLowerThanTheLanesScrollsThemAndKeepsTheAxis) {
    TimingRecord r(true);
    for (int l = 0; l < 100; l++) r.addLane("p" + std::to_string(l), {l}, 100);
    const std::vector<SignalValue> levels(100, ZERO);
    r.start(levels.data());
    r.reach(100);
    // 400 pixels: 8 above, the axis and its labels 38 below: 11 lanes.
    TimingView view{400, 400, 0, 2.0, false, 0, nullptr, 0};
    EXPECT_EQ(timingLanesShown(r, view), 11);
    const struct {
        int wanted, first;
    } cases[] = {{0, 0}, {5, 5}, {89, 89}, {95, 89}, {-3, 0}};
    for (const auto& c : cases) {
        view.firstLane = c.wanted;
        EXPECT_EQ(timingFirstLane(r, view, c.wanted), c.first) << c.wanted;
        Transcript s;
        drawTiming(r, view, s);
        const std::string firstName = "p" + std::to_string(c.first);
        const std::string lastName = "p" + std::to_string(c.first + 10);
        EXPECT_TRUE(s.has("text 8 28 " + firstName)) << c.wanted;
        EXPECT_TRUE(s.has("text 8 348 " + lastName)) << c.wanted;  // lane 10 from 328
        EXPECT_FALSE(s.has("text 8 380 p" + std::to_string(c.first + 11))) << c.wanted;
        // The axis under lane 11 (y 8 + 11 * 32 + 4), inside the window.
        bool axis = false;
        for (const std::string& l : s.lines) axis = axis || l.find(" 364 ") != std::string::npos;
        EXPECT_TRUE(axis) << c.wanted;
    }
}

// In the picture, a level that lasts less than four pixels between two
// changes is part of a busy block: a long run of a fast clock is one block,
// not a part per pixel or two.
TEST(TimingDiagram, ThePictureDrawsPartsOfLessThanFourPixelsAsABlock) {
    TimingRecord r = oneLane();
    // A clock with a period of 30 (XXX for 7, ONE, XXX for 7, ZERO) up to
    // 120000: at about 16 time units a pixel every part is under 4 pixels.
    for (unsigned long t = 0; t < 120000; t += 30) {
        r.change(t + 1, 0, XXX);
        r.change(t + 8, 0, ONE);
        r.change(t + 16, 0, XXX);
        r.change(t + 23, 0, ZERO);
    }
    r.reach(120000);
    const std::string svg = timingSvg(r);
    const size_t from = svg.find("<g id=\"lane-1\">"), to = svg.find("</g>", from);
    ASSERT_NE(to, std::string::npos);
    const std::string lane = svg.substr(from, to - from);
    // The group, its title, the name's background and text, one block, the
    // last level: a few hundred bytes, not one element per pixel column.
    EXPECT_LT(lane.size(), 500u) << lane.substr(0, 2000);
    EXPECT_NE(svg.find("Thinned to fit"), std::string::npos);
}
