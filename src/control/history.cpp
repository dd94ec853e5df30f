// The history: a ring of whole-machine snapshots with the entry in view.
#include "control/history.h"

#include <array>
#include <cstdint>
#include <deque>

#include "control/control_state.h"
#include "core/listing.h"
#include "core/machine.h"

namespace {
using Displays = HistoryDisplays;
using Snapshot = HistorySnapshot;

bool operator==(const SingleCommand& a, const SingleCommand& b) {
  return a.opcode == b.opcode && a.operand == b.operand && a.text == b.text;
}

bool operator==(const Snapshot& a, const Snapshot& b) {
  return a.memory == b.memory && a.current == b.current && a.previous == b.previous &&
         a.singleCommand == b.singleCommand && a.listing == b.listing &&
         a.breakpoints == b.breakpoints;
}

// The history of the simulator bound on this thread, and the entry in view.
std::deque<Snapshot>& Entries() { return ControlRecord().historyEntries; }
std::size_t& InView() { return ControlRecord().historyInView; }

Snapshot Take() {
  const MachineState& m = Machine();
  return {m.memory,        m.current, m.previous,
          m.singleCommand, m.listing, {m.aluA, m.aluA2, m.aluOP, m.aluA2Shown, m.markedAddress},
          m.breakpoints};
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
  Entries().clear();
  Entries().push_back(Take());
  InView() = 0;
}

void RecordAction() {
  if (Entries().empty()) {
    StartHistory();
    return;
  }
  Snapshot now = Take();
  if (now == Entries()[InView()]) {
    Entries()[InView()].displays = now.displays;  // the entry shows as it was seen last
    return;
  }
  Entries().erase(Entries().begin() + static_cast<std::ptrdiff_t>(InView()) + 1, Entries().end());
  Entries().push_back(std::move(now));
  if (Entries().size() > HistoryCapacity) Entries().pop_front();
  InView() = Entries().size() - 1;
}

bool HistoryBack() {
  RecordAction();  // a change not yet kept is kept before leaving it
  if (InView() == 0) return false;
  Restore(Entries()[--InView()]);
  return true;
}

bool HistoryForward() {
  RecordAction();
  if (InView() + 1 >= Entries().size()) return false;
  Restore(Entries()[++InView()]);
  return true;
}

std::size_t HistoryPosition() { return Entries().empty() ? 0 : InView() + 1; }

std::size_t HistoryCount() { return Entries().size(); }
