// The state record of the whole program.
#pragma once
#include <nlohmann/json.hpp>

// True once the program of this run has returned (or ended through ProgramQuit).
bool ProgramRunEnded();
void SetProgramRunEnded(bool ended);
// The state record of the whole program as JSON.
nlohmann::json BuildStateJson();
