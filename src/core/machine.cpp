// The register helpers of the machine.
#include "core/machine.h"

TextPart SlotName(int slot) {
  // Slots 7 to 9 ([B], [nn], nn) are memory, named in the language in use.
  static const char* const names[SlotA2 + 1] = {"A", "B", "C", "D", "F", "IP", "A2"};
  if (slot < 0 || slot >= RegisterSlotCount) return {};
  if (slot > SlotA2) return {"slot.memory", true};
  return {names[slot]};
}

void SnapshotRegisters(MachineState& m) { m.previous = m.current; }

int SettableRegisterSlot(char letter) {
  switch (letter) {
    case 'A': return SlotA;
    case 'B': return SlotB;
    case 'C': return SlotC;
    case 'D': return SlotD;
    case 'F': return SlotF;
    default: return -1;
  }
}
