// Byte values as text and back: hex digits and bit groups.
#include "core/hextext.h"

#include <gtest/gtest.h>

namespace {

// Output has a fixed width: two upper-case hex digits, and two groups of four bits with a blank
// between. 165 is 10 * 16 + 5, hence "A5" and "1010 0101"; 10 keeps its leading zero.
TEST(ByteTextTest, HexAndBinary) {
  struct Case {
    uint8_t b;
    const char* hex;
    const char* bin;
  } cases[] = {{0, "00", "0000 0000"},   {10, "0A", "0000 1010"},  {255, "FF", "1111 1111"},
               {165, "A5", "1010 0101"}, {128, "80", "1000 0000"}, {0x9F, "9F", "1001 1111"}};
  for (const Case& c : cases) {
    EXPECT_EQ(ByteToHexText(c.b), c.hex);
    EXPECT_EQ(ByteToBinText(c.b), c.bin);
  }
}

// Higher bits are dropped, not rejected: 0x17F becomes "7F".
TEST(ByteTextTest, HexTextTakesTheLowByte) {
  EXPECT_EQ(ByteToHexText(0x100), "00");
  EXPECT_EQ(ByteToHexText(0x17F), "7F");
}

TEST(ByteTextTest, HexDigitsAndPairs) {
  struct Case {
    char c;
    // Expected values without and with lower-case digits allowed; -1 means not a hex digit. '/',
    // ':', '@', 'G', '`' and 'g' border the valid ranges and catch bounds that are off by one.
    int upperOnly, lowerToo;
  } cases[] = {{'0', 0, 0},   {'9', 9, 9},   {'A', 10, 10}, {'F', 15, 15}, {'a', -1, 10},
               {'f', -1, 15}, {'G', -1, -1}, {'g', -1, -1}, {' ', -1, -1}, {'/', -1, -1},
               {':', -1, -1}, {'@', -1, -1}, {'`', -1, -1}};
  for (const Case& c : cases) {
    EXPECT_EQ(HexDigitValue(c.c, false), c.upperOnly) << c.c;
    EXPECT_EQ(HexDigitValue(c.c, true), c.lowerToo) << c.c;
  }
  // Only the first two characters count, so "A5X" is valid. Lower case and texts that are too
  // short are invalid, and their value is then not compared.
  struct Pair {
    const char* text;
    bool valid;
    uint8_t value;
  } pairs[] = {{"00", true, 0x00}, {"7F", true, 0x7F}, {"FF", true, 0xFF}, {"A5X", true, 0xA5},
               {"a5", false, 0},   {"5", false, 0},    {"", false, 0},     {"G0", false, 0}};
  for (const Pair& p : pairs) {
    const HexPair h = ParseHexPair(p.text);
    EXPECT_EQ(!h.invalid, p.valid) << p.text;
    if (p.valid) EXPECT_EQ(h.value, p.value) << p.text;
  }
}

}  // namespace
