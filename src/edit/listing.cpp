// The listing table beside the memory image, rebuilt from the bytes.
#include "edit/listing.h"

#include "core/machine.h"
#include "core/mnemonic.h"

ListingTable listingTable;

namespace {
constexpr unsigned LastCodeAddress = 0x7F;
constexpr std::size_t EntryWidth = 10;
}  // namespace

void RebuildListing() {
  // Program files from elsewhere may claim a program end in the Datensegment;
  // the program can only live in the Codesegment.
  if (machine.memory[0] > LastCodeAddress) machine.memory[0] = LastCodeAddress;
  unsigned end = machine.memory[0];
  listingTable[0].clear();
  unsigned address = 1;
  while (address <= end) {
    const ListedInstruction listed =
        ListInstruction(true, machine.memory[address], machine.memory[address + 1]);
    listingTable[address] = listed.text.substr(0, EntryWidth);
    if (address + 1 <= LastCodeAddress) listingTable[address + 1].clear();
    // A program end on the opcode of a two-byte instruction is taken as its
    // second byte, so that byte is kept rather than cleared below.
    if (address == end && listed.length == 2 && end < LastCodeAddress) {
      end = end + 1;
      machine.memory[0] = static_cast<uint8_t>(end);
    }
    address += listed.length;
  }
  for (unsigned a = end + 1; a <= LastCodeAddress; ++a) {
    listingTable[a].clear();
    machine.memory[a] = 0;
  }
}

const std::string& ListingEntry(unsigned address) {
  static const std::string none;
  return address < listingTable.size() ? listingTable[address] : none;
}

void ResetListing() {
  for (std::string& entry : listingTable) entry.clear();
}
