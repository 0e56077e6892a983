// Layout -- the nested grid of schematic cells that turns position texts
// into rectangles. Built once by the layout; never freed.
#ifndef TESSAREL_DISPLAY_LAYOUT_H
#define TESSAREL_DISPLAY_LAYOUT_H

#include <string_view>
#include <unordered_map>
#include <vector>

#include "elaboration/CircuitArrays.h"

namespace tessarel {

// One grid: the range of row and column labels used in it, and its children.
class SchematicCell {
public:
    char* name;           // field naming this cell in its parent; null for the root
    char min_v_label;     // smallest row label
    char min_h_label;     // smallest column label
    char max_v_label;     // largest row label
    char max_h_label;     // largest column label
    int nr_v_cells;       // rows
    int nr_h_cells;       // columns; 0 while the grid is unset
    int nr_of_subspaces;  // children
    SchematicCell* ptr;   // children, in order of first appearance
    // LOOKUP: a cell with many children finds them by name through an index,
    // so entering a large circuit costs no scan of every sibling.
    int capacity;                                           // children that ptr has room for
    std::unordered_map<std::string_view, int>* childIndex;  // name -> place in ptr, or null
    SchematicCell()
        : name(nullptr), min_v_label(0), min_h_label(0), max_v_label(0), max_h_label(0),
          nr_v_cells(0), nr_h_cells(0), nr_of_subspaces(0), ptr(nullptr), capacity(0),
          childIndex(nullptr) {}
};

// The child of p named name, or null.
SchematicCell* findChild(SchematicCell* p, std::string_view name);

// The labels a field spans, each pair in order: "2b-5b" spans rows 2 to 5
// of column b.
struct CellLabels {
    char firstRow, lastRow;
    char firstColumn, lastColumn;
};

// Position texts are what a user wrote (SD("1a.2b", ...)): the readers take
// them as they come, look only inside them, and copy nothing.
void enterSchematicCell(SchematicCell* schematic, std::string_view s);
void schematicSubSpace(SchematicCell* p, std::string_view s, int* x, int* y, int* w, int* h);
// The non-empty fields of a position text, outermost first, as views into
// it; an empty text or field is reported on standard error.
std::vector<std::string_view> breakOut(std::string_view s);
void getSubCell(SchematicCell* ptr, std::string_view sa, std::string_view sb, SchematicCell** next);
void updateLevelHeading(SchematicCell* ptr, std::string_view s);
CellLabels breakCell(std::string_view field);
// The text up to its first '.', or all of it.
std::string_view firstCell(std::string_view s);

// Enters texts[0..n-1] into the tree and gives each its rectangle of the
// schematic's space in tiles[], as enterSchematicCell and schematicSubSpace
// do one text at a time (the same tree, the same rectangles and messages).
// Each text is walked from below the fields it shares with the one before,
// so the cost follows what is new in each text: macros nested n deep cost
// n steps, not n^2. When places is given, places[k] numbers the place of
// texts[k] (from 0, in order of first appearance): two texts share a number
// exactly when they are the same text, found from the fields each text adds
// rather than from a hash of its whole text.
void layOutTexts(SchematicCell* schematic, const char* const* texts, int n, ScreenTile* tiles,
                 int* places = nullptr);

// The steps of the layout so far, over the process: fields entered into a
// grid (updateLevelHeading), fields cut into a rectangle (schematicSubSpace)
// and look-ups of a text's place (layOutTexts). What the layout costs
// follows this count.
extern unsigned long layoutSteps;

}  // namespace tessarel

#endif
