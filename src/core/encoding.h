// Instruction encoding: register fields and the class byte of every opcode.
#pragma once
#include <cstdint>

// Instruction classes in bits 7-4 of the class byte.
enum InstructionClass : uint8_t {
  ClassJump = 0, ClassInc = 1, ClassDec = 2, ClassNot = 3, ClassMov = 4,
  ClassAdd = 5, ClassAnd = 6, ClassOr = 7, ClassXor = 8, ClassCmp = 9
};
// Class byte bits.
constexpr uint8_t ClassTwoBytes = 0x01, ClassDirectMemory = 0x02, ClassMemoryAtB = 0x04,
                  ClassAluResult = 0x08;

// (opcode >> 3) & 3.
uint8_t RegFieldHigh(uint8_t opcode);
// (opcode >> 1) & 3.
uint8_t RegFieldLow(uint8_t opcode);
// The class byte of an opcode.
uint8_t Classify(uint8_t opcode);
// Instruction length, 1 or 2.
inline int InstructionLength(uint8_t opcode) { return (Classify(opcode) & ClassTwoBytes) + 1; }
// Class code (bits 7-4 of the class byte).
inline uint8_t ClassCode(uint8_t opcode) { return Classify(opcode) >> 4; }
