// Layout: position texts become nested grids, and each component's text a
// rectangle of schematic space, in single precision and truncated.
#include <gtest/gtest.h>

#include <cstring>
#include <iterator>
#include <map>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "Sim.h"
#include "driver/SimSteps.h"
#include "config/CommandLine.h"
#include "display/DisplayPhase.h"
#include "display/Layout.h"
#include "elaboration/CircuitArrays.h"
#include "ssiPh1.h"

using namespace tessarel;

namespace {

// Trees live as long as the program, as the layout's do; keeping them here
// keeps them reachable.
std::vector<SchematicCell*>* const trees = new std::vector<SchematicCell*>;

SchematicCell* newRoot() {
    trees->push_back(new SchematicCell());
    return trees->back();
}

struct Rect {
    int x, y, w, h;
    bool operator==(const Rect& o) const { return x == o.x && y == o.y && w == o.w && h == o.h; }
};
std::ostream& operator<<(std::ostream& os, const Rect& r) {
    return os << "(" << r.x << ", " << r.y << ", " << r.w << ", " << r.h << ")";
}

Rect place(SchematicCell* root, const char* where) {
    std::vector<char> s(where, where + std::strlen(where) + 1);
    int x = 0, y = 0, w = schematicMax, h = schematicMax;
    schematicSubSpace(root, s.data(), &x, &y, &w, &h);
    return {x, y, w, h};
}

void enter(SchematicCell* root, const char* where) {
    std::vector<char> s(where, where + std::strlen(where) + 1);
    enterSchematicCell(root, s.data());
}

// The position texts of the one-bit ALU, in registration order.
const char* const aluPositions[] = {
    "1a",          "3a",          "4a",          "6a",          "7a",       "2b-5b",
    "2b-5b.aa",    "2b-5b.aa.aa", "2b-5b.aa.ab", "2b-5b.aa.bb", "2b-5b.aa.cb", "2b-5b.aa.bc-cc",
    "2b-5b.aa",    "2b-5b.aa",    "2b-5b.aa",    "2b-5b.ab",    "2b-5b.ab", "2b-5b.ab",
    "2b-5b.ab",    "3c",          "1c"};

SchematicCell* aluTree() {
    SchematicCell* root = newRoot();
    for (const char* p : aluPositions) enter(root, p);
    return root;
}

std::vector<std::string> fields(const char* text) {
    std::vector<std::string> out;
    for (std::string_view f : breakOut(text)) out.emplace_back(f);
    return out;
}

}  // namespace

TEST(SchematicCell, BreakCellReadsOneOrTwoCorners) {
    const struct {
        const char* field;
        char r0, r1, c0, c1;
    } cases[] = {
        {"3c", '3', '3', 'c', 'c'},
        {"2b-5b", '2', '5', 'b', 'b'},
        {"bc-cc", 'b', 'c', 'c', 'c'},
        {"1ax7d", '1', '7', 'a', 'd'},  // the separator is not checked
    };
    for (const auto& c : cases) {
        const CellLabels l = breakCell(c.field);
        EXPECT_EQ(l.firstRow, c.r0) << c.field;
        EXPECT_EQ(l.lastRow, c.r1) << c.field;
        EXPECT_EQ(l.firstColumn, c.c0) << c.field;
        EXPECT_EQ(l.lastColumn, c.c1) << c.field;
    }
}

TEST(SchematicCell, FirstCellStopsAtTheFirstDot) {
    const struct {
        const char* s;
        const char* first;
    } cases[] = {{"2b-5b.aa.ab", "2b-5b"}, {"3c", "3c"}, {"", ""}, {".aa", ""}};
    for (const auto& c : cases) EXPECT_EQ(firstCell(c.s), c.first) << c.s;
}

TEST(SchematicCell, BreakOutSplitsFieldsAndReportsEmptyOnes) {
    testing::internal::CaptureStderr();
    EXPECT_EQ(fields("2b-5b.aa.bc-cc"), (std::vector<std::string>{"2b-5b", "aa", "bc-cc"}));
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");

    testing::internal::CaptureStderr();
    EXPECT_TRUE(fields("").empty());
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "Screen_cell string has zero length.\n");

    testing::internal::CaptureStderr();
    EXPECT_EQ(fields("1a..2b"), (std::vector<std::string>{"1a", "2b"}));
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "Length zero field in schematic cell designation: 1a..2b\n");

    testing::internal::CaptureStderr();
    EXPECT_EQ(fields(".1a."), (std::vector<std::string>{"1a"}));
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "Length zero field in schematic cell designation: .1a.\n"
              "Length zero field in schematic cell designation: .1a.\n");
}

TEST(SchematicCell, GridWidensToEveryLabelUsed) {
    SchematicCell& cell = *newRoot();
    std::vector<char> a = {'3', 'c', 0}, b = {'1', 'a', '-', '2', 'b', 0};
    updateLevelHeading(&cell, a.data());
    EXPECT_EQ(cell.nr_v_cells, 1);
    EXPECT_EQ(cell.nr_h_cells, 1);
    EXPECT_EQ(cell.nr_of_subspaces, 0);
    EXPECT_EQ(cell.ptr, nullptr);
    updateLevelHeading(&cell, b.data());
    EXPECT_EQ(cell.min_v_label, '1');
    EXPECT_EQ(cell.max_v_label, '3');
    EXPECT_EQ(cell.min_h_label, 'a');
    EXPECT_EQ(cell.max_h_label, 'c');
    EXPECT_EQ(cell.nr_v_cells, 3);
    EXPECT_EQ(cell.nr_h_cells, 3);
}

TEST(SchematicCell, ChildrenKeepTheOrderOfFirstAppearance) {
    SchematicCell& root = *newRoot();
    std::vector<char> p = {'2', 'b', 0}, q = {'1', 'a', 0}, aa = {'a', 'a', 0}, cb = {'c', 'b', 0};
    SchematicCell *first = nullptr, *second = nullptr, *again = nullptr;
    getSubCell(&root, p.data(), aa.data(), &first);
    getSubCell(&root, q.data(), aa.data(), &second);
    getSubCell(&root, p.data(), cb.data(), &again);
    ASSERT_EQ(root.nr_of_subspaces, 2);
    EXPECT_STREQ(root.ptr[0].name, "2b");
    EXPECT_STREQ(root.ptr[1].name, "1a");
    EXPECT_EQ(again, &root.ptr[0]);
    EXPECT_EQ(again->min_v_label, 'a');
    EXPECT_EQ(again->max_v_label, 'c');
    EXPECT_EQ(again->nr_v_cells, 3);
    EXPECT_EQ(again->nr_h_cells, 2);
    EXPECT_EQ(root.ptr[1].nr_h_cells, 1);
}

TEST(SchematicCell, TreeOfTheAluPositions) {
    SchematicCell* root = aluTree();
    EXPECT_EQ(root->min_v_label, '1');
    EXPECT_EQ(root->max_v_label, '7');
    EXPECT_EQ(root->min_h_label, 'a');
    EXPECT_EQ(root->max_h_label, 'c');
    EXPECT_EQ(root->nr_v_cells, 7);
    EXPECT_EQ(root->nr_h_cells, 3);
    ASSERT_EQ(root->nr_of_subspaces, 1);  // only 2b-5b has a deeper level
    SchematicCell& alu = root->ptr[0];
    EXPECT_STREQ(alu.name, "2b-5b");
    EXPECT_EQ(alu.nr_v_cells, 1);
    EXPECT_EQ(alu.nr_h_cells, 2);
    ASSERT_EQ(alu.nr_of_subspaces, 1);
    SchematicCell& adder = alu.ptr[0];
    EXPECT_STREQ(adder.name, "aa");
    EXPECT_EQ(adder.nr_v_cells, 3);
    EXPECT_EQ(adder.nr_h_cells, 3);
    EXPECT_EQ(adder.nr_of_subspaces, 0);
}

TEST(SchematicCell, RectanglesOfTheAluPositions) {
    SchematicCell* root = aluTree();
    const struct {
        const char* where;
        Rect r;
    } cases[] = {
        {"1a", {0, 0, 5592405, 2396745}},
        {"3c", {11184810, 4793490, 5592405, 2396745}},
        {"7a", {0, 14380470, 5592405, 2396745}},
        {"2b-5b", {5592405, 2396745, 5592405, 9586980}},
        {"2b-5b.aa", {5592405, 2396745, 2796202, 9586980}},
        {"2b-5b.ab", {8388607, 2396745, 2796202, 9586980}},
        {"2b-5b.aa.bc-cc", {7456539, 5592405, 932067, 6391320}},
        {"2b-5b.aa.cb", {6524472, 8788065, 932067, 3195660}},
        {"3c.zz", {11184810, 4793490, 5592405, 2396745}},  // no deeper grid: stays
        {"", {0, 0, schematicMax, schematicMax}},
    };
    for (const auto& c : cases) EXPECT_EQ(place(root, c.where), c.r) << c.where;
}

TEST(SchematicCell, UnusedLabelsStillTakeABand) {
    SchematicCell& root = *newRoot();
    enter(&root, "1a");
    enter(&root, "3a");
    EXPECT_EQ(root.nr_v_cells, 3);
    EXPECT_EQ(place(&root, "3a"), (Rect{0, 11184810, schematicMax, 5592405}));
}

TEST(SchematicCell, EmptyFieldsAreLeftOutOfTheTree) {
    SchematicCell& root = *newRoot();
    testing::internal::CaptureStderr();
    enter(&root, "1a..2b");
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "Length zero field in schematic cell designation: 1a..2b\n");
    EXPECT_EQ(root.nr_v_cells, 1);
    ASSERT_EQ(root.nr_of_subspaces, 1);
    EXPECT_STREQ(root.ptr[0].name, "1a");
    EXPECT_EQ(root.ptr[0].min_v_label, '2');
    EXPECT_EQ(root.ptr[0].min_h_label, 'b');
}

// componentTiling on a circuit of empty cells.
namespace {
const char* const tiledPositions[] = {"1a", "1a", "1a-1a", "3c", ""};
const int manyStacked = 130;

void spaces() {
    for (const char* p : tiledPositions) Space(SD(p, 0));
    for (int i = 0; i < manyStacked; ++i) Space(SD("1a-3c", 0));
}
}  // namespace

TEST(ComponentTiling, SharedPositionsAreStackedInRegistrationOrder) {
    testing::internal::CaptureStderr();
    captureAndElaborate(spaces);
    config.useXDisplay = 0;
    createRunPhases();
    testing::internal::GetCapturedStderr();

    testing::internal::CaptureStderr();
    phaseFive->componentTiling(newRoot());
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "Screen_cell string has zero length.\n");

    auto tile = [](int c) {
        const ScreenTile& t = phaseTwo->tile[c];
        return Rect{t.x, t.y, t.w, t.h};
    };
    EXPECT_EQ(tile(0), (Rect{0, 0, 5592405, 2796202}));
    EXPECT_EQ(tile(1), (Rect{0, 2796202, 5592405, 2796202}));
    // The same cell written differently is not stacked with it.
    EXPECT_EQ(tile(2), (Rect{0, 0, 5592405, 5592405}));
    EXPECT_EQ(tile(3), (Rect{11184810, 11184810, 5592405, 5592405}));
    EXPECT_EQ(tile(4), (Rect{0, 0, schematicMax, schematicMax}));
    // Slices of the whole height: the product of slice number and height
    // exceeds an int long before the last slice.
    const int first = 5;
    EXPECT_EQ(tile(first), (Rect{0, 0, schematicMax, 129055}));
    EXPECT_EQ(tile(first + 1), (Rect{0, 129055, schematicMax, 129055}));
    EXPECT_EQ(tile(first + manyStacked - 1), (Rect{0, 16648159, schematicMax, 129055}));
}

// layOutTexts walks each text from where it parts from the one before; the
// tree, the rectangles and the messages must be those of entering and
// cutting every text on its own, for texts that share fields in every way:
// a longer or shorter text, a field that starts like another, empty fields
// and texts, spans, repeats, and runs of random texts over a few fields.
namespace {

void expectSameTree(const SchematicCell& a, const SchematicCell& b, const std::string& path) {
    EXPECT_EQ(a.min_v_label, b.min_v_label) << path;
    EXPECT_EQ(a.max_v_label, b.max_v_label) << path;
    EXPECT_EQ(a.min_h_label, b.min_h_label) << path;
    EXPECT_EQ(a.max_h_label, b.max_h_label) << path;
    EXPECT_EQ(a.nr_v_cells, b.nr_v_cells) << path;
    EXPECT_EQ(a.nr_h_cells, b.nr_h_cells) << path;
    ASSERT_EQ(a.nr_of_subspaces, b.nr_of_subspaces) << path;
    for (int i = 0; i < a.nr_of_subspaces; i++) {
        ASSERT_STREQ(a.ptr[i].name, b.ptr[i].name) << path;
        expectSameTree(a.ptr[i], b.ptr[i], path + "." + a.ptr[i].name);
    }
}

void expectLaidOutAsOneByOne(const std::vector<std::string>& texts, const std::string& what) {
    SchematicCell* reference = newRoot();
    testing::internal::CaptureStderr();
    for (const std::string& t : texts) enter(reference, t.c_str());
    std::vector<Rect> rects;
    for (const std::string& t : texts) rects.push_back(place(reference, t.c_str()));
    const std::string messages = testing::internal::GetCapturedStderr();

    SchematicCell* walked = newRoot();
    std::vector<const char*> pointers;
    for (const std::string& t : texts) pointers.push_back(t.c_str());
    std::vector<ScreenTile> tiles(texts.size());
    std::vector<int> places(texts.size(), -1);
    testing::internal::CaptureStderr();
    layOutTexts(walked, pointers.data(), static_cast<int>(texts.size()), tiles.data(),
                places.data());
    EXPECT_EQ(testing::internal::GetCapturedStderr(), messages) << what;
    for (size_t i = 0; i < texts.size(); i++)
        EXPECT_EQ((Rect{tiles[i].x, tiles[i].y, tiles[i].w, tiles[i].h}), rects[i])
            << what << ": text " << i << " '" << texts[i] << "'";
    expectSameTree(*reference, *walked, what);

    // One place for each distinct text, numbered in order of first
    // appearance: "1a.2b" and "1a..2b" name one cell but are two places.
    std::map<std::string, int> placeOf;
    for (size_t i = 0; i < texts.size(); i++) {
        const int expected = placeOf.emplace(texts[i], static_cast<int>(placeOf.size())).first->second;
        EXPECT_EQ(places[i], expected) << what << ": text " << i << " '" << texts[i] << "'";
    }
}

}  // namespace

TEST(LayOutTexts, GivesWhatEnteringAndCuttingEachTextGives) {
    const std::vector<std::vector<std::string>> runs = {
        std::vector<std::string>(std::begin(aluPositions), std::end(aluPositions)),
        {"1a", "1a.2b", "1a.2b.3c", "1a.2b", "1a.2c.1a", "1a", "3c.1a-2b", "1a.2b.3c.4d"},
        {"1a.2b.3c", "1a.2b", "1a", "1a.2b.3c.4d", "1a.2b.3c"},
        {"1a.2b", "1a.2bc", "1a.2", "1a.2b.x", "1a.2bc.1a", "1a.2"},
        {"1a..2b", "1a..2b.3c", "1a.2b", ".1a", "1a.", "1a.2b.", "1a.2b..3c", "1a.2b.3c"},
        {"", "1a", "", "1a.1a", ""},
        {"3c-1a", "3c-1a.2b-1a", "3c-1a.2b", "3c-1a.2b-1a.1a-1c", "2b"},
        {"2b", "2b", "2b.aa", "2b.aa", "2b", "2b.aa.ab", "2b.aa.ab", "2b.aa"},
    };
    for (size_t r = 0; r < runs.size(); r++) expectLaidOutAsOneByOne(runs[r], "run " + std::to_string(r));

    // Random texts of one to five fields over a few labels, empty fields
    // among them; fixed seeds, so every run sees the same texts.
    const char* const labels[] = {"1a", "2b", "1a-2b", "3c", ""};
    for (unsigned seed = 1; seed <= 20; seed++) {
        std::mt19937 random(seed);
        std::vector<std::string> texts;
        for (int i = 0; i < 60; i++) {
            std::string t = labels[random() % 4];
            for (unsigned f = random() % 5; f > 0; f--) t += std::string(".") + labels[random() % 5];
            texts.push_back(t);
        }
        expectLaidOutAsOneByOne(texts, "seed " + std::to_string(seed));
    }
}

// Macros nested n deep: the texts of one chain each add a field to the one
// before (or, going back out, drop one). Walking each text whole takes
// n^2 / 2 steps; the layout must take a few per text.
TEST(LayOutTexts, CostsStepsInProportionToTheNestingDepth) {
    const int depth = 3000;
    std::vector<std::string> texts;
    std::string text = "1a";
    for (int d = 0; d < depth; d++) {
        texts.push_back(text);
        text += d % 2 ? ".1a" : ".2b-3c";
    }
    for (int d = depth - 1; d >= 0; d--) texts.push_back(texts[static_cast<size_t>(d)]);
    std::vector<const char*> pointers;
    for (const std::string& t : texts) pointers.push_back(t.c_str());
    std::vector<ScreenTile> tiles(texts.size());
    std::vector<int> places(texts.size());
    const unsigned long before = layoutSteps;
    layOutTexts(newRoot(), pointers.data(), static_cast<int>(texts.size()), tiles.data(),
                places.data());
    const unsigned long steps = layoutSteps - before;
    EXPECT_GE(steps, 3u * depth);  // each field is entered, cut and numbered once at least
    EXPECT_LE(steps, 6u * texts.size()) << "the layout walks the texts whole again";
    // The way back out finds the places of the way in.
    for (int d = 0; d < depth; d++)
        ASSERT_EQ(places[static_cast<size_t>(2 * depth - 1 - d)], d) << "depth " << d;
}
