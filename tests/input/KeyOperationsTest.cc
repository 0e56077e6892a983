// The cursor keys' operations on the run flags: slower, full speed, faster,
// halt and resume.
#include <gtest/gtest.h>

#include "input/KeyOperations.h"
#include "kernel/RunFlags.h"

using namespace tessarel;

TEST(KeyOperations, StallLevelStaysBetweenZeroAndThirty) {
    stallLevel = 0;
    // Forty presses of key 0 overshoot the cap of 30, so the level must stop at maxStallLevel
    // instead of reaching 40.
    for (int k = 0; k < 40; ++k) CursorKeyOperate(0);
    EXPECT_EQ(stallLevel, maxStallLevel);
    EXPECT_EQ(maxStallLevel, 30);
    CursorKeyOperate(2);
    EXPECT_EQ(stallLevel, 29);
    // Key 1 drops straight to zero from 29, and key 2 pressed at zero must leave it there.
    CursorKeyOperate(1);
    EXPECT_EQ(stallLevel, 0);
    CursorKeyOperate(2);
    EXPECT_EQ(stallLevel, 0);
}

TEST(KeyOperations, TheDownKeyHaltsAndResumesAndOtherKeysChangeNothing) {
    stallLevel = 5;
    haltFlag = 0;
    CursorKeyOperate(3);
    EXPECT_EQ(haltFlag, 1);
    CursorKeyOperate(3);
    EXPECT_EQ(haltFlag, 0);
    testing::internal::CaptureStderr();
    CursorKeyOperate(7);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "Unused Cursor key = 7\n");
    EXPECT_EQ(stallLevel, 5);
    EXPECT_EQ(haltFlag, 0);
    // stallLevel is a shared global, so it goes back to zero for the tests that follow.
    stallLevel = 0;
}
