// Pause deadlines: chained while pauses follow each other, fresh after a wait or long work.
#include "platform/pause_clock.h"

#include <gtest/gtest.h>

namespace {

constexpr int64_t Ms = 1000;  // microseconds

TEST(PauseClock, FirstPauseEndsItsLengthAfterTheCall) {
  PauseClock clock;
  EXPECT_EQ(clock.Deadline(1000 * Ms, 25), 1025 * Ms);
}

TEST(PauseClock, LateWakeUpsDoNotAddUp) {
  // Each wake-up comes 4 ms late; the deadlines stay on the 25 ms grid.
  PauseClock clock;
  int64_t deadline = clock.Deadline(0, 25);
  for (int i = 2; i <= 40; i++) {
    deadline = clock.Deadline(deadline + 4 * Ms, 25);
    EXPECT_EQ(deadline, 25 * Ms * i);
  }
}

TEST(PauseClock, StartsAfreshAfterAWaitOrLongWork) {
  PauseClock clock;
  clock.Deadline(0, 25);
  clock.Restart();
  EXPECT_EQ(clock.Deadline(30 * Ms, 25), 55 * Ms);  // after a key wait
  int64_t late = 55 * Ms + PauseClock::MaxLagMicros + 1;
  EXPECT_EQ(clock.Deadline(late, 10), late + 10 * Ms);  // long work since the last deadline
  EXPECT_EQ(clock.Deadline(late + 12 * Ms, 0),
            late + 10 * Ms);  // a zero pause already past its end
  EXPECT_EQ(clock.Deadline(late + 12 * Ms, -5), late + 10 * Ms);  // negative lengths count as 0
}

}  // namespace
