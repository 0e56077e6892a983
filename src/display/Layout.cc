// Layout -- the tree of grids built from the position texts, and the
// arithmetic that cuts a cell's rectangle into rows and columns.

#include "display/Layout.h"

#include <algorithm>
#include <cstring>
#include <iostream>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "capture/Text.h"
#include "display/DisplayPhase.h"
#include "elaboration/CircuitArrays.h"

namespace tessarel {

// A field names a cell "rc" or a rectangle "r1c1-r2c2". Shorter or odd
// fields are read as far as they go (a lone label is both row and column;
// anything but five characters is one cell), and a reversed span is taken
// in order, so no grid ever has fewer than one row or column.
// An empty field (which no reader passes on) reads as NUL labels.
CellLabels breakCell(std::string_view field) {
    const size_t n = field.size();
    const char first = n >= 1 ? field[0] : '\0';
    CellLabels l;
    l.firstRow = first;
    l.firstColumn = n >= 2 ? field[1] : first;
    if (n >= 5) {
        l.lastRow = field[3];
        l.lastColumn = field[4];
    } else {
        l.lastRow = l.firstRow;
        l.lastColumn = l.firstColumn;
    }
    if (l.lastRow < l.firstRow) std::swap(l.firstRow, l.lastRow);
    if (l.lastColumn < l.firstColumn) std::swap(l.firstColumn, l.lastColumn);
    return l;
}

std::string_view firstCell(std::string_view s) { return s.substr(0, s.find('.')); }

std::vector<std::string_view> breakOut(std::string_view s) {
    std::vector<std::string_view> fields;
    if (s.empty()) {
        std::cerr << "Screen_cell string has zero length.\n" << std::flush;
        return fields;
    }
    size_t fieldStart = 0;
    for (size_t p = 0;; p++) {
        const bool end = p == s.size();
        if (end || s[p] == '.') {
            if (p == fieldStart)
                std::cerr << "Length zero field in schematic cell designation: " << s << std::endl;
            else
                fields.push_back(s.substr(fieldStart, p - fieldStart));
            if (end) break;
            fieldStart = p + 1;
        }
    }
    return fields;
}

unsigned long layoutSteps = 0;

void updateLevelHeading(SchematicCell* ptr, std::string_view s) {
    layoutSteps++;
    const CellLabels l = breakCell(s);
    if (ptr->nr_h_cells == 0) {
        ptr->min_v_label = l.firstRow;
        ptr->max_v_label = l.lastRow;
        ptr->min_h_label = l.firstColumn;
        ptr->max_h_label = l.lastColumn;
        ptr->nr_of_subspaces = 0;
        ptr->ptr = nullptr;
    } else {
        if (l.firstRow < ptr->min_v_label) ptr->min_v_label = l.firstRow;
        if (l.lastRow > ptr->max_v_label) ptr->max_v_label = l.lastRow;
        if (l.firstColumn < ptr->min_h_label) ptr->min_h_label = l.firstColumn;
        if (l.lastColumn > ptr->max_h_label) ptr->max_h_label = l.lastColumn;
    }
    ptr->nr_v_cells = ptr->max_v_label - ptr->min_v_label + 1;
    ptr->nr_h_cells = ptr->max_h_label - ptr->min_h_label + 1;
}

// Children are few in most cells: scanning them is cheapest until there are
// this many, from where on the index answers.
static const int indexedFrom = 8;

SchematicCell* findChild(SchematicCell* p, std::string_view name) {
    if (p->childIndex) {
        auto found = p->childIndex->find(name);
        return found == p->childIndex->end() ? nullptr : &p->ptr[found->second];
    }
    for (int i = 0; i < p->nr_of_subspaces; i++)
        if (p->ptr[i].name == name) return &p->ptr[i];
    return nullptr;
}

// Appends a child named sa, with an unset grid; the array grows by doubling.
// The names stay where they are, so the index keeps pointing at them.
static SchematicCell* addChild(SchematicCell* p, std::string_view sa) {
    if (p->nr_of_subspaces == p->capacity) {
        const int capacity = p->capacity ? 2 * p->capacity : 1;
        SchematicCell* grown = new SchematicCell[capacity];
        for (int i = 0; i < p->nr_of_subspaces; i++) grown[i] = p->ptr[i];
        delete[] p->ptr;
        p->ptr = grown;
        p->capacity = capacity;
    }
    const int place = p->nr_of_subspaces++;
    SchematicCell* child = &p->ptr[place];
    child->name = copyText(sa);
    if (!p->childIndex && p->nr_of_subspaces >= indexedFrom) {
        p->childIndex = new std::unordered_map<std::string_view, int>;
        for (int i = 0; i < p->nr_of_subspaces; i++) (*p->childIndex)[p->ptr[i].name] = i;
    } else if (p->childIndex) {
        (*p->childIndex)[child->name] = place;
    }
    return child;
}

// Children keep their order of first appearance.
void getSubCell(SchematicCell* ptr, std::string_view sa, std::string_view sb,
                SchematicCell** next) {
    SchematicCell* child = findChild(ptr, sa);
    if (!child) child = addChild(ptr, sa);
    updateLevelHeading(child, sb);
    *next = child;
}

void enterSchematicCell(SchematicCell* schematic, std::string_view s) {
    const std::vector<std::string_view> fields = breakOut(s);
    SchematicCell* cell = schematic;
    for (size_t i = 0; i < fields.size(); i++) {
        updateLevelHeading(cell, fields[i]);
        if (i + 1 < fields.size()) getSubCell(cell, fields[i], fields[i + 1], &cell);
    }
}

// Cuts the rectangle of cell p down to the cell that s names in it, one
// field per level. Multiply before dividing: tiles must land on exactly the
// units that the layout rules give. Empty fields are passed over, as the
// tree left them out.
void schematicSubSpace(SchematicCell* p, std::string_view s, int* x, int* y, int* w, int* h) {
    while (!s.empty()) {
        const std::string_view f = firstCell(s);
        if (!f.empty()) {
            if (p->nr_h_cells == 0) break;  // a grid no field was entered into
            layoutSteps++;
            const CellLabels l = breakCell(f);
            const float fw = static_cast<float>(*w), fh = static_cast<float>(*h);
            *x = static_cast<int>(static_cast<float>(l.firstColumn - p->min_h_label) * fw /
                                      static_cast<float>(p->nr_h_cells) +
                                  static_cast<float>(*x));
            *y = static_cast<int>(static_cast<float>(l.firstRow - p->min_v_label) * fh /
                                      static_cast<float>(p->nr_v_cells) +
                                  static_cast<float>(*y));
            *w = static_cast<int>(static_cast<float>(l.lastColumn - l.firstColumn + 1) * fw /
                                  static_cast<float>(p->nr_h_cells));
            *h = static_cast<int>(static_cast<float>(l.lastRow - l.firstRow + 1) * fh /
                                  static_cast<float>(p->nr_v_cells));
        }
        if (f.size() == s.size()) break;  // the last field
        if (!f.empty()) {
            SchematicCell* child = findChild(p, f);
            if (!child) break;
            p = child;
        }
        s.remove_prefix(f.size() + 1);
    }
}

// =============================================================================
// Walks through the tree for texts in component order. Components of one
// macro come one after another, and in a deep nesting each text repeats
// nearly all of the one before it: each walk starts below the fields that
// the text shares with the one walked last, so that the cost follows what
// is new in a text rather than its length (macros nested n deep would
// otherwise cost n^2 steps through the tree, and one allocation per step).

namespace {

// Where a non-empty field lies in its text: from start to the '.' or NUL at end.
struct FieldSpan {
    size_t start, end;
};

// How many leading characters two texts share; memcmp over large blocks
// first, as a deep nesting makes them long, then over small ones, so that
// finding where in its block they part costs few steps too.
size_t commonLength(const char* a, size_t aLength, const char* b, size_t bLength) {
    const size_t n = std::min(aLength, bLength);
    size_t i = 0;
    for (const size_t block : {size_t{256}, size_t{16}})
        while (i + block <= n && std::memcmp(a + i, b + i, block) == 0) i += block;
    while (i < n && a[i] == b[i]) i++;
    return i;
}

// The non-empty fields of texts taken in turn, as breakOut finds them (and,
// when asked, reports the empty ones as it does). The fields a text shares
// whole with the one before are taken over from it, found by a binary
// search, so a text costs a comparison with the one before and a scan of
// what is new in it. A second walk over the same texts in the same order
// needs no comparison: given how many fields each text shared, it scans
// only what is new (extend).
class FieldWalk {
public:
    explicit FieldWalk(bool report) : report(report) {}
    std::vector<FieldSpan> fields;  // of the text taken last
    size_t shared = 0;              // how many of them the text before has too, whole
    bool hadEmptyField() const { return hadEmpty; }  // the text taken last

    void next(const char* s) {
        const size_t length = std::strlen(s);
        const size_t common = commonLength(s, length, before, beforeLength);
        // Field j of the text before is s's too when it ends inside the
        // common part, or where s's own field ends at its end.
        const bool sEnds = s[common] == '.' || s[common] == '\0';
        size_t k = static_cast<size_t>(
            std::lower_bound(fields.begin(), fields.end(), common,
                             [](const FieldSpan& f, size_t at) { return f.end < at; }) -
            fields.begin());
        if (k < fields.size() && fields[k].end == common && sEnds) k++;
        // A text with an empty field is read whole, as each of its empty
        // fields is reported for every text that has it.
        if (beforeHadEmpty || length == 0) k = 0;
        shared = k;
        extend(s, k);
        before = s;
        beforeLength = length;
        beforeHadEmpty = hadEmpty;
    }

    // The fields of s, whose first k are those of the text taken last.
    void extend(const char* s, size_t k) {
        fields.resize(k);
        hadEmpty = false;
        if (*s == '\0') {
            if (report) std::cerr << "Screen_cell string has zero length.\n" << std::flush;
        } else if (k == 0 || s[fields[k - 1].end] != '\0') {
            size_t start = k == 0 ? 0 : fields[k - 1].end + 1;
            for (size_t i = start;; i++) {
                if (s[i] == '.' || s[i] == '\0') {
                    if (i == start) {
                        hadEmpty = true;
                        if (report)
                            std::cerr << "Length zero field in schematic cell designation: " << s
                                      << std::endl;
                    } else {
                        fields.push_back({start, i});
                    }
                    if (s[i] == '\0') break;
                    start = i + 1;
                }
            }
        }
    }

private:
    const bool report;
    const char* before = "";
    size_t beforeLength = 0;
    bool hadEmpty = false;
    bool beforeHadEmpty = false;
};

// The characters of a field, in its text.
std::string_view fieldText(const char* s, const FieldSpan& f) {
    return std::string_view(s + f.start, f.end - f.start);
}

// The places of the texts, numbered from 0 in order of first appearance.
// A text of non-empty fields only is known by the cell its last field was
// entered into and that field: one look-up of a field, not a hash of the
// whole text. (A cell is known by the address of its name, which stays put
// when its parent's children move to a larger array; the root has none.)
// A text with an empty field, or none at all, is known by its whole text,
// as the same cell written another way is not the same place.
class Places {
public:
    explicit Places(int texts) { byField.reserve(static_cast<size_t>(texts)); }
    int ofField(const SchematicCell* cell, std::string_view field) {
        layoutSteps++;
        auto found = byField.try_emplace(FieldKey(cell->name, field), count);
        return found.second ? count++ : found.first->second;
    }
    int ofText(std::string_view text) {
        layoutSteps++;
        auto found = byText.try_emplace(text, count);
        return found.second ? count++ : found.first->second;
    }

private:
    using FieldKey = std::pair<const char*, std::string_view>;
    struct FieldHash {
        size_t operator()(const FieldKey& k) const {
            return std::hash<std::string_view>()(k.second) * 31u +
                   std::hash<const char*>()(k.first);
        }
    };
    int count = 0;
    std::unordered_map<FieldKey, int, FieldHash> byField;
    std::unordered_map<std::string_view, int> byText;
};

}  // namespace

void layOutTexts(SchematicCell* schematic, const char* const* texts, int n, ScreenTile* tiles,
                 int* places) {
    // 1. EVERY TEXT INTO THE TREE, so each grid knows all its labels, as
    //    enterSchematicCell enters it. entered[k] is the cell that field k of
    //    the text entered last went into; a text's shared fields went into
    //    the same cells with the same labels already. How many fields each
    //    text shares is kept for the cutting, which reads the texts in the
    //    same order.
    FieldWalk entering(true);
    const std::vector<FieldSpan>& fields = entering.fields;
    std::vector<SchematicCell*> entered;
    std::vector<size_t> sharedOf(static_cast<size_t>(n));
    Places numbering(places ? n : 0);
    size_t fieldsBefore = 0;  // of the text before
    for (int a = 0; a < n; a++) {
        const char* s = texts[a];
        entering.next(s);
        size_t k = entering.shared;
        sharedOf[static_cast<size_t>(a)] = k;
        const bool again = k == fields.size() && k == fieldsBefore;  // the same fields
        fieldsBefore = fields.size();
        if (k == fields.size()) {  // nothing new: its path is the start of the one before
            entered.resize(k);
        } else {
            // Field k goes into the cell that the text before's field k went
            // into, when it had one; else into the child named by field k - 1.
            if (k >= entered.size()) k = k == 0 ? 0 : k - 1;
            entered.resize(fields.size());
            if (k == 0) entered[0] = schematic;
            SchematicCell* cell = entered[k];
            for (size_t i = k; i < fields.size(); i++) {
                updateLevelHeading(cell, fieldText(s, fields[i]));
                if (i + 1 < fields.size()) {
                    getSubCell(cell, fieldText(s, fields[i]), fieldText(s, fields[i + 1]), &cell);
                    entered[i + 1] = cell;
                }
            }
        }
        if (!places) continue;
        if (entering.hadEmptyField() || fields.empty()) {
            places[a] = numbering.ofText(s);
        } else if (!again) {
            const FieldSpan& last = fields.back();
            places[a] = numbering.ofField(entered.back(), fieldText(s, last));
        } else {
            places[a] = places[a - 1];
        }
    }

    // 2. THE RECTANGLES, as schematicSubSpace cuts them: the cut of the shared
    //    fields is taken from the text before. cut[k] is the cell and the
    //    rectangle in which field k is cut; `reached` counts the fields cut.
    struct Cut {
        SchematicCell* cell;
        int x, y, w, h;
    };
    std::vector<Cut> cut;
    size_t reached = 0;
    FieldWalk cutting(false);
    const std::vector<FieldSpan>& spans = cutting.fields;
    for (int i = 0; i < n; i++) {
        const char* s = texts[i];
        const size_t shared = sharedOf[static_cast<size_t>(i)];
        cutting.extend(s, shared);
        const size_t k = std::min(shared, reached);
        cut.resize(spans.size() + 1);
        if (k == 0) cut[0] = {schematic, 0, 0, schematicMax, schematicMax};
        reached = k;
        for (size_t f = k; f < spans.size(); f++) {
            Cut c = cut[f];
            SchematicCell* p = c.cell;
            if (!p || p->nr_h_cells == 0) break;  // no grid, or none a field was entered into
            const std::string_view field = fieldText(s, spans[f]);
            schematicSubSpace(p, field, &c.x, &c.y, &c.w, &c.h);
            // The cell that a longer text cuts its next field in (null: none
            // has, and its cut ends here too).
            c.cell = findChild(p, field);
            cut[f + 1] = c;
            reached = f + 1;
            if (!c.cell) break;
        }
        const Cut& done = cut[reached];
        tiles[i].x = done.x;
        tiles[i].y = done.y;
        tiles[i].w = done.w;
        tiles[i].h = done.h;
    }
}

// =============================================================================
// Tiles: every component's rectangle from its position text. Components
// with the same text share the cell, stacked in number order.

void PhaseFive::componentTiling(SchematicCell* schematic) {
    const int n = phaseTwo->numberOfComponents;
    char** rcpos = phaseTwo->rcpos;

    // 1-4. THE TREE, EACH TEXT'S RECTANGLE, AND STACKING: the k-th component
    // (in number order) of a place is slice k of the cell, out of as many as
    // share the place.
    const size_t count = static_cast<size_t>(n);
    std::vector<int> place(count), subPosition(count), totalInThisPosition(count);
    layOutTexts(schematic, rcpos, n, phaseTwo->tile, place.data());
    std::vector<int> sharing(count, 0);
    for (size_t a = 0; a < count; a++) subPosition[a] = ++sharing[static_cast<size_t>(place[a])];
    for (size_t a = 0; a < count; a++)
        totalInThisPosition[a] = sharing[static_cast<size_t>(place[a])];

    // 5. EACH TILE ITS SLICE OF THE RECTANGLE
    for (int i = 0; i < n; i++) {
        ScreenTile& tile = phaseTwo->tile[i];
        const size_t k = static_cast<size_t>(i);
        const long long ht = tile.h, t = totalInThisPosition[k];
        tile.h = static_cast<int>(ht / t);
        tile.y = static_cast<int>(tile.y + (subPosition[k] - 1) * ht / t);
    }

    // 6.
    tilesReady = 1;
}

}  // namespace tessarel
