// The diagram layer's part of the simulator: the value marker's pause per
// slide step and what runs after each step.
#pragma once
#include "core/bound.h"

// The marker's pause per slide step unless set.
constexpr int DefaultSlidePauseMs = 25;

struct DiagramState {
  int stepPauseMs = DefaultSlidePauseMs;
  void (*stepHook)() = nullptr;  // after every slide step (the pace's)
};

// The diagram record of the simulator bound on this thread.
inline DiagramState& DiagramRecord() { return Bound<DiagramState>::Get(); }
