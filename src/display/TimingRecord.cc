// TimingRecord -- the probed wires' changes, lane by lane, in bounded memory.

#include "display/TimingRecord.h"

#include <algorithm>
#include <cassert>

namespace tessarel {

TimingRecord::TimingRecord(bool keepWhole, size_t cap)
    : now(0), forgotten(0), slot(1), thinned(false), changes(0), keepWholeRun(keepWhole),
      capacity(std::max<size_t>(cap, 16)), offset(0) {}

void TimingRecord::addLane(const std::string& name, const std::vector<int>& wires, int signals) {
    assert(!wires.empty() && wires.size() <= static_cast<size_t>(maxLaneWires) &&
           "a lane has one to maxLaneWires wires");
    if (pending.size() < static_cast<size_t>(signals)) pending.resize(static_cast<size_t>(signals));
    const int lane = static_cast<int>(lanes.size());
    for (size_t w = 0; w < wires.size(); w++)
        pending[static_cast<size_t>(wires[w])].push_back({lane, static_cast<int>(w)});
    lanes.push_back({name, wires, {}, 0});
}

static LaneLevels levelsOf(const TimingLane& lane, const SignalValue* levels) {
    LaneLevels packed = 0;
    for (size_t w = 0; w < lane.wires.size(); w++)
        packed |= static_cast<LaneLevels>(levels[lane.wires[w]]) << (3 * w);
    return packed;
}

void TimingRecord::start(const SignalValue* levels) {
    // The lanes of each wire, packed: a wire without a probe costs one
    // comparison per change.
    firstRef.assign(pending.size() + 1, 0);
    refs.clear();
    for (size_t s = 0; s < pending.size(); s++) {
        firstRef[s] = refs.size();
        refs.insert(refs.end(), pending[s].begin(), pending[s].end());
    }
    firstRef[pending.size()] = refs.size();
    pending.clear();
    for (TimingLane& lane : lanes) {
        lane.present = levelsOf(lane, levels);
        lane.changes.assign(1, {now, 0, lane.present});
    }
}

void TimingRecord::changeProbed(unsigned long t, size_t first, size_t last, SignalValue level) {
    const unsigned long at = afterRestarts(t);
    if (at > now) now = at;
    for (size_t r = first; r < last; r++) {
        TimingLane& lane = lanes[static_cast<size_t>(refs[r].lane)];
        const int shift = 3 * refs[r].wire;
        lane.present =
            (lane.present & ~(LaneLevels(7) << shift)) | (static_cast<LaneLevels>(level) << shift);
        append(lane, at, lane.present);
    }
}

// Changes of one time make one change of the lane: the last levels of that
// time; a time whose changes cancel out leaves nothing.
void TimingRecord::append(TimingLane& lane, unsigned long t, LaneLevels levels) {
    std::vector<TimingChange>& c = lane.changes;
    changes++;
    if (!c.empty()) {
        TimingChange& back = c.back();
        if (back.busyUntil != 0 && back.busyUntil == t) {
            back.levels = levels;
            return;
        }
        if (back.busyUntil == 0 && back.time == t) {
            if (c.size() >= 2 && c[c.size() - 2].levels == levels && c[c.size() - 2].busyUntil == 0)
                c.pop_back();
            else
                back.levels = levels;
            return;
        }
        if (back.levels == levels) return;
    }
    if (c.size() >= capacity) makeRoom(lane);
    c.push_back({t, 0, levels});
}

void TimingRecord::restart(unsigned long reached, const SignalValue* levels) {
    offset = afterRestarts(reached);
    if (offset > now) now = offset;
    for (TimingLane& lane : lanes) {
        lane.present = levelsOf(lane, levels);
        append(lane, offset, lane.present);
    }
}

// Merges the changes of each slot of `width` time units that holds more
// than one into a busy change; returns how many changes that leaves, and
// makes them the lane's when `apply`.
size_t TimingRecord::thin(TimingLane& lane, unsigned long width, bool apply) {
    std::vector<TimingChange>& c = lane.changes;
    size_t kept = 0;
    for (size_t i = 0; i < c.size();) {
        const unsigned long slotIndex = c[i].time / width;
        size_t j = i + 1;
        unsigned long until = c[i].busyUntil;
        while (j < c.size() && c[j].time / width == slotIndex) {
            until = std::max(until, std::max(c[j].time, c[j].busyUntil));
            j++;
        }
        if (apply) c[kept] = {c[i].time, until, c[j - 1].levels};
        kept++;
        i = j;
    }
    if (apply) c.resize(kept);
    return kept;
}

void TimingRecord::makeRoom(TimingLane& lane) {
    std::vector<TimingChange>& c = lane.changes;
    if (!keepWholeRun) {
        c.erase(c.begin(), c.begin() + static_cast<long>(c.size() / 2));
        forgotten = std::max(forgotten, c.front().time);
        return;
    }
    // The narrowest slot of a power of two, no narrower than before, that
    // puts the run so far into capacity / 8 slots and halves the lane.
    const unsigned long wanted = now / (capacity / 8) + 1;
    unsigned long width = slot;
    while (width < wanted) width *= 2;
    while (thin(lane, width, false) > capacity / 2) width *= 2;
    thin(lane, width, true);
    slot = width;
    thinned = true;
}

long TimingRecord::changeAt(const TimingLane& lane, unsigned long t) {
    const std::vector<TimingChange>& c = lane.changes;
    const auto after = std::upper_bound(
        c.begin(), c.end(), t, [](unsigned long v, const TimingChange& x) { return v < x.time; });
    return static_cast<long>(after - c.begin()) - 1;
}

}  // namespace tessarel
