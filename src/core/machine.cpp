// The one machine of the run and its register helpers.
#include "core/machine.h"

MachineState machine;

const char* SlotName(int slot) {
  static const char* const names[RegisterSlotCount] = {"A",  "B",  "C",        "D",        "F",
                                                       "IP", "A2", "Speicher", "Speicher", "Speicher"};
  if (slot < 0 || slot >= RegisterSlotCount) return "";
  return names[slot];
}

void SnapshotRegisters() { machine.previous = machine.current; }

void ResetMachine() { machine = MachineState{}; }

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
