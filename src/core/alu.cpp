// The jump condition test (AluOperate is inline in alu.h).
#include "core/alu.h"

bool JumpTaken(uint8_t opcode, uint8_t F) {
  if (opcode >= 0x20) return false;
  if (opcode >= 0x18) return true;
  static const uint8_t tested[3] = {FlagCY, FlagNG, FlagZR};
  const bool flagSet = (F & tested[(opcode >> 3) & 3]) != 0;
  const bool wanted = (opcode & 0x04) != 0;
  return flagSet == wanted;
}
