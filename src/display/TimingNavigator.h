// TimingNavigator -- the timing diagram's view as its keys and pointer move
// it: zoom by two, scroll by a quarter of the plot, the earliest time kept,
// following the present, the lanes scrolled when more than fit, a cursor.
// The timing window and the web page's lanes both move their view with it,
// so the two answer a key the same way.
#ifndef TESSAREL_DISPLAY_TIMING_NAVIGATOR_H
#define TESSAREL_DISPLAY_TIMING_NAVIGATOR_H

#include "display/TimingDiagram.h"

namespace tessarel {

struct TimingNavigator {
    TimingView view{0, 0, 0, 4.0, false, 0, nullptr, 0};
    // While following, the present stays near the right edge (a tenth of the
    // plot from it); scrolling right up to the present follows again.
    bool following = true;

    // The time units the plot shows.
    double span(const TimingRecord& record) const;
    // In by two per step, out for negative steps (within 64 pixels a unit and
    // 2^-30); the time at the plot's middle stays unless following.
    void zoom(const TimingRecord& record, int steps);
    // By a quarter of the plot per step, never before the earliest time kept.
    void scroll(const TimingRecord& record, int quarters);
    // Down for positive, up for negative; as many as fit stay shown.
    void scrollLanes(const TimingRecord& record, int lanes);
    void home(const TimingRecord& record);
    void follow() { following = true; }
    // Button 1 at pixel column px: a cursor at the latest time drawn at px
    // or left of it; in the name column, no cursor.
    void putCursor(const TimingRecord& record, int px);
    // Before a drawing: while following, the start that keeps the present
    // in view.
    void keepPresent(const TimingRecord& record);
};

}  // namespace tessarel

#endif
