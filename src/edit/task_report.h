// What a check of programs against a task reports: a line per program, CSV
// rows and JSON, in the language in use. Shared by --check and the page.
#pragma once
#include <string>
#include <vector>

#include "core/task.h"
#include "core/task_check.h"

// One program of a check: its name, and its check or why it has none.
struct CheckedProgram {
  std::string name;
  std::string problem;  // not empty: no program (unreadable, not a program file); it failed
  ProgramCheck check;
};

// Whether the program passed every case.
bool CheckPassed(const Task& task, const CheckedProgram& p);
// "NAME: 2/3 Fälle, Befehle 12, Mikroschritte 57, Bytes 9; Fall 2 (Zeile 8): erwartet ..., erhalten
// ...".
std::string CheckLine(const Task& task, const CheckedProgram& p);
// The CSV header row and one program's row (with line ends).
std::string CheckCsvHeader();
std::string CheckCsvRow(const Task& task, const CheckedProgram& p);
// A JSON array of one object per program, every case's result included (with a line end).
std::string CheckJson(const Task& task, const std::vector<CheckedProgram>& programs);
// A text as a JSON string, quoted and escaped.
std::string JsonText(const std::string& text);
// The task's title and text and its cases (hidden ones only counted) as a
// JSON object, for the page.
std::string TaskJson(const Task& task);
