// Fuzz target: position texts and designations, as a user writes them. Each
// line of the input is one designation: SD(line, label), or, for a line
// that starts with '>', SD(the one before, rest of the line, label), the
// way a macro places its parts. Every designation's text must split into
// the fields between its dots (each empty one reported once), each field
// must read as labels in order, and laying out all the texts at once must
// give the tree, the rectangles, the messages and the places that entering
// and cutting each text on its own gives, every rectangle inside the
// schematic (up to the rounding of single precision).
#include "FuzzCheck.h"
#include <cstdint>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "Schmtc.h"
#include "display/DisplayPhase.h"
#include "display/Layout.h"

using namespace tessarel;

namespace {

// The layout never frees its tree; a target run many times does.
void release(SchematicCell& cell) {
    for (int i = 0; i < cell.nr_of_subspaces; i++) {
        release(cell.ptr[i]);
        delete[] cell.ptr[i].name;
    }
    delete[] cell.ptr;
    delete cell.childIndex;
}

struct Tree {
    SchematicCell root;
    ~Tree() { release(root); }
};

// What the layout writes on standard error while the object lives.
class CapturedErrors {
public:
    CapturedErrors() : saved(std::cerr.rdbuf(text.rdbuf())) {}
    ~CapturedErrors() { std::cerr.rdbuf(saved); }
    std::string take() {
        std::string s = text.str();
        text.str("");
        return s;
    }

private:
    std::ostringstream text;
    std::streambuf* saved;
};

void checkSameTree(const SchematicCell& a, const SchematicCell& b) {
    FUZZ_CHECK(a.min_v_label == b.min_v_label && a.max_v_label == b.max_v_label);
    FUZZ_CHECK(a.min_h_label == b.min_h_label && a.max_h_label == b.max_h_label);
    FUZZ_CHECK(a.nr_v_cells == b.nr_v_cells && a.nr_h_cells == b.nr_h_cells);
    FUZZ_CHECK(a.nr_of_subspaces == b.nr_of_subspaces);
    for (int i = 0; i < a.nr_of_subspaces; i++) {
        FUZZ_CHECK(std::string_view(a.ptr[i].name) == b.ptr[i].name);
        checkSameTree(a.ptr[i], b.ptr[i]);
    }
}

// The pieces of text between its dots, empty ones included.
std::vector<std::string_view> pieces(std::string_view text) {
    std::vector<std::string_view> out;
    for (size_t start = 0;;) {
        const size_t dot = text.find('.', start);
        out.push_back(text.substr(start, dot == text.npos ? text.npos : dot - start));
        if (dot == text.npos) return out;
        start = dot + 1;
    }
}

// One text read field by field: its fields, its first field, the labels of
// each field, and the messages of its empty fields.
void checkFields(std::string_view text, CapturedErrors& errors) {
    const std::vector<std::string_view> fields = breakOut(text);
    std::string expected;
    std::vector<std::string_view> nonEmpty;
    if (text.empty()) {
        expected = "Screen_cell string has zero length.\n";
    } else {
        for (std::string_view piece : pieces(text)) {
            if (piece.empty())
                expected += "Length zero field in schematic cell designation: " +
                            std::string(text) + "\n";
            else
                nonEmpty.push_back(piece);
        }
    }
    FUZZ_CHECK(fields == nonEmpty);
    FUZZ_CHECK(errors.take() == expected);
    FUZZ_CHECK(firstCell(text) == pieces(text).front());
    for (std::string_view f : fields) {
        // Each field lies inside the text it was read from.
        FUZZ_CHECK(f.data() >= text.data() && f.data() + f.size() <= text.data() + text.size());
        const CellLabels l = breakCell(f);
        FUZZ_CHECK(l.firstRow <= l.lastRow && l.firstColumn <= l.lastColumn);
        for (char label : {l.firstRow, l.lastRow, l.firstColumn, l.lastColumn})
            FUZZ_CHECK(f.find(label) != f.npos);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // 1. THE DESIGNATIONS: a text stops at a NUL, as a description's does.
    std::vector<std::unique_ptr<SD>> designations;
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    for (size_t start = 0; start <= input.size() && designations.size() < 64;) {
        size_t end = input.find_first_of(std::string_view("\n\0", 2), start);
        if (end == input.npos) end = input.size();
        const std::string line(input.substr(start, end - start));
        const std::string label = "L" + std::to_string(designations.size());
        if (!line.empty() && line[0] == '>' && !designations.empty()) {
            const SD& outer = *designations.back();
            designations.push_back(std::make_unique<SD>(outer, line.c_str() + 1, label.c_str()));
            const SD& inner = *designations.back();
            FUZZ_CHECK(inner.graphicLevel == outer.graphicLevel + 1);
            FUZZ_CHECK(std::string(inner.graphicPosition) ==
                       std::string(outer.graphicPosition) + "." + line.substr(1));
            FUZZ_CHECK(std::string(inner.decal) == std::string(outer.decal) + label);
        } else {
            designations.push_back(std::make_unique<SD>(line.c_str(), label.c_str()));
            FUZZ_CHECK(designations.back()->graphicLevel == 1);
            FUZZ_CHECK(std::string(designations.back()->graphicPosition) == line);
        }
        start = end + 1;
    }
    std::vector<const char*> texts;
    for (const auto& sd : designations) texts.push_back(sd->graphicPosition);
    const int n = static_cast<int>(texts.size());

    CapturedErrors errors;
    // 2. EACH TEXT'S FIELDS
    for (const char* text : texts) checkFields(text, errors);

    // 3. ONE TEXT AT A TIME: entered, then cut
    Tree reference;
    for (const char* text : texts) enterSchematicCell(&reference.root, text);
    struct Rect {
        int x, y, w, h;
    };
    std::vector<Rect> rects;
    for (const char* text : texts) {
        Rect r{0, 0, schematicMax, schematicMax};
        schematicSubSpace(&reference.root, text, &r.x, &r.y, &r.w, &r.h);
        rects.push_back(r);
    }
    const std::string messages = errors.take();

    // 4. ALL AT ONCE: the same tree, rectangles, messages, and one place
    //    for each distinct text, numbered in order of first appearance.
    Tree walked;
    std::vector<ScreenTile> tiles(texts.size());
    std::vector<int> places(texts.size(), -1);
    layOutTexts(&walked.root, texts.data(), n, tiles.data(), places.data());
    FUZZ_CHECK(errors.take() == messages);
    checkSameTree(reference.root, walked.root);
    std::unordered_map<std::string_view, int> placeOf;
    for (size_t i = 0; i < texts.size(); i++) {
        const Rect& r = rects[i];
        const ScreenTile& t = tiles[i];
        FUZZ_CHECK(t.x == r.x && t.y == r.y && t.w == r.w && t.h == r.h);
        FUZZ_CHECK(r.x >= 0 && r.y >= 0 && r.w >= 0 && r.h >= 0);
        // Single precision may carry a rectangle past its cell's edge by
        // a unit or two at each level it is cut at, never by a cell.
        const long long slack = 4 * static_cast<long long>(breakOut(texts[i]).size());
        FUZZ_CHECK(r.x + static_cast<long long>(r.w) <= schematicMax + slack);
        FUZZ_CHECK(r.y + static_cast<long long>(r.h) <= schematicMax + slack);
        const int expected =
            placeOf.emplace(texts[i], static_cast<int>(placeOf.size())).first->second;
        FUZZ_CHECK(places[i] == expected);
    }
    return 0;
}
