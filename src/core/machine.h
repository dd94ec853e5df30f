// The simulated machine: memory image, register files, instruction register,
// pending single command, ALU display values and micro plan.
#pragma once
#include <array>
#include <cstdint>
#include <string>

#include "core/bound.h"
#include "core/text_key.h"

// Register file slots.
enum RegisterSlot : uint8_t {
  // clang-format off
  SlotA = 0, SlotB = 1, SlotC = 2, SlotD = 3, SlotF = 4, SlotIP = 5, SlotA2 = 6,
  OperandAtB = 7,   // memory byte at B
  OperandAtNN = 8,  // memory byte at the second byte's address
  OperandNN = 9     // the second byte itself
  // clang-format on
};
constexpr int RegisterSlotCount = 10;
using RegisterFile = std::array<uint8_t, RegisterSlotCount>;

// Listing texts of the Codesegment addresses 00h..7Fh; non-empty where an instruction starts.
using ListingTable = std::array<std::string, 128>;

// Flag bits of F.
constexpr uint8_t FlagCY = 0x01, FlagZR = 0x08, FlagNG = 0x80;

// The Codesegment holds the program (00h: its end, 01h..7Fh: instructions);
// the Datensegment 80h..FFh its data.
constexpr uint8_t LastCodeAddress = 0x7F;
constexpr uint8_t DatensegmentStart = 0x80;
// The Datensegment is shown and listed in lines of eight bytes.
constexpr uint8_t DatensegmentLineBytes = 8;

struct InstructionRegister {
  uint8_t opcode = 0;
  uint8_t operand = 0;
};

struct SingleCommand {
  uint8_t opcode = 0;  // 0: none pending
  uint8_t operand = 0;
  std::string text;  // mnemonic text, at most 10 characters
};

// Bits of the micro plan's phase masks, one mask per cycle.
namespace PhaseBit {
// Cycle 1, fetch: "IP -> A.Bus", "Speicher -> Bef.Reg.".
constexpr uint8_t IpToAddressBus = 0x01, FetchOpcode = 0x02;
// Cycle 2, operands: the condition test of a conditional jump, then for each
// operand slot i (its bits shifted by OperandShift * i) "slot -> OP",
// "A -> A2" and "OP -> A".
constexpr uint8_t TestCondition = 0x01, ToOperand = 0x02, AToA2 = 0x04, OpToA = 0x08;
constexpr int OperandShift = 4;
// The bits of operand slot 0 and slot 1.
constexpr uint8_t First(uint8_t bits) { return bits; }
constexpr uint8_t Second(uint8_t bits) { return static_cast<uint8_t>(bits << OperandShift); }
// Cycle 3, ALU: bit n is AluStep n (below).
// Cycle 4, write back: "A -> slot 0", then "A2 -> OP" and "OP -> A".
constexpr uint8_t AToDestination = 0x01, RestoreA = 0x02;
}  // namespace PhaseBit

// The ALU steps of cycle 3, in the order they run: bit numbers of its mask.
enum AluStep : uint8_t {
  AluNegate,     // "Negiere A"
  AluIncrement,  // "Addiere A + 1"
  AluDecrement,  // "Addiere A + FFh"
  AluAdd,        // "Addiere A + OP"
  AluAnd,        // "UND A,OP"
  AluOr,         // "ODER A,OP"
  AluXor,        // "EX-ODER A,OP"
  AluStepCount
};
constexpr uint8_t AluBit(AluStep step) { return static_cast<uint8_t>(1u << step); }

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
  // What the displays show beside the registers, kept with a state in the history:
  bool aluA2Shown = false;    // the A2 row shows aluA2 (else it is empty, as drawn)
  uint8_t markedAddress = 0;  // the Datensegment byte marked as just written (0: none)
  // Codesegment addresses where a Lauf stops before the instruction (Ctrl+F9);
  // they belong to the session, not to the program file.
  std::array<bool, 128> breakpoints{};
};

// The machine of the simulator bound on this thread.
inline MachineState& Machine() { return Bound<MachineState>::Get(); }

// Name of a slot: "A" .. "A2" as they stand, the key of "Speicher" for 7..9.
TextPart SlotName(int slot);
// Slot of a register the user may set by its letter: A, B, C, D or F; -1 for any other.
int SettableRegisterSlot(char letter);
// previous := current (all 10 slots).
void SnapshotRegisters(MachineState& m);
// Program end: memory byte 00h.
inline uint8_t ProgramEnd(const MachineState& m) { return m.memory[0]; }
