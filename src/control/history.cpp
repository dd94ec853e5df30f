// The history: a ring of whole-machine snapshots with the entry in view.
#include "control/history.h"

#include <array>
#include <cstdint>
#include <deque>

#include "core/machine.h"
#include "core/listing.h"

namespace {
struct Snapshot {
  std::array<uint8_t, 256> memory{};
  RegisterFile current{}, previous{};
  SingleCommand singleCommand;
  ListingTable listing;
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
  return {machine.memory, machine.current, machine.previous, machine.singleCommand, machine.listing};
}

void Restore(const Snapshot& s) {
  machine.memory = s.memory;
  machine.current = s.current;
  machine.previous = s.previous;
  machine.singleCommand = s.singleCommand;
  machine.instructionRegister = {};
  machine.dataWindowStale = false;  // the Datensegment window is drawn anew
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
  if (now == entries[inView]) return;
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
