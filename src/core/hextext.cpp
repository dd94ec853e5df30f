// Byte values as text and back: two hex digits, or eight bits in two groups of four.
#include "core/hextext.h"

// One hex digit: "0" plus the value, plus 7 more past "9".
static char HexDigit(uint8_t nibble) {
  char c = static_cast<char>('0' + nibble);
  return c > '9' ? static_cast<char>(c + 7) : c;
}

std::string ByteToHexText(unsigned b) {
  return {HexDigit(static_cast<uint8_t>((b >> 4) & 0x0F)),
          HexDigit(static_cast<uint8_t>(b & 0x0F))};
}

std::string ByteToBinText(uint8_t b) {
  std::string text;
  for (int bit = 7; bit >= 0; --bit) {
    text += (b >> bit) & 1 ? '1' : '0';
    if (bit == 4) text += ' ';
  }
  return text;
}

int HexDigitValue(char c, bool lowerToo) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (lowerToo && c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

HexPair ParseHexPair(const std::string& text) {
  HexPair pair;
  if (text.size() < 2) return pair;
  const int high = HexDigitValue(text[0], false), low = HexDigitValue(text[1], false);
  if (high < 0 || low < 0) return pair;
  pair.value = static_cast<uint8_t>(16 * high + low);
  pair.invalid = false;
  return pair;
}
