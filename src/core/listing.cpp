// The listing table beside the memory image, rebuilt from the bytes.
#include "core/listing.h"

#include "core/mnemonic.h"

namespace {
constexpr std::size_t EntryWidth = 10;
}  // namespace

void RebuildListing(MachineState& m) {
  // Program files from elsewhere may claim a program end in the Datensegment;
  // the program can only live in the Codesegment.
  if (m.memory[0] > LastCodeAddress) m.memory[0] = LastCodeAddress;
  unsigned end = m.memory[0];
  m.listing[0].clear();
  unsigned address = 1;
  while (address <= end) {
    const ListedInstruction listed =
        ListInstruction(true, m.memory[address], m.memory[address + 1]);
    m.listing[address] = listed.text.substr(0, EntryWidth);
    if (address + 1 <= LastCodeAddress) m.listing[address + 1].clear();
    // A program end on the opcode of a two-byte instruction is taken as its
    // second byte, so that byte is kept rather than cleared below.
    if (address == end && listed.length == 2 && end < LastCodeAddress) {
      end = end + 1;
      m.memory[0] = static_cast<uint8_t>(end);
    }
    address += listed.length;
  }
  for (unsigned a = end + 1; a <= LastCodeAddress; ++a) {
    m.listing[a].clear();
    m.memory[a] = 0;
  }
}

const std::string& ListingEntry(const MachineState& m, unsigned address) {
  static const std::string none;
  return address < m.listing.size() ? m.listing[address] : none;
}

void ResetListing(MachineState& m) {
  for (std::string& entry : m.listing) entry.clear();
}
