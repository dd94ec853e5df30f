// The effect and checks of one execution, shared by the interactive
// instruction cycle and the batch runner. The display layer only shows them.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include "core/error_numbers.h"
#include "core/machine.h"

struct Execution {
  ErrorNumber error = ErrorNone;  // or 12..15
  int length = 1;                 // instruction length
  uint8_t destination = 0;        // operandSlots[0] when the write back moves A there, else 0
  bool wroteMemory = false;
  uint8_t writtenAddress = 0;
};

// Steps 1-3: fills slots 7..9 from memory and the instruction register, takes
// the snapshot, and tests the program end (error 12: nothing else happens).
// Defined below, inline: returned from a call, the struct is built with byte
// stores and read back wider, which makes the processor wait.
Execution BeginExecution(MachineState& m);
// Steps 6-8: length, plan (current holds the result), destination.
void PlanExecution(MachineState& m, Execution& ex);
// Step 10: the jump and write checks on the planned result (13, 14, 15 or 0).
ErrorNumber CheckExecution(const MachineState& m, const Execution& ex, const ListingTable& listing);
// Steps 11-12.3: restores on error, else advances IP, keeps a single command's IP,
// and writes a memory result (old byte kept in previous).
void CommitExecution(MachineState& m, Execution& ex);
// Step 14: clears the single command and the instruction register.
void FinishExecution(MachineState& m);
// Loads the instruction register as the command menu does before each key.
void LoadInstructionRegister(MachineState& m, bool programInMemory);
// The jump and write checks of a planned write back to `destination`: 13 or 14
// for a jump to `target` behind the program end or not on an instruction
// (startsInstruction(target) false), 15 for a memory write below the
// Datensegment; else 0. `b` and `nn` are B and the second byte before.
// Defined below, inline, for the batch runner's steps.
template <typename StartsInstruction>
ErrorNumber RefusalOf(uint8_t destination, uint8_t target, uint8_t b, uint8_t nn,
                      uint8_t programEnd, const StartsInstruction& startsInstruction);

template <typename StartsInstruction>
[[gnu::always_inline]] inline ErrorNumber RefusalOf(uint8_t destination, uint8_t target, uint8_t b,
                                                    uint8_t nn, uint8_t programEnd,
                                                    const StartsInstruction& startsInstruction) {
  switch (destination) {
    case SlotIP:
      if (target > programEnd) return ErrorJumpOutsideProgram;
      return startsInstruction(target) ? ErrorNone : ErrorJumpNotOnInstruction;
    case OperandAtB: return b < DatensegmentStart ? ErrorWriteBelowDatensegment : ErrorNone;
    case OperandAtNN: return nn < DatensegmentStart ? ErrorWriteBelowDatensegment : ErrorNone;
    default: return ErrorNone;
  }
}

[[gnu::always_inline]] inline Execution BeginExecution(MachineState& m) {
  Execution ex;
  const uint8_t atB = m.memory[m.current[SlotB]];
  const uint8_t atNN = m.memory[m.instructionRegister.operand];
  const uint8_t nn = m.instructionRegister.operand;
  // The snapshot is taken first and the operand slots written into both
  // files: the same result as filling and then copying.
  m.previous = m.current;
  m.current[OperandAtB] = m.previous[OperandAtB] = atB;
  m.current[OperandAtNN] = m.previous[OperandAtNN] = atNN;
  m.current[OperandNN] = m.previous[OperandNN] = nn;
  if (m.current[SlotIP] > m.memory[0] && m.singleCommand.opcode == 0) ex.error = ErrorAtProgramEnd;
  return ex;
}
