// Layout -- the tree of grids built from the position texts, and the
// arithmetic that cuts a cell's rectangle into rows and columns.

#include "display/Layout.h"

#include <cstring>
#include <iostream>
#include <string_view>
#include <unordered_map>
#include <utility>

#include "capture/Text.h"
#include "display/DisplayPhase.h"
#include "elaboration/CircuitArrays.h"

// A field names a cell "rc" or a rectangle "r1c1-r2c2". Shorter or odd
// fields are read as far as they go (a lone label is both row and column;
// anything but five characters is one cell), and a reversed span is taken
// in order, so no grid ever has fewer than one row or column.
void breakCell(char* s, char* r, char* c) {
    const size_t n = std::strlen(s);
    r[0] = s[0];
    c[0] = n >= 2 ? s[1] : s[0];
    if (n >= 5) {
        r[1] = s[3];
        c[1] = s[4];
    } else {
        r[1] = r[0];
        c[1] = c[0];
    }
    if (r[1] < r[0]) std::swap(r[0], r[1]);
    if (c[1] < c[0]) std::swap(c[0], c[1]);
}

void firstCell(char* s, char* f) {
    while (*s && *s != '.') *f++ = *s++;
    *f = '\0';
}

BreakOutDesc breakOut(char* s) {
    BreakOutDesc d = {0, nullptr};
    if (*s == '\0') {
        std::cerr << "Screen_cell string has zero length.\n" << std::flush;
        return d;
    }
    const size_t n = std::strlen(s);
    d.ptr = new char*[n / 2 + 1];  // at most one field per two characters
    const char* fieldStart = s;
    for (const char* p = s;; p++) {
        if (*p == '.' || *p == '\0') {
            if (p == fieldStart) {
                std::cerr << "Length zero field in schematic cell designation: " << s << std::endl;
            } else {
                size_t len = static_cast<size_t>(p - fieldStart);
                char* field = new char[len + 1];
                std::memcpy(field, fieldStart, len);
                field[len] = '\0';
                d.ptr[d.nr++] = field;
            }
            if (*p == '\0') break;
            fieldStart = p + 1;
        }
    }
    return d;
}

static void releaseFields(BreakOutDesc& d) {
    for (int i = 0; i < d.nr; i++) delete[] d.ptr[i];
    delete[] d.ptr;
}

void updateLevelHeading(SchematicCell* ptr, char* s) {
    char r[2], c[2];
    breakCell(s, r, c);
    if (ptr->nr_h_cells == 0) {
        ptr->min_v_label = r[0];
        ptr->max_v_label = r[1];
        ptr->min_h_label = c[0];
        ptr->max_h_label = c[1];
        ptr->nr_of_subspaces = 0;
        ptr->ptr = nullptr;
    } else {
        if (r[0] < ptr->min_v_label) ptr->min_v_label = r[0];
        if (r[1] > ptr->max_v_label) ptr->max_v_label = r[1];
        if (c[0] < ptr->min_h_label) ptr->min_h_label = c[0];
        if (c[1] > ptr->max_h_label) ptr->max_h_label = c[1];
    }
    ptr->nr_v_cells = ptr->max_v_label - ptr->min_v_label + 1;
    ptr->nr_h_cells = ptr->max_h_label - ptr->min_h_label + 1;
}

// Children are few in most cells: scanning them is cheapest until there are
// this many, from where on the index answers.
static const int indexedFrom = 8;

SchematicCell* findChild(SchematicCell* p, const char* name) {
    if (p->childIndex) {
        auto found = p->childIndex->find(std::string_view(name));
        return found == p->childIndex->end() ? nullptr : &p->ptr[found->second];
    }
    for (int i = 0; i < p->nr_of_subspaces; i++)
        if (std::strcmp(p->ptr[i].name, name) == 0) return &p->ptr[i];
    return nullptr;
}

// Appends a child named sa, with an unset grid; the array grows by doubling.
// The names stay where they are, so the index keeps pointing at them.
static SchematicCell* addChild(SchematicCell* p, const char* sa) {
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
void getSubCell(SchematicCell* ptr, char* sa, char* sb, SchematicCell** next) {
    SchematicCell* child = findChild(ptr, sa);
    if (!child) child = addChild(ptr, sa);
    updateLevelHeading(child, sb);
    *next = child;
}

void enterSchematicCell(SchematicCell* schematic, char* s) {
    BreakOutDesc d = breakOut(s);
    SchematicCell* cell = schematic;
    for (int i = 0; i < d.nr; i++) {
        updateLevelHeading(cell, d.ptr[i]);
        if (i < d.nr - 1) getSubCell(cell, d.ptr[i], d.ptr[i + 1], &cell);
    }
    releaseFields(d);
}

// Cuts the rectangle of cell p down to the cell that s names in it, one
// field per level. Multiply before dividing: tiles must land on exactly the
// units that the layout rules give. Empty fields are passed over, as the
// tree left them out.
void schematicSubSpace(SchematicCell* p, char* s, int* x, int* y, int* w, int* h) {
    const size_t n = std::strlen(s);
    char* f = new char[n + 1];
    for (;;) {
        if (*s == '\0') break;
        firstCell(s, f);
        const size_t len = std::strlen(f);
        if (len > 0) {
            if (p->nr_h_cells == 0) break;  // a grid no field was entered into
            char r[2], c[2];
            breakCell(f, r, c);
            const float fw = static_cast<float>(*w), fh = static_cast<float>(*h);
            *x = static_cast<int>(static_cast<float>(c[0] - p->min_h_label) * fw /
                                      static_cast<float>(p->nr_h_cells) +
                                  static_cast<float>(*x));
            *y = static_cast<int>(static_cast<float>(r[0] - p->min_v_label) * fh /
                                      static_cast<float>(p->nr_v_cells) +
                                  static_cast<float>(*y));
            *w = static_cast<int>(static_cast<float>(c[1] - c[0] + 1) * fw /
                                  static_cast<float>(p->nr_h_cells));
            *h = static_cast<int>(static_cast<float>(r[1] - r[0] + 1) * fh /
                                  static_cast<float>(p->nr_v_cells));
        }
        if (s[len] == '\0') break;
        if (len > 0) {
            SchematicCell* child = findChild(p, f);
            if (!child) break;
            p = child;
        }
        s += len + 1;
    }
    delete[] f;
}

// =============================================================================
// Tiles: every component's rectangle from its position text. Components
// with the same text share the cell, stacked in number order.

void PhaseFive::componentTiling(SchematicCell* schematic) {
    const int n = phaseTwo->numberOfComponents;
    char** rcpos = phaseTwo->rcpos;

    // 1-2. STACKING: the k-th component (in number order) of a position text
    // is slice k of the cell, out of as many as share the text.
    int* subPosition = new int[n];
    int* totalInThisPosition = new int[n];
    std::unordered_map<std::string_view, int> sharing;
    sharing.reserve(static_cast<size_t>(n));
    for (int a = 0; a < n; a++) subPosition[a] = ++sharing[rcpos[a]];
    for (int a = 0; a < n; a++) totalInThisPosition[a] = sharing[rcpos[a]];

    // 3. EVERY TEXT INTO THE TREE, so each grid knows all its labels
    for (int a = 0; a < n; a++) enterSchematicCell(schematic, rcpos[a]);

    // 4. TILES
    for (int i = 0; i < n; i++) {
        int x = 0, y = 0, w = schematicMax, h = schematicMax;
        schematicSubSpace(schematic, rcpos[i], &x, &y, &w, &h);
        const long long ht = h, t = totalInThisPosition[i];
        h = static_cast<int>(ht / t);
        y = static_cast<int>(y + (subPosition[i] - 1) * ht / t);
        ScreenTile& tile = phaseTwo->tile[i];
        tile.x = x;
        tile.y = y;
        tile.w = w;
        tile.h = h;
    }

    // 5.
    delete[] subPosition;
    delete[] totalInThisPosition;
    tilesReady = 1;
}
