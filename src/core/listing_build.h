// The listing of a memory image, built as LADEN builds it.
#pragma once
#include <array>
#include <cstdint>

#include "core/execute.h"

// Fills `listing` from memory 01h..program end (never beyond 7Fh), and puts
// the image in the form LADEN leaves it: the program end kept in the
// Codesegment (on the second byte of a two-byte instruction it ends on) and
// the Codesegment behind it cleared.
void BuildListing(std::array<uint8_t, 256>& memory, ListingTable& listing);
