// ALU: result and flags of INC, DEC, NOT, ADD, AND, OR, XOR, CMP; jump test.
#pragma once
#include <cstdint>

#include "core/machine.h"

// d := result (CMP leaves d), F := flags (cleared first). Defined below, inline,
// because the planner runs it for every instruction.
inline void AluOperate(uint8_t opcode, uint8_t& d, uint8_t s, uint8_t& F);
// Whether the jump opcode (00h..1Fh) jumps with flags F.
bool JumpTaken(uint8_t opcode, uint8_t F);

inline void AluOperate(uint8_t opcode, uint8_t& d, uint8_t s, uint8_t& F) {
  // The operation from the opcode's bits: 1 INC, 2 DEC, 3 NOT (20h..37h),
  // 5 ADD, 6 AND, 7 OR, 8 XOR, 9 CMP (60h..FFh); 0 jumps and MOV.
  unsigned operation = 0;
  if (opcode >= 0x60) operation = 2u + (opcode >> 5);
  else if (opcode >= 0x20 && opcode < 0x38) operation = 1u + ((opcode >> 3) & 3);
  unsigned sum = 0;  // 9-bit sum whose carry gives CY
  uint8_t r = 0;     // the result the flags describe
  switch (operation) {
    case 1: sum = d + 1u; d = static_cast<uint8_t>(sum); r = d; break;
    case 2: sum = d + 0xFFu; d = static_cast<uint8_t>(sum); r = d; break;
    case 3: d = static_cast<uint8_t>(d ^ 0xFF); r = d; break;
    case 5: sum = unsigned(d) + s; d = static_cast<uint8_t>(sum); r = d; break;
    case 6: d &= s; r = d; break;
    case 7: d |= s; r = d; break;
    case 8: d ^= s; r = d; break;
    case 9: {
      // Two's complement of d in 8 bits (its own carry dropped), added to s.
      const uint8_t n = static_cast<uint8_t>((d ^ 0xFF) + 1);
      sum = unsigned(s) + n;
      r = static_cast<uint8_t>(sum);
      break;
    }
    default: F = 0; return;  // jumps and MOV never reach the ALU
  }
  F = static_cast<uint8_t>((sum > 0xFF ? FlagCY : 0) | (r == 0 ? FlagZR : 0) | (r & FlagNG));
}
