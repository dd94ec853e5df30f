// Fuzz target: any program file through --disasm and back through --asm gives
// the same 256 bytes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/batch.h"
#include "app/simulator.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Simulator simulator;  // each input on the state the program starts in
  SimulatorScope bound(simulator);
  std::vector<uint8_t> image(256, 0);
  for (size_t i = 0; i < size && i < image.size(); ++i) image[i] = data[i];
  std::vector<uint8_t> again;
  std::string error;
  if (!AssembleSource("d.asm", DisassembleImage(image, "F.CPU"), again, error) || again != image)
    std::abort();
  return 0;
}
