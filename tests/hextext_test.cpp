// Byte values as text: hex digits and bit groups.
#include "core/hextext.h"

#include <gtest/gtest.h>

namespace {

TEST(ByteTextTest, HexAndBinary) {
  struct Case {
    uint8_t b;
    const char* hex;
    const char* bin;
  } cases[] = {{0, "00", "0000 0000"},   {10, "0A", "0000 1010"}, {255, "FF", "1111 1111"},
               {165, "A5", "1010 0101"}, {128, "80", "1000 0000"}, {0x9F, "9F", "1001 1111"}};
  for (const Case& c : cases) {
    EXPECT_EQ(ByteToHexText(c.b), c.hex);
    EXPECT_EQ(ByteToBinText(c.b), c.bin);
  }
}

}  // namespace
