// Pause deadlines: chained while pauses follow each other, fresh after a break or real work.
#include "platform/pace.h"

#include <gtest/gtest.h>

namespace {

TEST(PauseClock, FirstPauseEndsItsLengthAfterTheCall) {
  PauseClock clock;
  EXPECT_DOUBLE_EQ(clock.Deadline(1000, 25), 1025);
}

TEST(PauseClock, LateWakeUpsDoNotAddUp) {
  // Each wake-up comes 4 ms late; the deadlines stay on the 25 ms grid.
  PauseClock clock;
  double deadline = clock.Deadline(0, 25);
  for (int i = 2; i <= 40; i++) {
    deadline = clock.Deadline(deadline + 4, 25);
    EXPECT_DOUBLE_EQ(deadline, 25.0 * i);
  }
}

TEST(PauseClock, StartsAfreshAfterABreakOrLongWork) {
  PauseClock clock;
  clock.Deadline(0, 25);
  clock.Break();
  EXPECT_DOUBLE_EQ(clock.Deadline(30, 25), 55);  // after a key wait
  EXPECT_DOUBLE_EQ(clock.Deadline(500, 10), 510);  // long work since the last deadline
  EXPECT_DOUBLE_EQ(clock.Deadline(512, 0), 510);   // a zero pause already past its deadline
  EXPECT_DOUBLE_EQ(clock.Deadline(512, -5), 510);  // negative lengths count as 0
}

}  // namespace
