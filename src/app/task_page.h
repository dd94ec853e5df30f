// The page's side of a task: the task read from its text, and the cases run
// on the program in memory, answered as one JSON object for web/task.js.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

// {"ok":true,"task":{...}} with the title, text and visible cases of the task
// (edit/task_report.h TaskJson), and with `check` also "passedAll", "line"
// (the report line of --check) and "result": the check of `memory` as a
// program file named `programName` (one object of CheckJson);
// {"ok":false,"error":"NAME:LINE: message"} for a bad task.
std::string PageTaskJson(std::string_view taskName, std::string_view taskText,
                         const std::array<uint8_t, 256>& memory, const std::string& programName,
                         bool check);
