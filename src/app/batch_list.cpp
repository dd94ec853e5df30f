// --list: prints a program file as the Codesegment window shows its lines,
// then the 16 Datensegment lines.
#include <ostream>

#include "app/batch.h"
#include "core/listing.h"
#include "core/machine.h"
#include "edit/codeline.h"

int RunListTool(const std::string& programPath, std::ostream& out, std::ostream& err) {
  std::vector<uint8_t> image;
  if (!ReadProgramFileOrSay(programPath, image, err)) return 2;
  // The machine as LADEN leaves it, so the listing follows the same rule.
  MachineState m;
  for (std::size_t i = 0; i < m.memory.size(); ++i) m.memory[i] = image[i];
  RebuildListing(m);
  for (unsigned a = 1; a <= ProgramEnd(m); ++a) {
    const std::string& entry = ListingEntry(m, a);
    if (entry.empty()) continue;
    out << CodeLineText(static_cast<uint8_t>(a), OpcodeWordAt(m, static_cast<uint8_t>(a)), entry)
        << '\n';
  }
  out << '\n';
  for (unsigned first = DatensegmentStart; first < 0x100; first += DatensegmentLineBytes)
    out << DataLineText(static_cast<uint8_t>(first), &m.memory[first]) << '\n';
  return 0;
}
