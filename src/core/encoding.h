// Instruction encoding: register fields and the class byte of every opcode.
#pragma once
#include <cstdint>

// Instruction classes in bits 7-4 of the class byte.
enum InstructionClass : uint8_t {
  // clang-format off
  ClassJump = 0, ClassInc = 1, ClassDec = 2, ClassNot = 3, ClassMov = 4,
  ClassAdd = 5, ClassAnd = 6, ClassOr = 7, ClassXor = 8, ClassCmp = 9
  // clang-format on
};
// Class byte bits.
constexpr uint8_t ClassTwoBytes = 0x01, ClassDirectMemory = 0x02, ClassMemoryAtB = 0x04,
                  ClassAluResult = 0x08;

// (opcode >> 3) & 3.
constexpr uint8_t RegFieldHigh(uint8_t opcode) { return (opcode >> 3) & 3; }
// (opcode >> 1) & 3.
constexpr uint8_t RegFieldLow(uint8_t opcode) { return (opcode >> 1) & 3; }
// The class byte of an opcode by the encoding rules (defined below, for compile-time use).
constexpr uint8_t ClassByteByRules(uint8_t opcode);
// The class byte of an opcode, from a table of ClassByteByRules.
uint8_t Classify(uint8_t opcode);
// Instruction length, 1 or 2: two bytes when both low bits are set (ClassTwoBytes),
// worked out without the table, as the batch loop needs it at once.
constexpr int InstructionLength(uint8_t opcode) { return (opcode & 3) == 3 ? 2 : 1; }
// Class code (bits 7-4 of the class byte).
inline uint8_t ClassCode(uint8_t opcode) { return Classify(opcode) >> 4; }

constexpr uint8_t ClassByteByRules(uint8_t opcode) {
  uint8_t c = 0;
  if ((opcode & 3) == 3) c |= ClassTwoBytes;
  if ((opcode & 0xF8) == 0x38) c |= ClassDirectMemory;
  if (opcode >= 0x20 && opcode <= 0x37) {
    c |= ClassAluResult;
    if ((opcode & 7) == 5) c |= ClassMemoryAtB | ClassAluResult;
    if ((opcode & 7) == 7) c |= ClassDirectMemory | ClassAluResult;
  }
  if (opcode >= 0x40) {
    if ((opcode & 7) == 7) c |= ClassDirectMemory;
    if ((opcode & 7) == 5 || (opcode & 7) == 1) c |= ClassMemoryAtB;
  }
  if (opcode >= 0x60) c |= ClassAluResult;
  uint8_t code = ClassJump;
  if (opcode < 0x40) {
    switch (opcode & 0xF8) {
      case 0x20: code = ClassInc; break;
      case 0x28: code = ClassDec; break;
      case 0x30: code = ClassNot; break;
      case 0x38: code = ClassMov; break;
      default: code = ClassJump; break;
    }
  } else {
    // 40h MOV, 60h ADD, 80h AND, A0h OR, C0h XOR, E0h CMP: class 4 + (group - 2).
    code = static_cast<uint8_t>(ClassMov + ((opcode >> 5) - 2));
  }
  return static_cast<uint8_t>(c + (code << 4));
}
