// Fuzz target: any text through the task parser. An accepted task holds only
// what the format allows, checks a small program without fault, and its
// reports are valid JSON.
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <string>

#include "app/simulator.h"
#include "core/error_numbers.h"
#include "core/machine.h"
#include "core/task.h"
#include "core/task_check.h"
#include "edit/task_file.h"
#include "edit/task_report.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Simulator simulator;  // each input on the state the program starts in
  SimulatorScope bound(simulator);
  const std::string text(reinterpret_cast<const char*>(data), size);
  Task task;
  std::string error;
  if (!ParseTask("F.AUF", text, task, error)) {
    if (error.rfind("F.AUF:", 0) != 0 || !task.cases.empty()) std::abort();
    return 0;
  }
  if (task.cases.empty() || task.cases.size() > kTaskMaxCases) std::abort();
  if (task.steps < 1 || task.steps > kTaskMaxSteps) std::abort();
  for (const TaskCase& c : task.cases) {
    if (c.error != ErrorNone &&
        (c.error < ErrorJumpOutsideProgram || c.error > ErrorWriteBelowDatensegment))
      std::abort();
    for (const TaskValue& v : c.given)
      if (v.isByte ? v.at < 0x80 : (v.at > SlotF)) std::abort();
    for (const TaskValue& v : c.expected)
      if (!v.isByte && v.at > SlotIP) std::abort();
  }
  // INC A; MOV [B],A; JMP 01: loops, or is refused when B is below 80.
  std::array<uint8_t, 256> image{};
  image[0] = 4;
  image[1] = 0x20;
  image[2] = 0x45;
  image[3] = 0x1B;
  image[4] = 0x01;
  task.steps = std::min(task.steps, 64L);
  const CheckedProgram p{"P.CPU", "", CheckProgram(task, image)};
  if (p.check.cases.size() != task.cases.size()) std::abort();
  if (!nlohmann::json::accept(CheckJson(task, {p})) || !nlohmann::json::accept(TaskJson(task)))
    std::abort();
  (void)CheckLine(task, p);
  (void)CheckCsvRow(task, p);
  return 0;
}
