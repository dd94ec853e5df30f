// ALU: result and flags of INC, DEC, NOT, ADD, AND, OR, XOR, CMP; jump test.
#pragma once
#include <cstdint>

#include "core/machine.h"

// The ALU operation of an opcode: 1 INC, 2 DEC, 3 NOT (20h..37h), 5 ADD, 6 AND,
// 7 OR, 8 XOR, 9 CMP (60h..FFh); 0 for jumps and MOV, which never reach the ALU.
constexpr uint8_t AluOperation(uint8_t opcode);
// d := result (CMP leaves d), F := flags (cleared first) of an operation; defined
// below, inline, because every instruction runs it.
constexpr void AluApply(uint8_t operation, uint8_t& d, uint8_t s, uint8_t& F);
// AluApply with the operation of the opcode.
constexpr void AluOperate(uint8_t opcode, uint8_t& d, uint8_t s, uint8_t& F);
// Whether the jump opcode (00h..1Fh) jumps with flags F.
bool JumpTaken(uint8_t opcode, uint8_t F);

constexpr uint8_t AluOperation(uint8_t opcode) {
  if (opcode >= 0x60) return static_cast<uint8_t>(2u + (opcode >> 5));
  if (opcode >= 0x20 && opcode < 0x38) return static_cast<uint8_t>(1u + ((opcode >> 3) & 3));
  return 0;
}

[[gnu::always_inline]] constexpr void AluApply(uint8_t operation, uint8_t& d, uint8_t s,
                                               uint8_t& F) {
  // The 9-bit sum gives CY in bit 8 (read as a whole word: no flag byte is
  // stored and read back wider); r is the result the other flags describe.
  unsigned sum = 0;
  unsigned r = 0;
  switch (operation) {
    case 1: sum = d + 1u; r = sum & 0xFF; d = static_cast<uint8_t>(r); break;
    case 2: sum = d + 0xFFu; r = sum & 0xFF; d = static_cast<uint8_t>(r); break;
    case 3: r = d ^ 0xFFu; d = static_cast<uint8_t>(r); break;
    case 5: sum = unsigned(d) + s; r = sum & 0xFF; d = static_cast<uint8_t>(r); break;
    case 6: r = unsigned(d & s); d = static_cast<uint8_t>(r); break;
    case 7: r = unsigned(d | s); d = static_cast<uint8_t>(r); break;
    case 8: r = unsigned(d ^ s); d = static_cast<uint8_t>(r); break;
    case 9:
      // Two's complement of d in 8 bits (its own carry dropped), added to s.
      sum = unsigned(s) + ((0x100u - d) & 0xFF);
      r = sum & 0xFF;
      break;
    default: F = 0; return;
  }
  F = static_cast<uint8_t>(((sum >> 8) & FlagCY) | (r == 0 ? FlagZR : 0) | (r & FlagNG));
}

constexpr void AluOperate(uint8_t opcode, uint8_t& d, uint8_t s, uint8_t& F) {
  AluApply(AluOperation(opcode), d, s, F);
}
