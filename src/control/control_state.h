// The control layer's part of the simulator: what the last Schritt showed,
// the history, the menus' flags, and the pace (tempo, notice, Lauf).
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "control/cycle.h"
#include "control/pace.h"
#include "core/bound.h"
#include "core/machine.h"

// What the micro-step box showed during the last Schritt, with each step's
// sentence, and what was executed since the program was loaded or created.
struct ShownSteps {
  std::vector<std::string> texts, sentences;
  ExecutionCounts counts;
};

// What the diagram shows beside the machine: the ALU's values, the A2 row and
// the marked Datensegment byte. Kept with a history entry, not part of its identity.
struct HistoryDisplays {
  uint8_t aluA = 0, aluA2 = 0, aluOP = 0;
  bool aluA2Shown = false;
  uint8_t markedAddress = 0;
};

// One entry of the history: the whole machine as an action left it.
struct HistorySnapshot {
  std::array<uint8_t, 256> memory{};
  RegisterFile current{}, previous{};
  SingleCommand singleCommand;
  ListingTable listing;
  HistoryDisplays displays;
  std::array<bool, 128> breakpoints{};
};

// The tempo notice in menu line 1 and what it covers.
struct PaceNotice {
  bool shown = false;
  long until = 0;
  std::vector<uint8_t> image;  // menu line 1 as it was
  std::string text;            // its text as it was
  std::string queued;          // shown by the next ShowQueuedNotice
};

// Index of the default rung on the tempo ladder.
constexpr std::size_t DefaultRung = 3;
static_assert(TempoRungs[DefaultRung] == DefaultTempoMs);

struct ControlState {
  ShownSteps shownSteps;
  std::deque<HistorySnapshot> historyEntries;
  std::size_t historyInView = 0;
  uint8_t redrawFlag = 0;
  uint8_t leaveFlag = 0;
  bool programExited = false;
  std::size_t rung = DefaultRung;
  PaceNotice notice;
  bool laufRunning = false;
  bool laufStop = false;
};

// The control record of the simulator bound on this thread.
inline ControlState& ControlRecord() { return Bound<ControlState>::Get(); }
