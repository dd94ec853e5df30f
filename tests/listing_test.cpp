// The listing rebuild from memory, and the Codesegment/Datensegment line texts.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "core/listing.h"
#include "core/machine.h"
#include "edit/codeline.h"

namespace {

// Checks how RebuildListing turns program bytes into listing lines, and how lines and opcode words
// are formed. Memory byte 0 holds the program end, the program lies from 01h to 7Fh and the
// Datensegment from 80h. The rebuild tests fill the shared Machine(), call RebuildListing and then
// look at listing, end and memory together, because the rebuild can change all three. A test that
// runs several programs puts a fresh MachineState in between, so that nothing of the previous one
// remains.
class ListingTest : public ::testing::Test {
 protected:
  // Memory as a file would hold it: the program end byte, then the bytes from 01h.
  static void SetMemory(uint8_t end, const std::vector<uint8_t>& bytes) {
    Machine().memory[0] = end;
    // The first byte goes to 01h, so the limit of 255 bytes makes FFh the last address written,
    // however long the input is.
    for (std::size_t i = 0; i < bytes.size() && i < 255; ++i) Machine().memory[i + 1] = bytes[i];
  }
  // The non-empty entries.
  static std::map<int, std::string> Entries() {
    std::map<int, std::string> entries;
    // The listing covers 00h to 7Fh; the Datensegment has no entries.
    for (int a = 0; a < 128; ++a)
      if (!Machine().listing[a].empty()) entries[a] = Machine().listing[a];
    return entries;
  }
};

TEST_F(ListingTest, EntriesAtInstructionStartsOnly) {
  // JMP 05 takes 01h and 02h, the two INC one byte each, and JNZ 01 takes 05h and 06h, which is
  // the stored end.
  SetMemory(6, {0x1B, 0x05, 0x20, 0x22, 0x13, 0x01, 0x55});  // a stray byte behind the end
  // A leftover entry behind the program must be gone after the rebuild.
  Machine().listing[0x40] = "OLD";
  RebuildListing(Machine());
  EXPECT_EQ(Entries(),
            (std::map<int, std::string>{{1, "JMP 05"}, {3, "INC A"}, {4, "INC B"}, {5, "JNZ 01"}}));
  EXPECT_EQ(ProgramEnd(Machine()), 6);
  EXPECT_EQ(Machine().memory[7], 0x00);  // bytes behind the program are 00h
}

TEST_F(ListingTest, OneByteInstructionAt7FKeepsTheWholeProgram) {
  std::vector<uint8_t> code;
  // 63 instructions of two bytes fill 01h to 7Eh. The last starts at 7Dh with operand 62 = 3Eh,
  // which leaves just 7Fh for INC A.
  for (int i = 0; i < 63; ++i) code.insert(code.end(), {0x43, static_cast<uint8_t>(i)});
  code.push_back(0x20);  // INC A at 7Fh
  SetMemory(0x7F, code);
  Machine().memory[0x80] = 0x12;
  RebuildListing(Machine());
  EXPECT_EQ(ProgramEnd(Machine()), 0x7F);
  EXPECT_EQ(Machine().listing[0x7D], "MOV A,3E");
  EXPECT_TRUE(Machine().listing[0x7E].empty());
  EXPECT_EQ(Machine().listing[0x7F], "INC A");
  EXPECT_EQ(Machine().memory[0x7F], 0x20);
  // The program may use its last address without the rebuild clearing the byte behind it, as 80h
  // belongs to the Datensegment.
  EXPECT_EQ(Machine().memory[0x80], 0x12);
  EXPECT_EQ(ListingEntry(Machine(), 0x80), "");
}

TEST_F(ListingTest, TwoByteInstructionAt7FTakesItsSecondByteFromTheDatensegment) {
  // 7Eh one-byte instructions fill 01h to 7Eh and push the opcode onto 7Fh.
  std::vector<uint8_t> code(0x7E, 0x20);
  code.push_back(0x43);  // MOV A,nn at 7Fh
  SetMemory(0x7F, code);
  Machine().memory[0x80] = 0x5A;
  RebuildListing(Machine());
  // The end stays at 7Fh although the operand lies at 80h.
  EXPECT_EQ(ProgramEnd(Machine()), 0x7F);
  EXPECT_EQ(Machine().listing[0x7F], "MOV A,5A");
  EXPECT_EQ(Machine().memory[0x80], 0x5A);
}

TEST_F(ListingTest, EndOnTheOpcodeOfATwoByteInstructionIsTakenAsItsSecondByte) {
  // The end of 2 points at the opcode 43h. The rebuild moves it to 3, so the operand 0Ch counts as
  // program and is not cleared with the bytes behind it.
  SetMemory(2, {0x20, 0x43, 0x0C});
  RebuildListing(Machine());
  EXPECT_EQ(ProgramEnd(Machine()), 3);
  EXPECT_EQ(Machine().memory[3], 0x0C);
  EXPECT_EQ(Entries(), (std::map<int, std::string>{{1, "INC A"}, {2, "MOV A,0C"}}));

  // The same on the last opcode that still has its second byte in the Codesegment.
  Machine() = MachineState{};
  // 7Dh one-byte instructions put the opcode at 7Eh and its operand at 7Fh, the highest value to
  // which the end can still move.
  std::vector<uint8_t> code(0x7D, 0x20);
  code.insert(code.end(), {0x43, 0x0C});  // MOV A,0C at 7Eh
  SetMemory(0x7E, code);
  RebuildListing(Machine());
  EXPECT_EQ(ProgramEnd(Machine()), 0x7F);
  EXPECT_EQ(Machine().memory[0x7F], 0x0C);
  EXPECT_EQ(Machine().listing[0x7E], "MOV A,0C");
  EXPECT_TRUE(Machine().listing[0x7F].empty());
}

TEST_F(ListingTest, ProgramEndInTheDatensegmentStaysInsideTheCodesegment) {
  for (uint8_t end : {0x80, 0xC3, 0xFF}) {
    Machine() = MachineState{};
    Machine().memory[0] = end;  // all other bytes 00h: one-byte JNC everywhere
    Machine().memory[0xF0] = 0x43;
    RebuildListing(Machine());
    EXPECT_EQ(ProgramEnd(Machine()), 0x7F) << +end;
    EXPECT_EQ(Machine().listing[0x7F], "JNC 00") << +end;
    EXPECT_EQ(Machine().memory[0xF0], 0x43) << +end;  // the Datensegment stays as loaded
  }
}

TEST_F(ListingTest, EmptyProgramClearsTheCodesegment) {
  // An end of 0 means no program, so the bytes from 01h are cleared although they would decode.
  SetMemory(0, {0x43, 0x0C, 0x20});
  Machine().listing[1] = "MOV A,0C";
  RebuildListing(Machine());
  EXPECT_TRUE(Entries().empty());
  for (int a = 0; a < 0x80; ++a) EXPECT_EQ(Machine().memory[a], 0) << a;
}

TEST_F(ListingTest, EntryOfAnyAddress) {
  Machine().listing[0x7F] = "INC A";
  EXPECT_EQ(ListingEntry(Machine(), 0x7F), "INC A");
  EXPECT_EQ(ListingEntry(Machine(), 0x80), "");
  // The address is not limited to a byte; one beyond the whole memory also gives an empty text.
  EXPECT_EQ(ListingEntry(Machine(), 1000), "");
}

TEST(LineTexts, CodeAndDataLines) {
  // The word 4300h prints as two bytes. The single byte 22h is followed by three more blanks, so
  // that the mnemonics line up.
  EXPECT_EQ(CodeLineText(0x0A, 0x4300, "MOV A,00"), "0A:   43 00   MOV A,00");
  EXPECT_EQ(CodeLineText(0x0F, 0x22, "INC B"), "0F:   22      INC B");
  EXPECT_EQ(CodeLineText(0x01, 0x1B04, "JMP 04"), "01:   1B 04   JMP 04");
  EXPECT_EQ(CodeLineText(0x00, 0x00, ""), "00:   00      ");
  const uint8_t bytes[8] = {1, 2, 3, 4, 5, 6, 7, 8};
  EXPECT_EQ(DataLineText(0x80, bytes), "80: 01 02 03 04 05 06 07 08");
  const uint8_t last[8] = {0, 0, 0, 0, 0, 0, 0, 0xFF};
  EXPECT_EQ(DataLineText(0xF8, last), "F8: 00 00 00 00 00 00 00 FF");
}

TEST(LineTexts, OpcodeWordFollowsTheLength) {
  Machine().memory[0x10] = 0x43;
  Machine().memory[0x11] = 0x0C;
  Machine().memory[0x12] = 0x22;
  Machine().memory[0xFF] = 0x1B;  // the second byte wraps to 00h
  Machine().memory[0x00] = 0x07;
  // The opcode is the high byte and the operand the low one: 43h and 0Ch give 430Ch. A one-byte
  // instruction gives its opcode alone.
  EXPECT_EQ(OpcodeWordAt(Machine(), 0x10), 0x430C);
  EXPECT_EQ(OpcodeWordAt(Machine(), 0x12), 0x22);
  EXPECT_EQ(OpcodeWordAt(Machine(), 0xFF), 0x1B07);
}

}  // namespace
