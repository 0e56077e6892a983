// DisplayPhase: the interconnect lines that connect() draws for the recorded
// tabs, seen through an SVG surface on a view where schematic units are
// pixels (1024 units on 1024 pixels: the scaling is exact).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Sim.h"
#include "TestSupport.h"
#include "config/CommandLine.h"
#include "display/DisplayPhase.h"
#include "display/SvgSurface.h"
#include "ssiPh1.h"

using namespace tessarel;

namespace {

int wireS, wireO, wireE;  // the multiplexer's select and output, the inverter's output

void description() {
    Signal s(1, "s"), d(2, "d"), o(1, "o"), e(1, "e");
    wireS = s.serialNumber[0];
    wireO = o.serialNumber[0];
    wireE = e.serialNumber[0];
    Mux(SD("1a", 0), s, d, o);  // component 0
    Not(SD("1b", 0), o, e);     // component 1
}

struct Line {
    int xs, ys, xe, ye;
};

std::string lines(const std::vector<Line>& all) {
    std::string body;
    for (const Line& l : all)
        body += "<path d=\"M" + std::to_string(l.xs) + ".5 " + std::to_string(l.ys) + ".5L" +
                std::to_string(l.xe) + ".5 " + std::to_string(l.ye) + ".5\"/>\n";
    return body;
}

class Connect : public testing::Test {
protected:
    void SetUp() override {
        buildOnce(description);
        Windex& win = *phaseFive->windexPointer;
        win.xPixels = win.yPixels = 1024;
        win.setView(0, 0, 1024, 1024);
        win.surface = &picture;
        config.connectMuxOnlyFlag = 0;
        // Tabs are listed most recent first, so the lists run in the
        // opposite order of these calls: inputs 4, 3, 2, 1; outputs 3, 2, 1.
        PhaseFive& p5 = *phaseFive;
        p5.inTab.addTab(1, wireO, 100, 10);  // input 1: the inverter reads o
        p5.inTab.addTab(0, wireS, 100, 20);  // input 2: the multiplexer reads s
        p5.inTab.addTab(1, wireO, 100, 30);  // input 3
        p5.inTab.addTab(0, wireO, 100, 40);  // input 4: the multiplexer reads o
        p5.outTab.addTab(0, wireO, 10, 1);   // output 1
        p5.outTab.addTab(1, wireS, 10, 2);   // output 2
        p5.outTab.addTab(1, wireE, 10, 3);   // output 3: nothing reads e
    }
    void TearDown() override {
        Windex& win = *phaseFive->windexPointer;
        win.surface = nullptr;
        win.xPixels = 1025;
        win.yPixels = 825;
        win.resetView();
        config.connectMuxOnlyFlag = 0;
    }
    SvgSurface picture{1024, 1024, "#000000", "#FFFFFF", "#FF0000"};
};

}  // namespace

// For each output tab in list order, the input tabs of its wire in list
// order: output 3 has none, output 2 meets input 2, output 1 inputs 4, 3, 1.
TEST_F(Connect, EachOutputTabIsJoinedToTheInputTabsOfItsWireInListOrder) {
    phaseFive->connect();
    EXPECT_EQ(picture.body,
              lines({{10, 2, 100, 20}, {10, 1, 100, 40}, {10, 1, 100, 30}, {10, 1, 100, 10}}));
    EXPECT_EQ(phaseFive->inTab.start, nullptr);
    EXPECT_EQ(phaseFive->outTab.start, nullptr);
}

TEST_F(Connect, MultiplexerOnlyLinesGoToTheMultiplexersInputsAlone) {
    config.connectMuxOnlyFlag = 1;
    phaseFive->connect();
    EXPECT_EQ(picture.body, lines({{10, 2, 100, 20}, {10, 1, 100, 40}}));
}

TEST_F(Connect, WithoutInputTabsNothingIsDrawnAndTheListsEmpty) {
    phaseFive->inTab.clear();
    phaseFive->connect();
    EXPECT_EQ(picture.body, "");
    EXPECT_EQ(phaseFive->outTab.start, nullptr);
}
