// Deadlines of the pauses of a real-time back end. A pause ends `ms` after the
// end of the pause before it, so the drawing and presenting between pauses
// does not add up over an animation; after a wait for the user, or when the
// program fell far behind, a pause starts when it is called.
#pragma once
#include <cstdint>

class PauseClock {
 public:
  // Work between two pauses longer than this starts a new chain of pauses.
  static constexpr int64_t MaxLagMicros = 250'000;

  // The end (microseconds of a steady clock) of a pause of `ms` called at `nowMicros`.
  int64_t Deadline(int64_t nowMicros, int ms);
  // The program waited for the user: the next pause starts when it is called.
  void Restart() { chained_ = false; }

 private:
  int64_t last_ = 0;
  bool chained_ = false;
};

// Microseconds of the steady clock.
int64_t SteadyMicros();
