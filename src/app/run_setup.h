// Setting up a run of the whole program: the window, the headless runs and
// the web page's entry start it the same way, from the same options.
#pragma once
#include "app/run_options.h"

// Language, screen, resolution factor, tempo and command line of the run.
void PrepareRun(const RunOptions& options);
