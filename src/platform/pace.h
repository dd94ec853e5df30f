// Deadlines for real-time pauses: a pause that follows the previous one
// straight away starts at that one's deadline, so the time spent drawing
// and the lateness of the wake-ups do not add up over a run of pauses.
#pragma once

class PauseClock {
 public:
  // Deadline (ms on the caller's clock) of a pause of `ms` asked for at `now`.
  double Deadline(double now, int ms);
  // The run of pauses is over (the program waits for a key); the next one starts at its call.
  void Break() { running_ = false; }

 private:
  bool running_ = false;
  double lastDeadline_ = 0;
};
