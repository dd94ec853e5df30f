// Running a task's cases: a machine of its own per program, no globals.
#include "core/task_check.h"

#include <algorithm>

#include "core/execute.h"
#include "core/listing.h"
#include "core/machine.h"
#include "core/program_run.h"

namespace {

uint8_t ValueAfter(const MachineState& m, const TaskValue& v) {
  return v.isByte ? m.memory[v.at] : m.current[v.at];
}

CaseResult RunCase(const TaskCase& c, const MachineState& loaded, long steps) {
  MachineState m = loaded;
  for (const TaskValue& v : c.given) {
    if (v.isByte)
      m.memory[v.at] = v.value;
    else
      m.current[v.at] = v.value;
  }
  m.current[SlotIP] = 1;
  m.previous = m.current;
  const ProgramOutcome run = RunProgram(m, m.listing, steps);
  CaseResult r;
  r.instructions = run.executed;
  r.microSteps = run.microSteps;
  r.cycles = run.cycles;
  r.error = run.error;
  r.end = run.error != ErrorNone               ? CaseEnd::Refused
          : m.current[SlotIP] <= ProgramEnd(m) ? CaseEnd::StepLimit
                                               : CaseEnd::ProgramEnd;
  r.passed = EndMatches(c, r);
  for (const TaskValue& want : c.expected) {
    TaskValue got = want;
    got.value = ValueAfter(m, want);
    if (got.value != want.value) r.passed = false;
    r.got.push_back(got);
  }
  return r;
}

}  // namespace

bool EndMatches(const TaskCase& c, const CaseResult& r) {
  if (c.error == ErrorNone) return r.end == CaseEnd::ProgramEnd;
  return r.end == CaseEnd::Refused && r.error == c.error;
}

ProgramCheck CheckProgram(const Task& task, const std::array<uint8_t, 256>& image) {
  // The machine as LADEN leaves it: registers 0, the listing rebuilt.
  MachineState loaded;
  loaded.memory = image;
  RebuildListing(loaded);
  ProgramCheck check;
  check.length = ProgramEnd(loaded);
  for (const TaskCase& c : task.cases) {
    CaseResult r = RunCase(c, loaded, task.steps);
    check.passed += r.passed;
    check.maxInstructions = std::max(check.maxInstructions, r.instructions);
    check.maxMicroSteps = std::max(check.maxMicroSteps, r.microSteps);
    check.cases.push_back(std::move(r));
  }
  return check;
}
