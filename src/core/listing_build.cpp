// The listing of a memory image, rebuilt from the bytes.
#include "core/listing_build.h"

#include "core/mnemonic.h"

namespace {
constexpr unsigned LastCodeAddress = 0x7F;
constexpr std::size_t EntryWidth = 10;
}  // namespace

void BuildListing(std::array<uint8_t, 256>& memory, ListingTable& listing) {
  // Program files from elsewhere may claim a program end in the Datensegment;
  // the program can only live in the Codesegment.
  if (memory[0] > LastCodeAddress) memory[0] = LastCodeAddress;
  unsigned end = memory[0];
  listing[0].clear();
  unsigned address = 1;
  while (address <= end) {
    const ListedInstruction listed = ListInstruction(true, memory[address], memory[address + 1]);
    listing[address] = listed.text.substr(0, EntryWidth);
    if (address + 1 <= LastCodeAddress) listing[address + 1].clear();
    // A program end on the opcode of a two-byte instruction is taken as its
    // second byte, so that byte is kept rather than cleared below.
    if (address == end && listed.length == 2 && end < LastCodeAddress) {
      end = end + 1;
      memory[0] = static_cast<uint8_t>(end);
    }
    address += listed.length;
  }
  for (unsigned a = end + 1; a <= LastCodeAddress; ++a) {
    listing[a].clear();
    memory[a] = 0;
  }
}
