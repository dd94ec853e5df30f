// Byte values as text: two hex digits, or eight bits in two groups of four.
#include "core/hextext.h"

// One hex digit: "0" plus the value, plus 7 more past "9".
static char HexDigit(uint8_t nibble) {
  char c = static_cast<char>('0' + nibble);
  return c > '9' ? static_cast<char>(c + 7) : c;
}

std::string ByteToHexText(uint8_t b) {
  return {HexDigit(b >> 4), HexDigit(b & 0x0F)};
}

std::string ByteToBinText(uint8_t b) {
  std::string text;
  for (int bit = 7; bit >= 0; --bit) {
    text += (b >> bit) & 1 ? '1' : '0';
    if (bit == 4) text += ' ';
  }
  return text;
}
