// Byte values as the screens and listings write them.
#pragma once
#include <cstdint>
#include <string>

// Two upper-case hex digits.
std::string ByteToHexText(uint8_t b);
// "xxxx xxxx", bit 7 first.
std::string ByteToBinText(uint8_t b);
