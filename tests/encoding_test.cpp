// Register fields and the class byte of every opcode.
#include <gtest/gtest.h>

#include "core/encoding.h"

namespace {

// The class byte described by ranges, the way the opcode tables read.
uint8_t ExpectedClass(unsigned op) {
  // Bits 0 to 3 of the class byte are flags and the upper half is the class number. Bit 0 marks
  // the two-byte opcodes, those ending in binary 11.
  uint8_t c = 0;
  if (op % 4 == 3) c |= 0x01;
  const bool oneOperand = op >= 0x20 && op <= 0x37;
  const bool directStore = op >= 0x38 && op <= 0x3F;
  const unsigned form = op % 8;
  if (directStore || ((oneOperand || op >= 0x40) && form == 7)) c |= 0x02;
  if ((oneOperand && form == 5) || (op >= 0x40 && (form == 5 || form == 1))) c |= 0x04;
  if (oneOperand || op >= 0x60) c |= 0x08;
  unsigned code = 0;
  if (op >= 0x20 && op < 0x28) code = 1;
  else if (op >= 0x28 && op < 0x30) code = 2;
  else if (op >= 0x30 && op < 0x38) code = 3;
  else if (op >= 0x38 && op < 0x60) code = 4;
  else if (op >= 0x60) code = 5 + (op - 0x60) / 0x20;
  // For E3h the class is 5 + 83h / 20h = 9, giving 90h; 08h for the range and 01h for the second
  // byte make it 99h.
  return static_cast<uint8_t>(c | code << 4);
}

TEST(Classify, EveryOpcodeFollowsTheTables) {
  // The counter is wider than a byte, since a uint8_t could never reach 256 and end the loop.
  for (unsigned op = 0; op < 256; ++op)
    EXPECT_EQ(Classify(static_cast<uint8_t>(op)), ExpectedClass(op)) << std::hex << op;
}

// Fixed values, independent of the formula in ExpectedClass, catch a mistake made in both places.
TEST(Classify, Examples) {
  const struct {
    uint8_t opcode, expected;
  } cases[] = {{0x03, 0x01}, {0x20, 0x18}, {0x25, 0x1C}, {0x27, 0x1B}, {0x3B, 0x43},
               {0x41, 0x44}, {0x43, 0x41}, {0x47, 0x43}, {0x62, 0x58}, {0xE3, 0x99},
               {0x1B, 0x01}, {0x1A, 0x00}, {0x3F, 0x43}, {0x45, 0x44}, {0x65, 0x5C},
               {0xFF, 0x9B}, {0x38, 0x42}, {0x1F, 0x01}};
  // The plus sign promotes the byte to int, so that it prints as a number and not as a character.
  for (const auto& c : cases) EXPECT_EQ(Classify(c.opcode), c.expected) << std::hex << +c.opcode;
}

TEST(Classify, LengthAndClassHelpers) {
  EXPECT_EQ(InstructionLength(0x43), 2);
  EXPECT_EQ(InstructionLength(0x42), 1);
  EXPECT_EQ(InstructionLength(0x23), 2);  // the starred INC B counts two bytes
  EXPECT_EQ(ClassCode(0x13), ClassJump);
  EXPECT_EQ(ClassCode(0x3F), ClassMov);
  EXPECT_EQ(ClassCode(0xEC), ClassCmp);
}

// The expected values fit bits 4 and 3 for the high field and bits 2 and 1 for the low one: ECh is
// 111 01 10 0, giving 1 and 2.
TEST(RegisterFields, HighAndLow) {
  EXPECT_EQ(RegFieldHigh(0xEC), 1);  // CMP B,C
  EXPECT_EQ(RegFieldLow(0xEC), 2);
  EXPECT_EQ(RegFieldHigh(0x1B), 3);
  EXPECT_EQ(RegFieldLow(0x1B), 1);
  EXPECT_EQ(RegFieldHigh(0x07), 0);
  EXPECT_EQ(RegFieldLow(0x07), 3);
}

}  // namespace
