// The class byte of every opcode, from the encoding rules.
#include "core/encoding.h"

#include <array>

// The rules evaluated once for all 256 values at compile time: Classify sits
// in the instruction loop.
static constexpr std::array<uint8_t, 256> kClassBytes = [] {
  std::array<uint8_t, 256> table{};
  for (unsigned op = 0; op < 256; ++op) table[op] = ClassByteByRules(static_cast<uint8_t>(op));
  return table;
}();

uint8_t Classify(uint8_t opcode) { return kClassBytes[opcode]; }
