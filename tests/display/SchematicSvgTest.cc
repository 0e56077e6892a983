// SchematicSvg: the schematic drawn as SVG without a display, on a circuit
// of five switches (row 2) each watched by a probe (row 1), one column per
// level: a ZERO, b ONE, c XXX, d UNINITIALIZED, e HIZ.
//
// The layout, on the default 1025 x 825 window: the grid is 2 rows by 5
// columns, so a tile is 3355443 wide and trunc(16777215 / 2) = 8388607 high;
// column k starts at 3355443 k, row 2 at 8388607. A pane is a quarter of its
// tile, centred: ws = trunc(3355443 * 0.25) = 838860, hs = trunc(8388607 *
// 0.25) = 2097151, xs = 3355443 k + (3355443 - 838860) / 2 = 3355443 k +
// 1258291, ys = top + (8388607 - 2097151) / 2 = top + 3145728. In pixels
// (trunc(1025 * v / 16777215), trunc(825 * v / 16777215)):
//   pane left    xs: 76, 281, 486, 691, 896 for k = 0..4 (0.075 + 0.2 k of 1025)
//   pane right   xs + ws: 128, 333, 538, 743, 948 (0.125 + 0.2 k)
//   pane width   51 (0.05 of 1025), height 103 (0.125 of 825)
//   probe rows   154 (3145728: 0.1875 of 825) to 257
//   switch rows  567 (11534335) to 670 (13631486); the middle line at 618
//                (ys + 2097151 / 2 = 12582910)
// The interconnect line of column a joins the switch's output tab, at
// (2936012, 12582910), to the probe's input tab, at (419430, 4194302) (the
// tile fractions of the icon drawing), pixels (179, 618) and (25, 206).
// The switch's output tab is (2852126, 12163480, 167772, 838860); its super
// probe pane, two thirds of it, is pixels (175, 605), 6 by 27.
#include <gtest/gtest.h>

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "Sim.h"
#include "TestSupport.h"
#include "config/CommandLine.h"
#include "display/DisplayPhase.h"
#include "display/SchematicSvg.h"
#include "driver/RunLoop.h"
#include "elaboration/WireState.h"
#include "kernel/Scheduler.h"
#include "ssiPh1.h"

using namespace tessarel;

namespace {

int wire[5];  // the wire of column a..e

void description() {
    const char* const names[5] = {"w0", "w1", "w2", "w3", "w4"};
    for (int k = 0; k < 5; k++) {
        const std::string column(1, static_cast<char>('a' + k));
        Signal w(1, names[k]);
        wire[k] = w.serialNumber[0];
        Switch(SD(("2" + column).c_str(), 0), w, static_cast<char>('p' + k), Zero, "");
        // Column c's probe has a label that XML must escape.
        Probe(SD(("1" + column).c_str(), 0), w, k == 2 ? "a<b&c" : "", 0, nullptr);
    }
}

const SignalValue columnLevel[5] = {ZERO, ONE, XXX, UNINITIALIZED, HIZ};
const int paneLeft[5] = {76, 281, 486, 691, 896};
// A pane is 51 by 103 pixels: its outline's right column is 51 past its
// left one, and a switch's lines end on it, not a pixel beyond.
const int paneRight[5] = {127, 332, 537, 742, 947};

bool has(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

std::string readFile(const std::string& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The names in a directory other than . and ..
std::string listing(const std::string& dir) {
    std::string names;
    if (DIR* d = opendir(dir.c_str())) {
        while (dirent* e = readdir(d))
            if (std::string(e->d_name) != "." && std::string(e->d_name) != "..")
                names += std::string(e->d_name) + " ";
        closedir(d);
    }
    return names;
}

class SchematicSvg : public testing::Test {
protected:
    static void SetUpTestSuite() {
        buildOnce(description);
        testing::internal::CaptureStderr();
        startRun();
        runPasses();  // without a display: until the switches have settled
        testing::internal::GetCapturedStderr();
    }
    void SetUp() override {
        PhaseFive& p5 = *phaseFive;
        p5.interconnectFlag = p5.labelGateFlag = p5.drawComponentLeadsFlag = 1;
        p5.labelLinesFlag = p5.superProbeSelect = 0;
        p5.currentGraphicDisplayLevel = 1;
        config.displayTimeFlag = config.connectMuxOnlyFlag = 0;
        config.red_bg = config.green_bg = config.blue_bg = 0;
        Windex& win = *p5.windexPointer;
        win.resetView();
        win.setSubWin();
        for (int k = 0; k < 5; k++) phaseThree->currentSignals[wire[k]] = columnLevel[k];
    }
    static std::string pane(int k, int y, const char* colour, int w = 51, int h = 103) {
        return "<rect x=\"" + std::to_string(paneLeft[k]) + "\" y=\"" + std::to_string(y) +
               "\" width=\"" + std::to_string(w) + "\" height=\"" + std::to_string(h) +
               "\" fill=\"" + colour + "\" stroke=\"none\"/>";
    }
    static std::string outline(int k, int y) {
        return "<path d=\"M" + std::to_string(paneLeft[k]) + ".5 " + std::to_string(y) +
               ".5h51v103h-51z\"/>";
    }
    static std::string line(int xs, int ys, int xe, int ye) {
        return "<path d=\"M" + std::to_string(xs) + ".5 " + std::to_string(ys) + ".5L" +
               std::to_string(xe) + ".5 " + std::to_string(ye) + ".5\"/>";
    }
};

}  // namespace

TEST_F(SchematicSvg, EachProbePaneIsFilledWithItsLevelsColourAndOutlined) {
    const char* const colour[5] = {"#F0FFF0", "#008000", "#FF8C00", "#FFFFFF", "#FFEBCD"};
    const std::string svg = schematicSvg();
    for (int k = 0; k < 5; k++) {
        // Cleared to the background, outline and all, filled, outlined: in
        // that order.
        const std::string clear = pane(k, 154, "#FFFFFF", 52, 104);
        const size_t cleared = svg.find(clear);
        const size_t filled = svg.find(pane(k, 154, colour[k]), cleared + clear.size());
        const size_t outlined = svg.find(outline(k, 154), filled);
        EXPECT_NE(cleared, std::string::npos) << "column " << k;
        EXPECT_NE(filled, std::string::npos) << "column " << k;
        EXPECT_NE(outlined, std::string::npos) << "column " << k;
    }
}

TEST_F(SchematicSvg, EachSwitchPaneHasItsLevelsPattern) {
    const std::string svg = schematicSvg();
    const int top = 567, bottom = 670, middle = 618;
    const struct {
        int k;
        bool outlined, solid, falling, rising, middleLine;
    } cases[] = {
        {0, true, false, false, false, false},  // ZERO: an empty box
        {1, false, true, false, false, false},  // ONE: a solid box
        {2, true, false, true, true, false},    // XXX: a cross
        {3, true, false, false, true, false},   // UNINITIALIZED: the rising diagonal
        {4, true, false, false, false, true},   // HIZ: a middle line
    };
    for (const auto& c : cases) {
        const int l = paneLeft[c.k], r = paneRight[c.k];
        EXPECT_EQ(has(svg, outline(c.k, top)), c.outlined) << "column " << c.k;
        EXPECT_EQ(has(svg, pane(c.k, top, "#000000")), c.solid) << "column " << c.k;
        EXPECT_EQ(has(svg, line(l, top, r, bottom)), c.falling) << "column " << c.k;
        EXPECT_EQ(has(svg, line(l, bottom, r, top)), c.rising) << "column " << c.k;
        EXPECT_EQ(has(svg, line(l, middle, r, middle)), c.middleLine) << "column " << c.k;
    }
}

TEST_F(SchematicSvg, ProbesPrintNothingWhileThePictureIsDrawn) {
    testing::internal::CaptureStderr();
    schematicSvg();
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

TEST_F(SchematicSvg, LabelsAreWrittenAsXmlText) {
    EXPECT_TRUE(has(schematicSvg(), ">a&lt;b&amp;c</text>"));
}

TEST_F(SchematicSvg, DisplaySwitchesDecideWhatIsDrawn) {
    PhaseFive& p5 = *phaseFive;
    const std::string lineOfColumnA = line(179, 618, 25, 206);
    const struct {
        const char* what;
        int PhaseFive::*flag;
        int value;
        bool lines, labels, leadNames;
    } cases[] = {
        {"as they start", &PhaseFive::labelLinesFlag, 0, true, true, false},
        {"F2: no lines", &PhaseFive::interconnectFlag, 0, false, true, false},
        {"F3: no labels", &PhaseFive::labelGateFlag, 0, true, false, false},
        {"F4: no leads, so no tabs to join", &PhaseFive::drawComponentLeadsFlag, 0, false, true,
         false},
        {"F5: the signal names on the leads", &PhaseFive::labelLinesFlag, 1, true, true, true},
    };
    for (const auto& c : cases) {
        SetUp();
        p5.*c.flag = c.value;
        const std::string svg = schematicSvg();
        EXPECT_EQ(has(svg, lineOfColumnA), c.lines) << c.what;
        EXPECT_EQ(has(svg, "<text"), c.labels || c.leadNames) << c.what;
        // A lead name is the wire's name with its subscript.
        EXPECT_EQ(has(svg, ">w2[0]</text>"), c.leadNames) << c.what;
    }
}

TEST_F(SchematicSvg, MultiplexerOnlyLinesLeaveOutLinesToOtherInputs) {
    config.connectMuxOnlyFlag = 1;
    EXPECT_FALSE(has(schematicSvg(), line(179, 618, 25, 206)));
}

TEST_F(SchematicSvg, SuperProbesShowEachTabInItsSignalsColour) {
    phaseFive->superProbeSelect = 1;
    const std::string svg = schematicSvg();
    // Switch a's wire is ZERO: its output tab shows pale green.
    const std::string tabOfColumnA = "<rect x=\"175\" y=\"605\" width=\"6\" height=\"27\" fill=\"";
    EXPECT_TRUE(has(svg, tabOfColumnA + "#F0FFF0\""));
    phaseFive->superProbeSelect = 0;
    EXPECT_FALSE(has(schematicSvg(), tabOfColumnA + "#F0FFF0\""));
}

TEST_F(SchematicSvg, TheTimeLineIsDrawnWhenItIsOn) {
    // One thirty-second of the view in: pixel (32, 25). The switches settle
    // at time 10, and nothing is left queued.
    const std::string timeLine =
        "<text x=\"32\" y=\"25\" fill=\"#000000\" stroke=\"none\" xml:space=\"preserve\">"
        "T=10 Q=0 S=0        </text>";
    EXPECT_FALSE(has(schematicSvg(), timeLine));
    config.displayTimeFlag = 1;
    EXPECT_TRUE(has(schematicSvg(), timeLine));
}

TEST_F(SchematicSvg, TheSubWindowIsOutlinedUnlessItIsTheWholeView) {
    // The middle quarter: pixels 384..640 by 309..515, dashes from (384, 309).
    const std::string firstDash =
        "<rect x=\"384\" y=\"309\" width=\"4\" height=\"1\" fill=\"#FF0000\" stroke=\"none\"/>";
    EXPECT_TRUE(has(schematicSvg(), firstDash));
    Windex& win = *phaseFive->windexPointer;
    win.subWinToViewWin();
    EXPECT_FALSE(has(schematicSvg(), "#FF0000"));
}

TEST_F(SchematicSvg, ThePictureHasTheWindowsSizeAndBackground) {
    const struct {
        int r, g, b;
        const char* fill;
    } cases[] = {
        {0, 0, 0, "#FFFFFF"},      // all 0: the default, white
        {255, 255, 0, "#FFFF00"},  // -c 255 255 0
        {300, 0, 1, "#2C0001"},    // above 255 the window's colour keeps the low 8 bits
    };
    for (const auto& c : cases) {
        config.red_bg = c.r;
        config.green_bg = c.g;
        config.blue_bg = c.b;
        const std::string svg = schematicSvg();
        EXPECT_TRUE(has(svg, "<svg xmlns=\"http://www.w3.org/2000/svg\" version=\"1.1\" "
                             "width=\"1025\" height=\"825\" viewBox=\"0 0 1025 825\">"));
        EXPECT_TRUE(has(svg, std::string("<rect x=\"0\" y=\"0\" width=\"1025\" height=\"825\" "
                                         "fill=\"") +
                                 c.fill + "\"/>"))
            << c.fill;
    }
}

TEST_F(SchematicSvg, TheWindowsWaitingTabsAndSuperProbesAreLeftAsTheyWere) {
    PhaseFive& p5 = *phaseFive;
    p5.interconnectFlag = 0;  // tabs wait for the lines
    p5.inTab.addTab(0, wire[0], 1, 2);
    Tab* waiting = p5.inTab.start;
    SuperProbe* probes = p5.superProbeList.start;
    const int collecting = p5.superProbeCollect;
    schematicSvg();
    EXPECT_EQ(p5.inTab.start, waiting);
    EXPECT_EQ(waiting->link, nullptr);
    EXPECT_EQ(p5.outTab.start, nullptr);
    EXPECT_EQ(p5.superProbeList.start, probes);
    EXPECT_EQ(p5.superProbeCollect, collecting);
    p5.inTab.clear();
}

TEST_F(SchematicSvg, TheFileHoldsThePictureAndNothingIsLeftBeside) {
    char dir[] = "/tmp/schematic-svg-XXXXXX";
    ASSERT_NE(mkdtemp(dir), nullptr);
    const std::string path = std::string(dir) + "/out.svg";
    {
        std::ofstream old(path);
        old << "an older picture";
    }
    std::string error;
    ASSERT_TRUE(writeSchematicSvg(path.c_str(), error)) << error;
    EXPECT_EQ(error, "");
    EXPECT_EQ(readFile(path), schematicSvg());
    EXPECT_EQ(listing(dir), "out.svg ");
    unlink(path.c_str());
    rmdir(dir);
}

TEST_F(SchematicSvg, AFileThatCannotBeWrittenIsReportedByName) {
    char dir[] = "/tmp/schematic-svg-XXXXXX";
    ASSERT_NE(mkdtemp(dir), nullptr);
    const std::string missing = std::string(dir) + "/no-such-folder/out.svg";
    const std::string folder = std::string(dir) + "/a-folder";
    ASSERT_EQ(mkdir(folder.c_str(), 0755), 0);
    const struct {
        std::string path, error;
    } cases[] = {
        {missing, missing + ": cannot write the schematic (No such file or directory)"},
        {folder, folder + ": cannot write the schematic (Is a directory)"},
    };
    for (const auto& c : cases) {
        std::string error;
        EXPECT_FALSE(writeSchematicSvg(c.path.c_str(), error));
        EXPECT_EQ(error, c.error);
    }
    // The picture that could not be put in place is not left beside it.
    EXPECT_EQ(listing(dir), "a-folder ");
    rmdir(folder.c_str());
    rmdir(dir);
}
