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
};

bool operator==(const SingleCommand& a, const SingleCommand& b) {
  return a.opcode == b.opcode && a.operand == b.operand && a.text == b.text;
}

bool operator==(const Snapshot& a, const Snapshot& b) {
  return a.memory == b.memory && a.current == b.current && a.previous == b.previous &&
         a.singleCommand == b.singleCommand && a.listing == b.listing;
}

std::deque<Snapshot> entries;
std::size_t inView = 0;

Snapshot Take() {
  const MachineState& m = machine;
  return {m.memory, m.current, m.previous, m.singleCommand, m.listing,
          {m.aluA, m.aluA2, m.aluOP, m.aluA2Shown, m.markedAddress}};
}

void Restore(const Snapshot& s) {
  machine.memory = s.memory;
  machine.current = s.current;
  machine.previous = s.previous;
  machine.singleCommand = s.singleCommand;
  machine.instructionRegister = {};
  machine.aluA = s.displays.aluA;
  machine.aluA2 = s.displays.aluA2;
  machine.aluOP = s.displays.aluOP;
  machine.aluA2Shown = s.displays.aluA2Shown;
  machine.markedAddress = s.displays.markedAddress;
  // The next execution removes a mark shown again.
  machine.dataWindowStale = s.displays.markedAddress != 0;
  machine.listing = s.listing;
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
