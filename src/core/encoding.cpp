// Register fields and the class byte of an opcode.
#include "core/encoding.h"

#include <array>

uint8_t RegFieldHigh(uint8_t opcode) { return (opcode >> 3) & 3; }

uint8_t RegFieldLow(uint8_t opcode) { return (opcode >> 1) & 3; }

// The class byte by the encoding rules, in their order.
static constexpr uint8_t ClassifyByRules(uint8_t opcode) {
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

// The rules evaluated once for all 256 values at compile time: Classify sits
// in the instruction loop.
static constexpr std::array<uint8_t, 256> kClassBytes = [] {
  std::array<uint8_t, 256> table{};
  for (unsigned op = 0; op < 256; ++op) table[op] = ClassifyByRules(static_cast<uint8_t>(op));
  return table;
}();

uint8_t Classify(uint8_t opcode) { return kClassBytes[opcode]; }
