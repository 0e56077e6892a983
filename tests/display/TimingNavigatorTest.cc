// TimingNavigator: how the timing view answers its keys (zoom about the
// middle, scrolling by quarters back to following the present, the earliest
// time kept, lanes scrolled within what fits, the cursor's time).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "display/TimingNavigator.h"

using namespace tessarel;

namespace {

// `lanes` one-wire lanes named with one letter, the present at `now`.
TimingRecord record(int lanes, unsigned long now) {
    TimingRecord r(true);
    for (int i = 0; i < lanes; i++) r.addLane(std::string(1, static_cast<char>('a' + i)), {i}, lanes);
    const std::vector<SignalValue> levels(static_cast<size_t>(lanes), ZERO);
    r.start(levels.data());
    r.reach(now);
    return r;
}

// Names of one letter: the plot starts at 8 + 6 + 16 = 30; 430 pixels wide it
// ends at 430 - 32 = 398, 368 pixels: 92 time units at 4 pixels a unit.
TimingNavigator navigator(int height = 200) {
    TimingNavigator n;
    n.view.width = 430;
    n.view.height = height;
    return n;
}

}  // namespace

TEST(TimingNavigator, FollowingKeepsThePresentATenthFromTheRightEdge) {
    const TimingRecord r = record(1, 1000);
    TimingNavigator n = navigator();
    EXPECT_DOUBLE_EQ(n.span(r), 92.0);
    n.keepPresent(r);
    EXPECT_EQ(n.view.start, 1000u - 82u);  // 92 * 0.9 = 82.8 units shown before it
    n.home(r);
    EXPECT_FALSE(n.following);
    n.keepPresent(r);
    EXPECT_EQ(n.view.start, 0u) << "not following, the view stays where it was put";
}

TEST(TimingNavigator, ZoomKeepsTheMiddleUnlessFollowing) {
    const TimingRecord r = record(1, 1000);
    TimingNavigator n = navigator();
    n.home(r);
    n.zoom(r, 1);  // middle 46; 8 pixels a unit show 46 units: 23..69
    EXPECT_EQ(n.view.scale, 8.0);
    EXPECT_EQ(n.view.start, 23u);
    n.zoom(r, -1);
    EXPECT_EQ(n.view.start, 0u);
    n.zoom(r, 10);  // no closer than 64 pixels a unit
    EXPECT_EQ(n.view.scale, 64.0);
    n.follow();
    n.view.start = 500;
    n.zoom(r, -1);
    EXPECT_EQ(n.view.start, 500u) << "following, the start is the present's business";
}

TEST(TimingNavigator, ScrollingRightUpToThePresentFollowsAgain) {
    TimingRecord r = record(1, 1000);
    TimingNavigator n = navigator();
    n.home(r);
    n.scroll(r, 1);  // a quarter of 92
    EXPECT_EQ(n.view.start, 23u);
    EXPECT_FALSE(n.following);
    n.scroll(r, 38);  // 897: 897 + 82.8 < 1000
    EXPECT_EQ(n.view.start, 897u);
    EXPECT_FALSE(n.following);
    n.scroll(r, 1);  // 920 + 82.8 reaches the present
    EXPECT_TRUE(n.following);
    n.scroll(r, -1);
    EXPECT_FALSE(n.following);
    // Never before the earliest time a lane still holds.
    r.forgotten = 600;
    n.view.start = 610;
    n.scroll(r, -1);
    EXPECT_EQ(n.view.start, 600u);
    n.home(r);
    EXPECT_EQ(n.view.start, 600u);
}

// 142 pixels high: (142 - 8 - 38) / 32 = 3 lanes fit above the axis.
TEST(TimingNavigator, LanesScrollWithinWhatFits) {
    const TimingRecord r = record(10, 100);
    TimingNavigator n = navigator(142);
    n.scrollLanes(r, 100);
    EXPECT_EQ(n.view.firstLane, 7);
    n.scrollLanes(r, -1);
    EXPECT_EQ(n.view.firstLane, 6);
    n.scrollLanes(r, -100);
    EXPECT_EQ(n.view.firstLane, 0);
    TimingNavigator tall = navigator(600);
    tall.scrollLanes(r, 3);
    EXPECT_EQ(tall.view.firstLane, 0) << "all ten fit: nothing to scroll";
}

TEST(TimingNavigator, TheCursorTakesTheLatestTimeDrawnAtOrLeftOfThePointer) {
    const TimingRecord r = record(1, 100);
    TimingNavigator n = navigator();
    n.home(r);
    n.putCursor(r, 38);  // time 2 is drawn at 30 + 4 * 2 = 38, time 3 at 42
    EXPECT_TRUE(n.view.cursorShown);
    EXPECT_EQ(n.view.cursor, 2u);
    n.putCursor(r, 41);
    EXPECT_EQ(n.view.cursor, 2u);
    n.putCursor(r, 29);  // the name column
    EXPECT_FALSE(n.view.cursorShown);
}
