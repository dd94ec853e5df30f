// Fuzz target: any source text through the assembler of --asm. The result is
// either a 256-byte image with the program inside the Codesegment, or a message.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/batch.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string source(reinterpret_cast<const char*>(data), size);
  std::vector<uint8_t> image;
  std::string error;
  if (AssembleSource("fuzz.asm", source, image, error)) {
    if (image.size() != 256 || image[0] > 0x7F || !error.empty()) std::abort();
  } else if (error.rfind("fuzz.asm:", 0) != 0) {
    std::abort();
  }
  return 0;
}
