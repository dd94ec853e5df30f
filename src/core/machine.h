// The simulated machine: memory image, register files, instruction register,
// pending single command, ALU display values and micro plan.
#pragma once
#include <array>
#include <cstdint>
#include <string>

#include "core/text_key.h"

// Register file slots.
enum RegisterSlot : uint8_t {
  SlotA = 0, SlotB = 1, SlotC = 2, SlotD = 3, SlotF = 4, SlotIP = 5, SlotA2 = 6,
  OperandAtB = 7,   // memory byte at B
  OperandAtNN = 8,  // memory byte at the second byte's address
  OperandNN = 9     // the second byte itself
};
constexpr int RegisterSlotCount = 10;
using RegisterFile = std::array<uint8_t, RegisterSlotCount>;

// Listing texts of the Codesegment addresses 00h..7Fh; non-empty where an instruction starts.
using ListingTable = std::array<std::string, 128>;

// Flag bits of F.
constexpr uint8_t FlagCY = 0x01, FlagZR = 0x08, FlagNG = 0x80;

struct InstructionRegister {
  uint8_t opcode = 0;
  uint8_t operand = 0;
};

struct SingleCommand {
  uint8_t opcode = 0;   // 0: none pending
  uint8_t operand = 0;
  std::string text;     // mnemonic text, at most 10 characters
};

// Micro plan: one bit mask per cycle and the two operand slots.
struct MicroPlan {
  std::array<uint8_t, 4> phaseMask{};
  std::array<uint8_t, 2> operandSlots{};
};

struct MachineState {
  std::array<uint8_t, 256> memory{};
  RegisterFile current{};
  RegisterFile previous{};
  InstructionRegister instructionRegister;
  SingleCommand singleCommand;
  uint8_t aluA = 0, aluA2 = 0, aluOP = 0;
  MicroPlan microPlan;
  bool dataWindowStale = false;
  ListingTable listing;  // rebuilt from memory by RebuildListing (core/listing.h)
};

// The one machine of the run.
extern MachineState machine;

// Name of a slot: "A" .. "A2" as they stand, the key of "Speicher" for 7..9.
TextPart SlotName(int slot);
// Slot of a register the user may set by its letter: A, B, C, D or F; -1 for any other.
int SettableRegisterSlot(char letter);
// previous := current (all 10 slots).
void SnapshotRegisters(MachineState& m);
// Program end: memory byte 00h.
inline uint8_t ProgramEnd(const MachineState& m) { return m.memory[0]; }
// Back to the start state: everything zero.
void ResetMachine();
