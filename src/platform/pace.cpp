// Pauses keep their pace by chaining deadlines.
#include "platform/pace.h"

#include <algorithm>

// A pause asked for this much later than the previous deadline starts afresh:
// the program did real work in between (or the page slept), so there is no
// lateness of ours to make up.
static constexpr double CatchUpLimitMs = 50;

double PauseClock::Deadline(double now, int ms) {
  double start = now;
  if (running_ && now >= lastDeadline_ && now - lastDeadline_ < CatchUpLimitMs) start = lastDeadline_;
  lastDeadline_ = start + std::max(ms, 0);
  running_ = true;
  return lastDeadline_;
}
