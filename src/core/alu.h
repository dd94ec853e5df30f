// ALU: result and flags of INC, DEC, NOT, ADD, AND, OR, XOR, CMP; jump test.
#pragma once
#include <cstdint>

#include "core/machine.h"

// The operations of the ALU. The numbers follow the opcodes: one-operand
// operations are 1 + bits 3..4 of 20h..37h, two-operand ones 2 + bits 5..7 of 60h..FFh.
enum AluOp : uint8_t {
  AluOpNone = 0,  // jumps and MOV, which never reach the ALU
  AluOpInc = 1,
  AluOpDec = 2,
  AluOpNot = 3,
  AluOpAdd = 5,
  AluOpAnd = 6,
  AluOpOr = 7,
  AluOpXor = 8,
  AluOpCmp = 9,
};
// The ALU operation of an opcode (an AluOp).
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
  return AluOpNone;
}

[[gnu::always_inline]] constexpr void AluApply(uint8_t operation, uint8_t& d, uint8_t s,
                                               uint8_t& F) {
  // The 9-bit sum gives CY in bit 8 (read as a whole word: no flag byte is
  // stored and read back wider); r is the result the other flags describe.
  unsigned sum = 0;
  unsigned r = 0;
  switch (operation) {
    // clang-format off
    case AluOpInc: sum = d + 1u; r = sum & 0xFF; d = static_cast<uint8_t>(r); break;
    case AluOpDec: sum = d + 0xFFu; r = sum & 0xFF; d = static_cast<uint8_t>(r); break;
    case AluOpNot: r = d ^ 0xFFu; d = static_cast<uint8_t>(r); break;
    case AluOpAdd: sum = unsigned(d) + s; r = sum & 0xFF; d = static_cast<uint8_t>(r); break;
    case AluOpAnd: r = unsigned(d & s); d = static_cast<uint8_t>(r); break;
    case AluOpOr: r = unsigned(d | s); d = static_cast<uint8_t>(r); break;
    case AluOpXor: r = unsigned(d ^ s); d = static_cast<uint8_t>(r); break;
    case AluOpCmp:
      // Two's complement of d in 8 bits (its own carry dropped), added to s.
      sum = unsigned(s) + ((0x100u - d) & 0xFF);
      r = sum & 0xFF;
      break;
    default: F = 0; return;
      // clang-format on
  }
  F = static_cast<uint8_t>(((sum >> 8) & FlagCY) | (r == 0 ? FlagZR : 0) | (r & FlagNG));
}

constexpr void AluOperate(uint8_t opcode, uint8_t& d, uint8_t s, uint8_t& F) {
  AluApply(AluOperation(opcode), d, s, F);
}
