// Checking a program against a task: every case run on the program as LADEN
// leaves it, by the exact batch runner, and compared with what it expects.
#pragma once
#include <array>
#include <cstdint>
#include <vector>

#include "core/task.h"

// How a case's run ended.
enum class CaseEnd : uint8_t { ProgramEnd, Refused, StepLimit };

struct CaseResult {
  bool passed = false;
  CaseEnd end = CaseEnd::ProgramEnd;
  uint8_t error = 0;  // the refused instruction's error (13..15)
  long instructions = 0, microSteps = 0, cycles = 0;
  std::vector<TaskValue> got;  // the values named by the case's expected ones, after the run
};

struct ProgramCheck {
  std::vector<CaseResult> cases;  // in the order of the task's cases
  int passed = 0;
  long maxInstructions = 0, maxMicroSteps = 0;
  int length = 0;  // program bytes from 01h to the program end
};

// Runs every case of `task` on the program file `image`.
ProgramCheck CheckProgram(const Task& task, const std::array<uint8_t, 256>& image);
// Whether the run's end is the one the case expects.
bool EndMatches(const TaskCase& c, const CaseResult& r);
