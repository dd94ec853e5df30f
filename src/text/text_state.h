// The text layer's part of the simulator: the language in use.
#pragma once
#include "core/bound.h"

struct TextState {
  int language = 0;  // index into Languages(); 0 is German
};

// The text record of the simulator bound on this thread.
inline TextState& TextRecord() { return Bound<TextState>::Get(); }
