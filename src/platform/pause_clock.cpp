// Pause deadlines chained one after the other.
#include "platform/pause_clock.h"

#include <chrono>

int64_t PauseClock::Deadline(int64_t nowMicros, int ms) {
  int64_t start = nowMicros;
  if (chained_ && last_ <= nowMicros && nowMicros - last_ <= MaxLagMicros) start = last_;
  last_ = start + static_cast<int64_t>(ms > 0 ? ms : 0) * 1000;
  chained_ = true;
  return last_;
}

int64_t SteadyMicros() {
  return std::chrono::duration_cast<std::chrono::microseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}
