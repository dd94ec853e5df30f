// Tasks: a title, a text and the cases that check a program (read from a
// task file NAME.AUF by edit/task_file.h).
#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <vector>

// Steps per case when the task names none, and the most it may name.
constexpr long kTaskDefaultSteps = 1000;
constexpr long kTaskMaxSteps = 1000000;
// The most cases one task may hold.
constexpr std::size_t kTaskMaxCases = 1000;

// One value of a case: a register slot (A..D, F, IP) or a memory byte.
struct TaskValue {
  bool isByte = false;
  uint8_t at = 0;  // RegisterSlot, or the address of the byte
  uint8_t value = 0;
};

struct TaskCase {
  int line = 0;                     // its line in the task file
  bool hidden = false;              // reported as passed or failed only
  std::vector<TaskValue> given;     // set before the run (A..D, F, bytes 80..FF)
  uint8_t error = 0;                // how the run must end: 0 Programmende, else Fehler 13..15
  std::vector<TaskValue> expected;  // checked after it
};

struct Task {
  std::map<std::string, std::string> titles;  // by language code; "de" from "title:"
  std::map<std::string, std::string> texts;   // the same for "text:", lines joined by '\n'
  long steps = kTaskDefaultSteps;             // instruction limit of each case
  std::vector<TaskCase> cases;
};

// "A", "IP", "[82]": the name a value has in a task file.
std::string TaskValueName(const TaskValue& v);
// "A=07", "[82]=07".
std::string TaskValueText(const TaskValue& v);
