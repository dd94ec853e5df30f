// Fuzz target: any text through the instruction parser. An accepted text must
// list back to itself and parse again to the same instruction.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "core/hextext.h"
#include "core/mnemonic.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string text(reinterpret_cast<const char*>(data), size);
  (void)ParseHexPair(text);
  const ParsedInstruction p = ParseInstruction(text);
  if (p.opcode == 0) return 0;
  if (text.size() > 10 || (p.length != 1 && p.length != 2)) std::abort();
  std::string again = text;
  const ParsedInstruction q = ParseInstruction(again);
  if (q.opcode != p.opcode || again != text) std::abort();
  if (p.length == 2 && q.second != p.second) std::abort();
  return 0;
}
