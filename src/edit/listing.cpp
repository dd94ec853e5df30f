// The listing table beside the memory image, rebuilt from the bytes.
#include "edit/listing.h"

#include "core/machine.h"
#include "core/listing_build.h"

ListingTable listingTable;

void RebuildListing() { BuildListing(machine.memory, listingTable); }

const std::string& ListingEntry(unsigned address) {
  static const std::string none;
  return address < listingTable.size() ? listingTable[address] : none;
}

void ResetListing() {
  for (std::string& entry : listingTable) entry.clear();
}
