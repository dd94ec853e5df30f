// ALU: result and flags of INC, DEC, NOT, ADD, AND, OR, XOR, CMP; jump test.
#pragma once
#include <cstdint>

// d := result (CMP leaves d), F := flags (cleared first).
void AluOperate(uint8_t opcode, uint8_t& d, uint8_t s, uint8_t& F);
// Whether the jump opcode (00h..1Fh) jumps with flags F.
bool JumpTaken(uint8_t opcode, uint8_t F);
