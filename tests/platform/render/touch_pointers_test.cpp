// Tests of the fingers' pointer ids: one id per finger from touch to release, never the mouse's 0,
// and an id freed by a release is handed out again.
#include "platform/render/touch_pointers.h"

#include <gtest/gtest.h>

namespace {

TEST(TouchPointersTest, EachFingerKeepsItsOwnIdUntilReleasedWhateverItsDeviceNumber) {
  platform::TouchPointers fingers;
  // Device numbers that a remainder would fold onto one another or onto the mouse.
  const std::int64_t first = -1, second = 999, third = 1999;
  EXPECT_EQ(fingers.Down(first), 1);
  EXPECT_EQ(fingers.Down(second), 2);
  EXPECT_EQ(fingers.Down(third), 3);
  EXPECT_EQ(fingers.Moved(second), 2);
  EXPECT_EQ(fingers.Up(first), 1);
  // The freed id goes to the next touch; the others keep theirs.
  EXPECT_EQ(fingers.Down(first + 7), 1);
  EXPECT_EQ(fingers.Up(third), 3);
  EXPECT_EQ(fingers.Up(second), 2);
}

TEST(TouchPointersTest, AFingerFirstSeenMovingGetsAFreeIdAndLosesItOnRelease) {
  platform::TouchPointers fingers;
  EXPECT_EQ(fingers.Down(5), 1);
  EXPECT_EQ(fingers.Moved(6), 2);  // its touch began outside the screen
  EXPECT_EQ(fingers.Up(6), 2);
  EXPECT_EQ(fingers.Down(8), 2);
}

}  // namespace
