// Mnemonic texts: the lister, the parser and hex pairs.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "core/encoding.h"
#include "core/hextext.h"
#include "core/mnemonic.h"

namespace {

// The opcodes the parser produces: the 27 of 00h..3Fh and all of 40h..FFh.
bool IsValidOpcode(unsigned op) {
  // These 27 values and the 192 from 40h to FFh make the 219 that the round trip counts at its
  // end. A value dropped from the set, or one too many, shows up there.
  static const std::set<unsigned> low = {0x03, 0x07, 0x0B, 0x0F, 0x13, 0x17, 0x1B, 0x20, 0x22,
                                         0x24, 0x25, 0x26, 0x27, 0x28, 0x2A, 0x2C, 0x2D, 0x2E,
                                         0x2F, 0x30, 0x32, 0x34, 0x35, 0x36, 0x37, 0x3B, 0x3F};
  return op >= 0x40 || low.count(op) != 0;
}

TEST(Mnemonic, RoundTripOfEveryValidOpcode) {
  int valid = 0;
  // The counter is wider than a byte on purpose: a uint8_t would wrap from 255 to 0 and the loop
  // would never end. The same holds for `second`.
  for (unsigned op = 0; op < 256; ++op) {
    const uint8_t opcode = static_cast<uint8_t>(op);
    // A one-byte opcode is tried once, with 0 as its second byte; a two-byte opcode is tried with
    // each of the 256 operands.
    const bool twoBytes = InstructionLength(opcode) == 2;
    for (unsigned second = 0; second < (twoBytes ? 256u : 1u); ++second) {
      const ListedInstruction listed = ListInstruction(true, opcode, static_cast<uint8_t>(second));
      // Ten characters is the length of the longest forms, such as "MOV [0C],C".
      ASSERT_LE(listed.text.size(), 10u) << listed.text;
      // The parser gets a copy because it rewrites its argument in the normal spelling; the listed
      // text must stay as it was for the comparison below.
      std::string text = listed.text;
      const ParsedInstruction p = ParseInstruction(text);
      if (!IsValidOpcode(op)) {
        // A starred opcode's text is refused or read as a valid opcode, never as itself.
        EXPECT_TRUE(p.opcode == 0 || IsValidOpcode(p.opcode)) << listed.text;
        // The remaining checks compare with the opcode itself, which a starred opcode cannot give
        // back.
        continue;
      }
      ASSERT_EQ(p.opcode, opcode) << listed.text;
      EXPECT_EQ(p.length, listed.length) << listed.text;
      EXPECT_EQ(text, listed.text);
      // Only a two-byte instruction carries its operand in the text, so only there can it come
      // back.
      if (twoBytes) {
        EXPECT_EQ(p.second, second) << listed.text;
      }
    }
    // This stands outside the loop over the operands, so an opcode counts once however many texts
    // it was tried with.
    valid += IsValidOpcode(op);
  }
  EXPECT_EQ(valid, 219);
}

struct ListCase {
  // False lists the placeholder `c` for the operand, true the second byte as two hex digits: 3Fh
  // with 0Ch gives "MOV [c],C" or "MOV [0C],C".
  bool showOperand;
  uint8_t opcode, second;
  const char* text;
  // Checked apart from the text, as the two need not agree for starred opcodes: 00h shows an
  // operand but has length 1, while 23h shows none and has length 2.
  int length;
};

TEST(Mnemonic, ListedTexts) {
  const ListCase cases[] = {
      // clang-format off
      {false, 0x43, 0x0C, "MOV A,c", 2},     {false, 0x1B, 0x0C, "JMP c", 2},
      {false, 0x3F, 0x0C, "MOV [c],C", 2},   {true, 0x3F, 0x0C, "MOV [0C],C", 2},
      {true, 0x00, 0x0C, "JNC 0C", 1},       {true, 0x39, 0x0C, "MOV [0C],@", 1},
      {true, 0x3C, 0x0C, "MOV [0C],B", 1},   {true, 0x3A, 0x0C, "MOV [0C],A", 1},
      {false, 0x27, 0x0C, "INC [c]", 2},     {false, 0x47, 0x0C, "MOV A,[c]", 2},
      {false, 0x3B, 0x0C, "MOV [c],A", 2},   {true, 0x21, 0x00, "INC A", 1},
      {true, 0x23, 0x55, "INC B", 2},        {true, 0x1F, 0xA0, "JMP A0", 2},
      {true, 0x0C, 0x10, "JS 10", 1},        {true, 0x65, 0x00, "ADD [B],A", 1},
      {true, 0xEC, 0x00, "CMP B,C", 1},      {true, 0xE3, 0xFF, "CMP A,FF", 2},
      {true, 0xDE, 0x00, "XOR D,D", 1},      {true, 0xBF, 0x7F, "OR D,[7F]", 2},
      {false, 0x13, 0x00, "JNZ c", 2},       {true, 0x35, 0x00, "NOT [B]", 1},
      // clang-format on
  };
  for (const ListCase& c : cases) {
    const ListedInstruction l = ListInstruction(c.showOperand, c.opcode, c.second);
    // The unary plus turns the uint8_t into an int; without it the stream would print a character,
    // not the hex number.
    EXPECT_EQ(l.text, c.text) << std::hex << +c.opcode;
    EXPECT_EQ(l.length, c.length) << c.text;
  }
}

struct ParseCase {
  const char* typed;
  uint8_t opcode;  // 0: refused
  uint8_t second;
  int length;
  // The spelling the parser leaves in its argument, or null for a refused text.
  const char* text;
};

// Blanks do not matter, not even inside a word or a bracket, but an operand must be exactly two
// hex digits in capitals, and nothing may follow a complete instruction. "MOV [0C],B" is refused
// although the lister writes it for 3Ch, because that opcode is starred.
TEST(Mnemonic, ParsedTexts) {
  const ParseCase cases[] = {
      {"MOVA,B", 0x42, 0, 1, "MOV A,B"},
      {"MOV A,B", 0x42, 0, 1, "MOV A,B"},
      {"  M O V   A  ,  B  ", 0x42, 0, 1, "MOV A,B"},
      {"JNZ 0C", 0x13, 0x0C, 2, "JNZ 0C"},
      {"JNZ C", 0, 0, 0, nullptr},
      {"JNZ 0G", 0, 0, 0, nullptr},
      {"JNZ 0c", 0, 0, 0, nullptr},
      {"JNZ 0C0", 0, 0, 0, nullptr},
      {"MOV [0C],A", 0x3B, 0x0C, 2, "MOV [0C],A"},
      {"MOV [0C],C", 0x3F, 0x0C, 2, "MOV [0C],C"},
      {"MOV [0C],B", 0, 0, 0, nullptr},
      {"MOV [0C],AB", 0, 0, 0, nullptr},
      {"MOV X0C],A", 0, 0, 0, nullptr},
      {"MOV A,[0C]", 0x47, 0x0C, 2, "MOV A,[0C]"},
      {"MOV [B],C", 0x55, 0, 1, "MOV [B],C"},
      {"MOV A,1234", 0, 0, 0, nullptr},
      {"ADD A,1234", 0, 0, 0, nullptr},
      {"ADD [0C],A", 0, 0, 0, nullptr},
      {"OR B,0C", 0xAB, 0x0C, 2, "OR B,0C"},
      {"CMP B,[B]", 0xE9, 0, 1, "CMP B,[B]"},
      {"INC [0C]", 0x27, 0x0C, 2, "INC [0C]"},
      {"INC [B]", 0x25, 0, 1, "INC [B]"},
      {"INC E", 0, 0, 0, nullptr},
      {"INC [0C", 0, 0, 0, nullptr},
      {"INC [0C]X", 0, 0, 0, nullptr},
      {"OR D,[7F]0", 0, 0, 0, nullptr},
      {"JC 7F", 0x07, 0x7F, 2, "JC 7F"},
      {"XOR D , [ F F ]", 0xDF, 0xFF, 2, "XOR D,[FF]"},
      {"MOV E,A", 0, 0, 0, nullptr},
      {"MOV A,", 0, 0, 0, nullptr},
      {"MOV", 0, 0, 0, nullptr},
      {"", 0, 0, 0, nullptr},
      {"J", 0, 0, 0, nullptr},
      {"HLT", 0, 0, 0, nullptr},
      {"mov a,b", 0, 0, 0, nullptr},
  };
  for (const ParseCase& c : cases) {
    std::string text = c.typed;
    const ParsedInstruction p = ParseInstruction(text);
    EXPECT_EQ(p.opcode, c.opcode) << '"' << c.typed << '"';
    // For a refused text only the opcode 0 is fixed. Going on would also compare a std::string
    // with a null pointer.
    if (c.opcode == 0) continue;
    EXPECT_EQ(p.length, c.length) << c.typed;
    EXPECT_EQ(text, c.text) << c.typed;
    if (c.length == 2) {
      EXPECT_EQ(p.second, c.second) << c.typed;
    }
  }
}

// The refused pairs sit close to the borders of the valid digits: in ASCII '/' comes just before
// '0', ':' just after '9', and 'G' just after 'F'.
TEST(Mnemonic, HexPairs) {
  const struct {
    const char* text;
    bool invalid;
    uint8_t value;
  } cases[] = {{"7F", false, 0x7F}, {"00", false, 0x00}, {"FF", false, 0xFF}, {"A9", false, 0xA9},
               {"G1", true, 0},     {"1G", true, 0},     {"7f", true, 0},     {"1", true, 0},
               {"", true, 0},       {" 1", true, 0},     {"/0", true, 0},     {":0", true, 0}};
  for (const auto& c : cases) {
    const HexPair p = ParseHexPair(c.text);
    EXPECT_EQ(p.invalid, c.invalid) << '"' << c.text << '"';
    // The 0 given as the value of an invalid pair is only a filler and is not compared.
    if (!c.invalid) {
      EXPECT_EQ(p.value, c.value) << c.text;
    }
  }
}

}  // namespace
