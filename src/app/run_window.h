// The window front door.
#pragma once
#include "app/run_options.h"

// The window front door. Exit code (non-zero when there is no display).
int RunWindow(const RunOptions& options);
