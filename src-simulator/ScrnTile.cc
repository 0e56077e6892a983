// ScrnTile -- the layout: every component's tile from its position text.
// Components with the same text share the cell, stacked in number order.

#include <string_view>
#include <unordered_map>

#include "Ph2.h"
#include "Ph5.h"
#include "SchCell.h"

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
