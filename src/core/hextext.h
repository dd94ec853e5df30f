// Byte values as the screens and listings write them, and hex digits read back.
#pragma once
#include <cstdint>
#include <string>

// Two upper-case hex digits of the low byte of `b`.
std::string ByteToHexText(unsigned b);
// "xxxx xxxx", bit 7 first.
std::string ByteToBinText(uint8_t b);
// Value of a hex digit "0".."9", "A".."F" (and "a".."f" when `lowerToo`); -1 for any other.
int HexDigitValue(char c, bool lowerToo);

struct HexPair {
  uint8_t value = 0;
  bool invalid = true;
};
// Two characters "0".."9"/"A".."F" (upper case only) to a byte.
HexPair ParseHexPair(const std::string& text);
