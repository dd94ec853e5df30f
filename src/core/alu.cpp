// The ALU of the model CPU and the jump condition test.
#include "core/alu.h"

#include "core/encoding.h"
#include "core/machine.h"

void AluOperate(uint8_t opcode, uint8_t& d, uint8_t s, uint8_t& F) {
  F = 0;
  unsigned sum = 0;  // 9-bit sum whose carry gives CY
  uint8_t r = 0;     // the result the flags describe
  switch (ClassCode(opcode)) {
    case ClassInc: sum = d + 1u; d = static_cast<uint8_t>(sum); r = d; break;
    case ClassDec: sum = d + 0xFFu; d = static_cast<uint8_t>(sum); r = d; break;
    case ClassNot: d = static_cast<uint8_t>(d ^ 0xFF); r = d; break;
    case ClassAdd: sum = unsigned(d) + s; d = static_cast<uint8_t>(sum); r = d; break;
    case ClassAnd: d &= s; r = d; break;
    case ClassOr: d |= s; r = d; break;
    case ClassXor: d ^= s; r = d; break;
    case ClassCmp: {
      // Two's complement of d in 8 bits (its own carry dropped), added to s.
      const uint8_t n = static_cast<uint8_t>((d ^ 0xFF) + 1);
      sum = unsigned(s) + n;
      r = static_cast<uint8_t>(sum);
      break;
    }
    default: return;  // jumps and MOV never reach the ALU
  }
  if (sum > 0xFF) F |= FlagCY;
  if (r == 0) F |= FlagZR;
  if (r & 0x80) F |= FlagNG;
}

bool JumpTaken(uint8_t opcode, uint8_t F) {
  if (opcode >= 0x20) return false;
  if (opcode >= 0x18) return true;
  static const uint8_t tested[3] = {FlagCY, FlagNG, FlagZR};
  const bool flagSet = (F & tested[(opcode >> 3) & 3]) != 0;
  const bool wanted = (opcode & 0x04) != 0;
  return flagSet == wanted;
}
