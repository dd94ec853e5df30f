// Fuzz target: any source text through the assembler of --asm. The result is
// either a 256-byte image, with the program end inside the Codesegment unless
// a CODE line set it, which --disasm writes back into a source of the same
// image; or one short message.
#include <cctype>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/batch.h"
#include "app/simulator.h"

static bool HasCodeLine(const std::string& source) {
  std::string upper;
  for (char c : source) upper += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return upper.find("CODE") != std::string::npos;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Simulator simulator;  // each input on the state the program starts in
  SimulatorScope bound(simulator);
  const std::string source(reinterpret_cast<const char*>(data), size);
  std::vector<uint8_t> image;
  std::string error;
  if (AssembleSource("fuzz.asm", source, image, error)) {
    if (image.size() != 256 || !error.empty()) std::abort();
    if (image[0] > 0x7F && !HasCodeLine(source)) std::abort();
    std::vector<uint8_t> again;
    if (!AssembleSource("again.asm", DisassembleImage(image, "F.CPU"), again, error) ||
        again != image)
      std::abort();
  } else if (error.rfind("fuzz.asm:", 0) != 0 || error.size() > 512) {
    std::abort();
  }
  return 0;
}
