// The listing table beside the memory image, and its rebuild from memory.
#pragma once
#include <string>

#include "core/machine.h"

// Rebuilds the listing of `m` from its memory 01h..program end (never beyond 7Fh).
void RebuildListing(MachineState& m);
// Listing entry of an address; "" for 80h and above.
const std::string& ListingEntry(const MachineState& m, unsigned address);
// Empties all entries.
void ResetListing(MachineState& m);
