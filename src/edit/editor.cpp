// The editor menu: insertion and deletion at IP with jump correction, data
// changes in the Datensegment, and the two hidden keys F9 and F10. A change of
// the program or its data makes the last action final, so that zurück never
// writes an old byte over it or puts IP where no instruction starts now; each
// change enters the history.
#include "edit/editor.h"

#include <algorithm>
#include <string>

#include "core/encoding.h"
#include "core/error_numbers.h"
#include "core/hextext.h"
#include "core/listing.h"
#include "core/machine.h"
#include "core/mnemonic.h"
#include "edit/edit_state.h"
#include "edit/files.h"
#include "edit/memwindows.h"
#include "screen/graphics_setup.h"
#include "text/texts.h"
#include "ui/errors.h"
#include "ui/input.h"

uint8_t& DataPresetAddress() { return EditRecord().dataPresetAddress; }

namespace {

uint8_t& Byte(unsigned address) { return Machine().memory[address & 0xFF]; }

// True when a two-byte jump starts at `a`: its second byte is a target of its own.
// One-byte jumps (only in loaded files) are left alone: the byte after them
// belongs to the next instruction.
bool StartsTwoByteJump(unsigned a) {
  if (a + 1 > LastCodeAddress || Machine().listing[a].empty()) return false;
  uint8_t opcode = Byte(a);
  return opcode < 0x20 && InstructionLength(opcode) == 2;
}

// Stores a new target for the jump at `a` and lists it anew.
void Retarget(unsigned a, uint8_t target) {
  Byte(a + 1) = target;
  Machine().listing[a] = ListInstruction(true, Byte(a), target).text;
}

// The insertion point: IP, kept inside the program and on an instruction start,
// so that a stale IP never writes outside the program or splits an instruction.
unsigned InsertionPoint(unsigned end) {
  unsigned p = Machine().current[SlotIP];
  if (p < 1) p = 1;
  if (p > end + 1) p = end + 1;
  if (p <= end && Machine().listing[p].empty() && p > 1) p -= 1;
  return p;
}
}  // namespace

void InsertInstruction() {
  WriteMenuLine(0, 8, Tx("editor.prompt"));
  std::string text = ReadLine(1, 10, "");
  const std::string typed = text;
  ParsedInstruction parsed = ParseInstruction(text);
  const unsigned end = ProgramEnd(Machine());
  const unsigned length = static_cast<unsigned>(parsed.length);
  if (parsed.opcode == 0) {
    ShowError(ErrorUndefinedInstruction, typed);
  } else if (length + end > LastCodeAddress) {
    ShowError(ErrorCodesegmentFull, "");
    WriteMenuLine(0, 8, Tx("editor.full"));
    WriteMenuLine(1, 8, "");
  } else if (end == 0) {
    // Empty program: the instruction goes to 01h whatever IP was.
    Byte(0) = static_cast<uint8_t>(length);
    Byte(1) = parsed.opcode;
    Machine().listing[1] = text;
    if (length == 2) {
      Byte(2) = parsed.second;
      Machine().listing[2].clear();
    }
    Machine().current[SlotIP] = static_cast<uint8_t>(length + 1);
    SnapshotRegisters(Machine());
  } else {
    const unsigned p = InsertionPoint(end);
    const unsigned newEnd = end + length;
    Byte(0) = static_cast<uint8_t>(newEnd);
    for (unsigned a = newEnd; a >= p + length; --a) {
      Byte(a) = Byte(a - length);
      Machine().listing[a] = Machine().listing[a - length];
    }
    Byte(p) = parsed.opcode;
    Machine().listing[p] = text;
    if (length == 2) {
      Byte(p + 1) = parsed.second;
      Machine().listing[p + 1].clear();
    }
    Machine().current[SlotIP] = static_cast<uint8_t>(p + length);
    // Targets from the insertion point to the old end move with their instructions.
    for (unsigned a = 1; a <= newEnd; ++a) {
      if (!StartsTwoByteJump(a)) continue;
      unsigned t = Byte(a + 1);
      if (p <= t && t <= end) Retarget(a, static_cast<uint8_t>(t + length));
    }
    SnapshotRegisters(Machine());
  }
  RefreshCodeWindow();
}

void DeleteInstruction() {
  const unsigned p = Machine().current[SlotIP];
  if (ListingEntry(Machine(), p).empty()) return;  // behind the last instruction
  // Only Codesegment bytes are moved, even when a loaded file's program end lies higher.
  const unsigned length =
      std::min<unsigned>(ListInstruction(true, Byte(p), 0).length, LastCodeAddress + 1 - p);
  const unsigned top = std::max<unsigned>(
      std::min<unsigned>(ProgramEnd(Machine()), LastCodeAddress), p + length - 1);
  for (unsigned a = p; a + length <= top; ++a) {
    Byte(a) = Byte(a + length);
    Machine().listing[a] = Machine().listing[a + length];
  }
  for (unsigned a = top - length + 1; a <= top; ++a) {
    Byte(a) = 0;
    Machine().listing[a].clear();
  }
  const unsigned newEnd = top - length;
  Byte(0) = static_cast<uint8_t>(newEnd);
  // Targets behind the deleted instruction move down with the rest.
  for (unsigned a = 1; a <= newEnd; ++a) {
    if (!StartsTwoByteJump(a)) continue;
    unsigned t = Byte(a + 1);
    if (t > p && t >= length + 1) Retarget(a, static_cast<uint8_t>(t - length));
  }
  SnapshotRegisters(Machine());
  RefreshCodeWindow();
}

void ChangeData() {
  WriteMenuLine(0, 8, Tx("editor.data"));
  const std::string entry = ReadLine(1, 5, ByteToHexText(DataPresetAddress()) + ":");
  HexPair address, value;
  if (entry.size() == 5 && entry[2] == ':') {
    address = ParseHexPair(entry.substr(0, 2));
    value = ParseHexPair(entry.substr(3, 2));
  }
  if (address.invalid || value.invalid) {
    ShowError(ErrorInvalidHexValue, entry);
  } else if (address.value < DatensegmentStart) {
    ShowError(ErrorNotInDatensegment, "");
  } else {
    Machine().memory[address.value] = value.value;
    SnapshotRegisters(Machine());
    DataPresetAddress() =
        address.value == 0xFF ? DatensegmentStart : static_cast<uint8_t>(address.value + 1);
    RefreshDataWindow();
  }
}

void ShowRawCode() {
  const uint8_t ip = Machine().current[SlotIP];
  static constexpr uint8_t kLines[] = {5, 4, 3, 2, 1, 0, 5, 6, 7, 8, 9, 10};
  for (uint8_t line : kLines) {
    uint8_t address = static_cast<uint8_t>(ip + line - 5);
    DrawCodeLine(false, line, address, Machine().memory[address], ListingEntry(Machine(), address));
  }
  DrawCodeLine(true, 5, ip, Machine().memory[ip], ListingEntry(Machine(), ip));
}

// True when an instruction starts at the address.
static bool InstructionStartsAt(unsigned address) {
  return !ListingEntry(Machine(), address).empty();
}

void StepIpBack() {
  uint8_t& ip = Machine().current[SlotIP];
  if (ProgramEnd(Machine()) == 0 || ip <= 1) return;
  Machine().previous[SlotIP] = ip;
  --ip;
  // Skips the second byte of a two-byte instruction, never below 01h.
  if (!InstructionStartsAt(ip) && ip > 1) --ip;
  RefreshCodeWindow();
}

void StepIpForward() {
  uint8_t& ip = Machine().current[SlotIP];
  const unsigned end = ProgramEnd(Machine());
  if (end == 0) return;
  const unsigned limit = InstructionStartsAt(end) ? end + 1 : end;
  if (ip >= limit) return;
  unsigned next = ip + static_cast<unsigned>(InstructionLength(Machine().memory[ip]));
  // IP stands at most one place behind the program, and never wraps past FFh.
  if (next > end + 1) next = end + 1;
  if (next > 0xFF) return;
  Machine().previous[SlotIP] = ip;
  ip = static_cast<uint8_t>(next);
  RefreshCodeWindow();
}

bool EditorMenu(const EditorHooks& hooks) {
  if (!ProgramInMemory()) {
    ShowError(ErrorNoProgram, "");
    return false;
  }
  ShowFileName(CurrentFileName());
  bool redraw = true;
  for (;;) {
    if (redraw) {
      WriteMenuLine(0, 6, Tx("menu.editor.0"));
      WriteMenuLine(1, 8, Tx("menu.editor.1"));
    }
    switch (ReadMenuKey(10)) {
      // clang-format off
      case 0: return true;
      case 1: hooks.help(); redraw = false; break;
      case 2: InsertInstruction(); redraw = true; break;
      case 3: DeleteInstruction(); redraw = false; break;
      case 4: ChangeData(); redraw = true; break;
      case 5: StepIpBack(); redraw = false; break;
      case 6: StepIpForward(); redraw = false; break;
      case 9:
        WriteMenuLine(1, 8, Tx("editor.relist"));
        RebuildListing(Machine());
        RefreshCodeWindow();
        redraw = true;
        break;
      case 10:
        WriteMenuLine(1, 8, Tx("editor.raw"));
        ShowRawCode();
        redraw = true;
        break;
      default: break;  // F7, F8: nothing
        // clang-format on
    }
    hooks.afterAction();
  }
}
