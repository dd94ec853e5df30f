// The state record of the whole program, built from the simulator bound.
#include "app/state_json.h"

#include "app/simulator.h"
#include "control/cycle.h"
#include "control/menus.h"
#include "core/listing.h"
#include "core/machine.h"
#include "edit/editor.h"
#include "edit/files.h"
#include "platform/console.h"
#include "screen/graphics_setup.h"
#include "screen/windows.h"

using nlohmann::json;

bool ProgramRunEnded() { return CurrentSimulator().programRunEnded; }
void SetProgramRunEnded(bool ended) { CurrentSimulator().programRunEnded = ended; }

template <typename Array>
static json Numbers(const Array& values) {
  json list = json::array();
  for (auto v : values) list.push_back(static_cast<int>(v));
  return list;
}

static json Pair(const Point16& p) { return json::array({p.x, p.y}); }

json BuildStateJson() {
  json state;
  state["memory"] = Numbers(Machine().memory);
  state["current"] = Numbers(Machine().current);
  state["previous"] = Numbers(Machine().previous);
  state["instructionRegister"] = {{"opcode", Machine().instructionRegister.opcode},
                                  {"operand", Machine().instructionRegister.operand}};
  state["singleCommand"] = {{"opcode", Machine().singleCommand.opcode},
                            {"operand", Machine().singleCommand.operand},
                            {"text", Machine().singleCommand.text}};
  state["dataWindowStale"] = Machine().dataWindowStale;
  json breakpoints = json::array();
  for (std::size_t a = 0; a < Machine().breakpoints.size(); ++a)
    if (Machine().breakpoints[a]) breakpoints.push_back(a);
  state["breakpoints"] = breakpoints;
  state["programEnd"] = ProgramEnd(Machine());
  json listing = json::array();
  for (const std::string& entry : Machine().listing) listing.push_back(entry);
  state["listing"] = listing;
  state["currentFileName"] = CurrentFileName();
  state["currentDirectory"] = CurrentDirectory();
  state["dataPresetAddress"] = DataPresetAddress();
  json menuLines = json::array();
  for (const std::string& line : MenuLineTexts()) menuLines.push_back(line);
  state["menuLines"] = menuLines;
  json windows = json::array();
  for (const WindowSlot& slot : WindowSlots()) {
    json lines = json::array();
    for (const std::string& line : slot.lines) lines.push_back(line);
    windows.push_back({{"open", slot.open},
                       {"x1", slot.x1},
                       {"y1", slot.y1},
                       {"x2", slot.x2},
                       {"y2", slot.y2},
                       {"lines", lines}});
  }
  state["windows"] = windows;
  const ZoomState& zoom = Graphics().zoom;
  state["zoom"] = {{"x", zoom.x},
                   {"y", zoom.y},
                   {"originX", zoom.originX},
                   {"originY", zoom.originY},
                   {"window", zoom.window}};
  state["blockOrigins"] = json::array({Pair(Origins().controlUnit), Pair(Origins().alu),
                                       Pair(Origins().registers), Pair(Origins().memory)});
  DelayStats delays = GetDelayStats();
  state["delays"] = {{"count", delays.count}, {"totalMs", delays.totalMs}};
  json steps = json::array();
  const std::vector<std::string>& texts = LastMicroStepTexts();
  const std::vector<std::string>& sentences = LastMicroStepSentences();
  for (std::size_t i = 0; i < texts.size(); ++i)
    steps.push_back({{"text", texts[i]}, {"sentence", i < sentences.size() ? sentences[i] : ""}});
  state["microSteps"] = steps;
  const ExecutionCounts& counts = SessionCounts();
  state["counts"] = {{"instructions", counts.instructions},
                     {"cycles", counts.cycles},
                     {"microSteps", counts.microSteps}};
  state["exited"] = ProgramRunEnded() || ProgramExited();
  state["stdout"] = TextScreenOutput();
  return state;
}
