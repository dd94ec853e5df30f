// The assembler's source text: labels, named constants, CODE lines, line ends
// and how a bad line is echoed.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/batch.h"
#include "text/texts.h"

namespace {

std::vector<uint8_t> Bytes(std::initializer_list<int> values) {
  std::vector<uint8_t> bytes;
  for (int v : values) bytes.push_back(static_cast<uint8_t>(v));
  return bytes;
}

struct GoodCase {
  const char* name;
  std::string source;
  std::vector<uint8_t> start;               // image from address 00
  std::vector<std::pair<int, int>> others;  // further address, value pairs
};

void PrintTo(const GoodCase& c, std::ostream* os) { *os << c.name; }

class AsmGood : public ::testing::TestWithParam<GoodCase> {};

TEST_P(AsmGood, GivesTheImage) {
  const GoodCase& c = GetParam();
  std::vector<uint8_t> image;
  std::string error;
  ASSERT_TRUE(AssembleSource("s.asm", c.source, image, error)) << error;
  ASSERT_EQ(image.size(), 256u);
  std::vector<uint8_t> expected(256, 0);
  std::copy(c.start.begin(), c.start.end(), expected.begin());
  for (auto [address, value] : c.others)
    expected[static_cast<std::size_t>(address)] = static_cast<uint8_t>(value);
  EXPECT_EQ(image, expected);
}

INSTANTIATE_TEST_SUITE_P(
    Sources, AsmGood,
    ::testing::Values(
        // clang-format off
        GoodCase{"LabelAloneAndBeforeAnInstruction",
                 "start:\n  mov a,00\nloop: inc a\n  cmp a,05\n  jnz loop\n  jmp start\n",
                 Bytes({0x09, 0x43, 0x00, 0x20, 0xE3, 0x05, 0x13, 0x03, 0x1B, 0x01}), {}},
        GoodCase{"ForwardLabelAndLabelAtTheEnd", "JZ done\nINC A\ndone:\n",
                 Bytes({0x03, 0x17, 0x04, 0x20}), {}},
        GoodCase{"ConstantsInEveryOperandPlace",
                 "table = 90\nvalue = 3c\nMOV B,table\nMOV A,[table]\nMOV [TABLE],A\n"
                 "ADD A , value\nINC [table]\n",
                 Bytes({0x0A, 0x4B, 0x90, 0x47, 0x90, 0x3B, 0x90, 0x63, 0x3C, 0x27, 0x90}), {}},
        GoodCase{"ConstantUsedBeforeItsLine", "MOV A,n\nn = 07\n", Bytes({0x02, 0x43, 0x07}), {}},
        GoodCase{"ConstantFromAName", "top = 0A\nend_ = top\nMOV C,end_\n",
                 Bytes({0x02, 0x53, 0x0A}), {}},
        GoodCase{"NamesInDataLines", "first = 11\nINC A\nhere: INC B\n90: first here 00 ff\n",
                 Bytes({0x02, 0x20, 0x22}), {{0x90, 0x11}, {0x91, 0x02}, {0x93, 0xFF}}},
        GoodCase{"NamesStartingLikeHexValues", "face = 12\nADD1 = 34\nMOV A,face\nMOV B,add1\n",
                 Bytes({0x04, 0x43, 0x12, 0x4B, 0x34}), {}},
        GoodCase{"NameWithDigitsAndUnderscore", "_x1 = 44\nMOV D,_X1\n",
                 Bytes({0x02, 0x5B, 0x44}), {}},
        GoodCase{"CodeLinesSetProgramEndAndCodeBytes",
                 "INC A\nCODE 00: 05\ncode 03: 00 1f 7e\nCODE 7F: EE\n",
                 Bytes({0x05, 0x20, 0x00, 0x00, 0x1F, 0x7E}), {{0x7F, 0xEE}}},
        GoodCase{"CodeLineOverInstructions", "INC A\nINC B\nCODE 02: 00\n",
                 Bytes({0x02, 0x20, 0x00}), {}},
        GoodCase{"ByteOrderMarkAndCrOnlyLines", "\xEF\xBB\xBFINC A\rINC B\r\rdone: JMP done\r",
                 Bytes({0x04, 0x20, 0x22, 0x1B, 0x03}), {}},
        GoodCase{"MixedLineEnds", "INC A\r\nINC B\nINC C\rINC D", Bytes({0x04, 0x20, 0x22, 0x24, 0x26}),
                 // clang-format on
                 {}}),
    [](const ::testing::TestParamInfo<GoodCase>& info) { return std::string(info.param.name); });

struct BadCase {
  const char* name;
  std::string source;
  std::string message;  // after "s.asm:"
};

void PrintTo(const BadCase& c, std::ostream* os) { *os << c.name; }

class AsmBad : public ::testing::TestWithParam<BadCase> {};

TEST_P(AsmBad, IsReported) {
  const BadCase& c = GetParam();
  std::vector<uint8_t> image;
  std::string error;
  EXPECT_FALSE(AssembleSource("s.asm", c.source, image, error));
  EXPECT_EQ(error, "s.asm:" + c.message);
}

INSTANTIATE_TEST_SUITE_P(
    Sources, AsmBad,
    ::testing::Values(
        // clang-format off
        BadCase{"UnknownJumpTarget", "INC A\nJNZ loop\n", "2: Der Name LOOP ist nicht definiert !"},
        BadCase{"LongUnknownNameCut", "JMP " + std::string(3000000, 'Q') + "\n",
                "1: Der Name " + std::string(60, 'Q') + "... ist nicht definiert !"},
        BadCase{"UnknownConstant", "MOV A,[table]\n", "1: Der Name TABLE ist nicht definiert !"},
        BadCase{"UnknownInADataLine", "90: 01 nowhere\n", "1: Der Name nowhere ist nicht definiert !"},
        BadCase{"UnknownInAConstant", "x = y\ny = 01\n", "1: Der Name y ist nicht definiert !"},
        BadCase{"LabelTwice", "loop: INC A\nLOOP: INC B\n",
                "2: Der Name LOOP ist schon in Zeile 1 definiert !"},
        BadCase{"ConstantAndLabel", "x = 05\nINC A\nx:\n",
                "3: Der Name x ist schon in Zeile 1 definiert !"},
        BadCase{"EarlierUnknownNameBeforeLaterBadLine", "JMP away\nMOV X,1\n",
                "1: Der Name AWAY ist nicht definiert !"},
        BadCase{"BadLineBeforeTheLabelUsedAboveIt", "JMP end\nMOV X,1\nend:\n",
                "2: Der Befehl MOV X,1 ist nicht definiert !"},
        BadCase{"LaterErrorsDoNotReplaceTheFirst", "MOV X,1\nx:\nx:\n",
                "1: Der Befehl MOV X,1 ist nicht definiert !"},
        BadCase{"EarlierBadLineBeforeUnknownName", "MOV X,1\nJMP away\n",
                "1: Der Befehl MOV X,1 ist nicht definiert !"},
        BadCase{"RegisterLetterAsName", "b = 05\n", "1: b ist ein Register und kann kein Name sein !"},
        BadCase{"HexValueAsName", "AB = 05\n", "1: AB ist ein Hexadezimalwert und kann kein Name sein !"},
        BadCase{"BadConstantValue", "x = 5\n", "1: Der eingegebene Hexadezimalwert 5 ist nicht gültig !"},
        BadCase{"NoName", "1x = 05\n", "1: 1x ist kein Name (zuerst ein Buchstabe oder _, dann Buchstaben, Ziffern, _) !"},
        BadCase{"BadInstructionAfterLabel", "here: MOV X,1\n",
                "1: Der Befehl MOV X,1 ist nicht definiert !"},
        BadCase{"CodeLinePastCodesegment", "CODE 7F: 01 02\n", "1: Die Bytes ab 7F reichen über 7Fh hinaus !"},
        BadCase{"CodeLineInDatensegment", "CODE 80: 01\n",
                "1: CODE-Zeilen setzen die Bytes 00..7F, 80 gehört in eine Datenzeile !"},
        BadCase{"DataLineBelowDatensegment", "10: 01\n",
                "1: Die gewählte Adresse liegt nicht im Datensegment (80h...FFh) !"},
        BadCase{"CrOnlyLineNumbers", "INC A\rINC B\rMOV X,1\r", "3: Der Befehl MOV X,1 ist nicht definiert !"},
        BadCase{"ControlBytesEscaped", "MOV\tX,\x01\x1b[2J\x7f\n",
                "1: Der Befehl MOV\\tX,\\x01\\x1B[2J\\x7F ist nicht definiert !"},
        BadCase{"InvalidUtf8Escaped", "MOV \xC3\xA4,\xFF\xC3(\xE2\x82\n",
                "1: Der Befehl MOV \xC3\xA4,\\xFF\\xC3(\\xE2\\x82 ist nicht definiert !"},
        BadCase{"OverlongAndSurrogateEscaped", "X\xC0\xAF\xED\xA0\x80\n",
                "1: Der Befehl X\\xC0\\xAF\\xED\\xA0\\x80 ist nicht definiert !"},
        BadCase{"LongLineCut", "MOV A,1" + std::string(5000000, 'x') + "\n",
                "1: Der Befehl MOV A,1" + std::string(53, 'x') + "... ist nicht definiert !"},
        BadCase{"LongHexWordCut", "80: 1" + std::string(100, 'G') + "\n",
                // clang-format on
                "1: Der eingegebene Hexadezimalwert 1" + std::string(59, 'G') +
                    "... ist nicht gültig !"}),
    [](const ::testing::TestParamInfo<BadCase>& info) { return std::string(info.param.name); });

TEST(AsmEnglish, NameMessagesFollowTheLanguage) {
  ASSERT_TRUE(SetLanguage("en"));
  const struct {
    std::string source, message;
  } cases[] = {
      {"JNZ loop\n", "s.asm:1: The name LOOP is not defined!"},
      {"x:\nx = 01\n", "s.asm:2: The name x is already defined in line 1!"},
      {"c = 01\n", "s.asm:1: c is a register and cannot be a name!"},
      {"FE: 01 02 03\n", "s.asm:1: The bytes from FE run past FFh!"},
      {"CODE 90: 01\n", "s.asm:1: CODE lines set the bytes 00..7F, 90 belongs in a data line!"},
  };
  for (const auto& c : cases) {
    std::vector<uint8_t> image;
    std::string error;
    EXPECT_FALSE(AssembleSource("s.asm", c.source, image, error));
    EXPECT_EQ(error, c.message);
  }
}

}  // namespace
