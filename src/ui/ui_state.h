// The ui layer's part of the simulator: what Ctrl+F1 shows.
#pragma once
#include "core/bound.h"

struct UiState {
  void (*creditsHandler)() = nullptr;  // installed by the layers above
};

// The ui record of the simulator bound on this thread.
inline UiState& UiRecord() { return Bound<UiState>::Get(); }
