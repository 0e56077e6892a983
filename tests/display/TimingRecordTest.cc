// TimingRecord: the probed wires' changes lane by lane, one change per lane
// and time, in bounded memory (thinned or forgetting).
#include <gtest/gtest.h>

#include <vector>

#include "display/TimingRecord.h"

using namespace tessarel;

namespace {

// Wires 0..5 at UNINITIALIZED; lane 0 watches wire 1, lane 1 wires 2 and 3
// (data wire 0 is wire 2), lane 2 wire 3 again.
TimingRecord threeLanes(bool keepWholeRun, size_t capacity = 1 << 15) {
    TimingRecord r(keepWholeRun, capacity);
    r.addLane("a", {1}, 6);
    r.addLane("bus", {2, 3}, 6);
    r.addLane("b", {3}, 6);
    const std::vector<SignalValue> levels(6, UNINITIALIZED);
    r.start(levels.data());
    return r;
}

LaneLevels pack(std::vector<SignalValue> wires) {
    LaneLevels l = 0;
    for (size_t w = 0; w < wires.size(); w++) l |= static_cast<LaneLevels>(wires[w]) << (3 * w);
    return l;
}

// The lane's level of data wire 0 at time t.
SignalValue at(const TimingLane& lane, unsigned long t) {
    const long i = TimingRecord::changeAt(lane, t);
    return i < 0 ? HIZ : levelOfWire(lane.changes[static_cast<size_t>(i)].levels, 0);
}

}  // namespace

TEST(TimingRecord, RecordsTheChangesOfProbedWiresOnly) {
    TimingRecord r = threeLanes(true);
    r.change(5, 0, ONE);  // no probe: nothing
    r.change(7, 1, XXX);
    r.change(10, 1, ONE);
    r.change(12, 3, ZERO);  // in the bus and in lane b
    r.change(12, 2, ONE);   // the bus again at the same time: one change
    const TimingLane& a = r.lanes[0];
    ASSERT_EQ(a.changes.size(), 3u);
    EXPECT_EQ(a.changes[1].time, 7u);
    EXPECT_EQ(levelOfWire(a.changes[1].levels, 0), XXX);
    EXPECT_EQ(a.changes[2].time, 10u);
    EXPECT_EQ(levelOfWire(a.changes[2].levels, 0), ONE);
    const TimingLane& bus = r.lanes[1];
    ASSERT_EQ(bus.changes.size(), 2u);
    EXPECT_EQ(bus.changes[1].time, 12u);
    EXPECT_EQ(bus.changes[1].levels, pack({ONE, ZERO}));
    ASSERT_EQ(r.lanes[2].changes.size(), 2u);
    EXPECT_EQ(levelOfWire(r.lanes[2].changes[1].levels, 0), ZERO);
    EXPECT_EQ(r.now, 12u);
}

TEST(TimingRecord, ChangesOfOneTimeThatCancelLeaveNothing) {
    TimingRecord r = threeLanes(true);
    r.change(10, 1, ONE);
    r.change(20, 1, ZERO);
    r.change(20, 1, ONE);  // back where it was at 20: the change at 20 goes
    const TimingLane& a = r.lanes[0];
    ASSERT_EQ(a.changes.size(), 2u);
    EXPECT_EQ(at(a, 25), ONE);
}

TEST(TimingRecord, ChangeAtFindsTheChangeInForce) {
    TimingRecord r = threeLanes(true);
    r.change(10, 1, ZERO);
    r.change(20, 1, ONE);
    const struct {
        unsigned long t;
        SignalValue level;
    } cases[] = {{0, UNINITIALIZED}, {9, UNINITIALIZED}, {10, ZERO},
                 {19, ZERO},         {20, ONE},          {99, ONE}};
    for (const auto& c : cases) EXPECT_EQ(at(r.lanes[0], c.t), c.level) << "at " << c.t;
}

TEST(TimingRecord, ARestartGoesOnFromTheTimeReached) {
    TimingRecord r = threeLanes(true);
    r.change(10, 1, ONE);
    const std::vector<SignalValue> start(6, UNINITIALIZED);
    r.restart(50, start.data());
    r.change(10, 1, ZERO);  // run time 10 after the restart
    const TimingLane& a = r.lanes[0];
    EXPECT_EQ(at(a, 49), ONE);
    EXPECT_EQ(at(a, 50), UNINITIALIZED);
    EXPECT_EQ(at(a, 60), ZERO);
    EXPECT_EQ(r.now, 60u);
}

// A clock on wire 1: ONE at odd multiples of 10, ZERO at even ones.
static void clock(TimingRecord& r, unsigned long until) {
    for (unsigned long t = 10; t <= until; t += 10) r.change(t, 1, (t / 10) % 2 ? ONE : ZERO);
}

TEST(TimingRecord, AWholeRunIsThinnedIntoBusyBlocksWithinItsCapacity) {
    TimingRecord r = threeLanes(true, 64);
    clock(r, 100000);
    r.change(100005, 1, HIZ);
    const TimingLane& a = r.lanes[0];
    EXPECT_TRUE(r.thinned);
    EXPECT_LE(a.changes.size(), 64u);
    // A power of two of time units, coarse enough for the run in 8 slots.
    EXPECT_EQ(r.slot & (r.slot - 1), 0u);
    EXPECT_GE(r.slot * 8, 100000u);
    // Every busy change covers time that the clock changed in, and ends at
    // the level the clock had then; the last change is exact.
    for (size_t i = 0; i + 1 < a.changes.size(); i++) {
        const TimingChange& c = a.changes[i];
        EXPECT_LT(c.time, a.changes[i + 1].time);
        if (c.busyUntil) {
            EXPECT_GT(c.busyUntil, c.time);
            EXPECT_LE(c.busyUntil, a.changes[i + 1].time);
            EXPECT_EQ(c.busyUntil % 10, 0u);
            EXPECT_EQ(levelOfWire(c.levels, 0), (c.busyUntil / 10) % 2 ? ONE : ZERO);
        }
    }
    EXPECT_EQ(a.changes.back().time, 100005u);
    EXPECT_EQ(levelOfWire(a.changes.back().levels, 0), HIZ);
    // The lanes that did not change are untouched.
    EXPECT_EQ(r.lanes[1].changes.size(), 1u);
}

TEST(TimingRecord, TheLiveWindowAloneForgetsTheOlderPast) {
    TimingRecord r = threeLanes(false, 64);
    clock(r, 100000);
    const TimingLane& a = r.lanes[0];
    EXPECT_FALSE(r.thinned);
    EXPECT_LE(a.changes.size(), 64u);
    EXPECT_GT(r.forgotten, 0u);
    EXPECT_EQ(a.changes.front().time, r.forgotten);
    // What is kept is exact: one change every 10 time units up to the end.
    for (size_t i = 0; i < a.changes.size(); i++) {
        EXPECT_EQ(a.changes[i].busyUntil, 0u);
        EXPECT_EQ(a.changes[i].time, 100000 - 10 * (a.changes.size() - 1 - i));
    }
}

// A circuit with no probe has no lane; its wires change all the same. Also a
// wire above the highest probed one has no lane.
TEST(TimingRecord, WiresWithoutAnyLaneAreIgnored) {
    TimingRecord none(true);
    const std::vector<SignalValue> levels(6, UNINITIALIZED);
    none.start(levels.data());
    for (int s = 0; s < 6; s++) none.change(10, s, ONE);
    none.restart(20, levels.data());
    none.change(5, 5, ZERO);
    EXPECT_TRUE(none.lanes.empty());
    TimingRecord low(true);
    low.addLane("a", {1}, 6);
    low.start(levels.data());
    low.change(3, 5, ONE);
    low.change(4, 1, ONE);
    EXPECT_EQ(low.lanes[0].changes.size(), 2u);
}

// Restarts near the largest time: the record's times stop there instead of
// wrapping, and the picture's axis ends there.
TEST(TimingRecord, TimesAfterRestartsStopAtTheLargestTime) {
    const unsigned long top = ~0UL;
    TimingRecord r = threeLanes(true);
    const std::vector<SignalValue> levels(6, ZERO);
    r.change(top - 10, 1, ONE);
    r.restart(top - 5, levels.data());
    r.change(20, 1, ONE);
    r.reach(40);
    EXPECT_TRUE(r.saturated);
    EXPECT_EQ(r.now, top);
    const std::vector<TimingChange>& c = r.lanes[0].changes;
    for (size_t i = 1; i < c.size(); i++) EXPECT_GE(c[i].time, c[i - 1].time);
    EXPECT_EQ(c.back().time, top);
}
