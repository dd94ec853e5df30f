// The history: a ring of whole-machine snapshots with the entry in view.
#include "control/history.h"

#include <array>
#include <cstdint>
#include <deque>

#include "core/listing.h"
#include "core/machine.h"

namespace {
// What the diagram shows beside the machine: the ALU's values, the A2 row and
// the marked Datensegment byte. Kept with an entry, not part of its identity.
struct Displays {
  uint8_t aluA = 0, aluA2 = 0, aluOP = 0;
  bool aluA2Shown = false;
  uint8_t markedAddress = 0;
};

struct Snapshot {
  std::array<uint8_t, 256> memory{};
  RegisterFile current{}, previous{};
  SingleCommand singleCommand;
  ListingTable listing;
  Displays displays;
  std::array<bool, 128> breakpoints{};
};

bool operator==(const SingleCommand& a, const SingleCommand& b) {
  return a.opcode == b.opcode && a.operand == b.operand && a.text == b.text;
}

bool operator==(const Snapshot& a, const Snapshot& b) {
  return a.memory == b.memory && a.current == b.current && a.previous == b.previous &&
         a.singleCommand == b.singleCommand && a.listing == b.listing &&
         a.breakpoints == b.breakpoints;
}

std::deque<Snapshot> entries;
std::size_t inView = 0;

Snapshot Take() {
  const MachineState& m = Machine();
  return {m.memory, m.current, m.previous, m.singleCommand, m.listing,
          {m.aluA, m.aluA2, m.aluOP, m.aluA2Shown, m.markedAddress}, m.breakpoints};
}

void Restore(const Snapshot& s) {
  Machine().memory = s.memory;
  Machine().current = s.current;
  Machine().previous = s.previous;
  Machine().singleCommand = s.singleCommand;
  Machine().instructionRegister = {};
  Machine().aluA = s.displays.aluA;
  Machine().aluA2 = s.displays.aluA2;
  Machine().aluOP = s.displays.aluOP;
  Machine().aluA2Shown = s.displays.aluA2Shown;
  Machine().markedAddress = s.displays.markedAddress;
  // The next execution removes a mark shown again.
  Machine().dataWindowStale = s.displays.markedAddress != 0;
  Machine().listing = s.listing;
  Machine().breakpoints = s.breakpoints;
}
}  // namespace

void StartHistory() {
  entries.clear();
  entries.push_back(Take());
  inView = 0;
}

void RecordAction() {
  if (entries.empty()) {
    StartHistory();
    return;
  }
  Snapshot now = Take();
  if (now == entries[inView]) {
    entries[inView].displays = now.displays;  // the entry shows as it was seen last
    return;
  }
  entries.erase(entries.begin() + static_cast<std::ptrdiff_t>(inView) + 1, entries.end());
  entries.push_back(std::move(now));
  if (entries.size() > HistoryCapacity) entries.pop_front();
  inView = entries.size() - 1;
}

bool HistoryBack() {
  RecordAction();  // a change not yet kept is kept before leaving it
  if (inView == 0) return false;
  Restore(entries[--inView]);
  return true;
}

bool HistoryForward() {
  RecordAction();
  if (inView + 1 >= entries.size()) return false;
  Restore(entries[++inView]);
  return true;
}

std::size_t HistoryPosition() { return entries.empty() ? 0 : inView + 1; }

std::size_t HistoryCount() { return entries.size(); }

void ResetHistory() {
  entries.clear();
  inView = 0;
}
