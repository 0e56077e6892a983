// TimingNavigator -- moving the timing diagram's view (see the header).

#include "display/TimingNavigator.h"

#include <algorithm>

namespace tessarel {

// The plot's width in pixels over pixels per unit: 800 pixels at scale 4 show 200 time units.
double TimingNavigator::span(const TimingRecord& record) const {
    const TimingGeometry g(record, view.width, false);
    return (g.plotRight - g.plotLeft) / view.scale;
}

void TimingNavigator::zoom(const TimingRecord& record, int steps) {
    // The centre is taken at the old scale; steps beyond either scale limit are dropped.
    const double centre = static_cast<double>(view.start) + span(record) / 2;
    for (; steps > 0 && view.scale < 64.0; steps--) view.scale *= 2;
    for (; steps < 0 && view.scale > 1.0 / (1 << 30); steps++) view.scale /= 2;
    // While following, the start is left for keepPresent to set.
    if (!following) {
        const double start = centre - span(record) / 2;
        view.start = start > 0 ? static_cast<unsigned long>(start) : 0;
    }
}

void TimingNavigator::scroll(const TimingRecord& record, int quarters) {
    const double start = static_cast<double>(view.start) + span(record) / 4 * quarters;
    // The start is never before 0 or before the earliest change still kept.
    view.start = std::max(start > 0 ? static_cast<unsigned long>(start) : 0, record.forgotten);
    // Only a rightward scroll that brings the present within nine tenths of the plot follows; any
    // other scroll stops following.
    following = quarters > 0 && static_cast<double>(view.start) + span(record) * 0.9 >=
                                    static_cast<double>(record.now);
}

void TimingNavigator::scrollLanes(const TimingRecord& record, int lanes) {
    view.firstLane = timingFirstLane(record, view, view.firstLane + lanes);
}

void TimingNavigator::home(const TimingRecord& record) {
    following = false;
    view.start = record.forgotten;
}

void TimingNavigator::putCursor(const TimingRecord& record, int px) {
    const TimingGeometry g(record, view.width, false);
    view.cursorShown = px >= g.plotLeft;
    // One before the earliest time shown right of px.
    if (view.cursorShown) view.cursor = timingTimeAt(view, g, px + 1) - 1;
}

void TimingNavigator::keepPresent(const TimingRecord& record) {
    if (!following) return;
    const double shown = span(record) * 0.9;
    // A span of 200 with the present at 1000 gives a start of 820; a present below 180 starts at
    // 0.
    view.start = static_cast<double>(record.now) > shown
                     ? record.now - static_cast<unsigned long>(shown)
                     : 0;
    view.start = std::max(view.start, record.forgotten);
}

}  // namespace tessarel
