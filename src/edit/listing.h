// The listing table beside the memory image, and its rebuild from memory.
#pragma once
#include "core/execute.h"

// Mnemonic text of each Codesegment address 00h..7Fh; non-empty where an instruction starts.
extern ListingTable listingTable;

// Rebuilds the listing from memory 01h..program end (never beyond 7Fh).
void RebuildListing();
// Listing entry of an address; "" for 80h and above.
const std::string& ListingEntry(unsigned address);
// Empties all entries.
void ResetListing();
