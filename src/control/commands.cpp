// Single command, register change, IP moves and undo (zurück).
#include "control/commands.h"

#include <string>
#include <utility>

#include "core/encoding.h"
#include "core/error_numbers.h"
#include "core/hextext.h"
#include "core/machine.h"
#include "core/mnemonic.h"
#include "diagram/fields.h"
#include "edit/files.h"
#include "edit/memwindows.h"
#include "screen/graphics_setup.h"
#include "text/texts.h"
#include "ui/errors.h"
#include "ui/input.h"

void EnterSingleCommand() {
  SnapshotRegisters(Machine());
  WriteMenuLine(0, 7, Tx("single.prompt"));
  std::string text = ReadLine(1, 10, "");
  const std::string typed = text;
  const ParsedInstruction parsed = ParseInstruction(text);
  if (parsed.opcode != 0) {
    // Replaces any command already pending.
    Machine().singleCommand = {parsed.opcode, parsed.second, text.substr(0, 10)};
  } else {
    ShowError(ErrorUndefinedInstruction, typed);
    Machine().singleCommand = {};  // a failed entry also discards a pending command
  }
}

void ChangeRegister() {
  SnapshotRegisters(Machine());
  WriteMenuLine(0, 8, Tx("register.prompt"));
  const std::string text = ReadLine(1, 4, "");
  if (text.size() != 4 || text[1] != ':') {
    ShowError(ErrorInvalidEntry, text);
    return;
  }
  const int slot = SettableRegisterSlot(text[0]);
  if (slot < 0) {
    ShowError(ErrorOnlyRegistersABCDF, text);
    return;
  }
  const std::string digits = text.substr(2, 2);
  const HexPair value = ParseHexPair(digits);
  if (value.invalid) {
    ShowError(ErrorInvalidHexValue, digits);
    return;
  }
  Machine().previous[slot] = Machine().current[slot];
  Machine().current[slot] = value.value;
  RefreshRegisterDisplays();
}

void Undo() {
  RegisterFile& cur = Machine().current;
  RegisterFile& prev = Machine().previous;
  int last = RegisterSlotCount;
  for (int slot = 0; slot < RegisterSlotCount; ++slot) {
    if (cur[slot] != prev[slot]) {
      std::swap(cur[slot], prev[slot]);
      last = slot;
    }
  }
  if (last == OperandAtB) {
    Machine().memory[prev[SlotB]] = cur[OperandAtB];
  } else if (last == OperandAtNN) {
    Machine().memory[prev[OperandNN]] = cur[OperandAtNN];
  } else if (last == RegisterSlotCount) {
    Machine().singleCommand = {};  // nothing to undo: the pending command goes
  }
  if (ProgramInMemory()) RefreshCodeWindow();
  RefreshRegisterDisplays();
  RefreshDataWindow();
}
