// The pane rectangle: a fraction of a tile or tab, centred in it, computed
// in single precision and truncated.
#include <gtest/gtest.h>

#include "display/Panes.h"

using namespace tessarel;

TEST(Pane, ShrinkCentresTheScaledRectangle) {
    const struct {
        float sf;
        int x, y, w, h;
        int xs, ys, ws, hs;
    } cases[] = {
        // A switch's pane in the cell 1a of the demonstration circuit.
        {0.25f, 0, 0, 5592405, 2396745, 2097152, 898779, 1398101, 599186},
        {0.25f, 11184810, 4793490, 5592405, 2396745, 13281962, 5692269, 1398101, 599186},
        // A super probe's pane in a tab.
        {0.66f, 100, 200, 50, 30, 108, 205, 33, 19},
        {0.66f, 0, 0, 16777215, 16777215, 2852126, 2852126, 11072962, 11072962},
        // Odd leftovers: both the size and the halving truncate.
        {0.5f, 10, 20, 5, 7, 11, 22, 2, 3},
        {1.0f, 3, 4, 5, 6, 3, 4, 5, 6},
        {0.0f, 100, 200, 9, 8, 104, 204, 0, 0},
    };
    for (const auto& c : cases) {
        int xs = -1, ys = -1, ws = -1, hs = -1;
        shrink(c.sf, c.x, c.y, c.w, c.h, xs, ys, ws, hs);
        EXPECT_EQ(xs, c.xs) << c.sf << " of " << c.x << " " << c.y << " " << c.w << " " << c.h;
        EXPECT_EQ(ys, c.ys) << c.sf << " of " << c.x << " " << c.y << " " << c.w << " " << c.h;
        EXPECT_EQ(ws, c.ws) << c.sf << " of " << c.x << " " << c.y << " " << c.w << " " << c.h;
        EXPECT_EQ(hs, c.hs) << c.sf << " of " << c.x << " " << c.y << " " << c.w << " " << c.h;
    }
}
