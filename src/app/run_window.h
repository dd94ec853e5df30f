// The window front door.
#pragma once
#include "app/run_options.h"

struct Simulator;

// The window front door, on a fresh simulator. Exit code (non-zero when there is no display).
int RunWindow(const RunOptions& options);
// The same on `simulator`, given fresh, which is left as the run ends it.
int RunWindow(const RunOptions& options, Simulator& simulator);
