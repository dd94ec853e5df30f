// The sentence of every micro step: --run --explain prints each step's line
// and below it what the step does, with this execution's values.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "app/batch.h"
#include "support/program_files.h"
#include "text/texts.h"

namespace {

// At most 3 instructions: a program may loop.
std::string Explained(const std::vector<uint8_t>& code) {
  RunToolOptions options;
  // The code goes through a real program file in a new directory, so the run takes the same path
  // as one started from the command line options.
  options.programPath = WriteBytesFile(MakeTempDir(), "T.CPU", ProgramImage(code));
  options.explain = true;
  options.steps = 3;
  std::ostringstream out, err;
  RunRunTool(options, out, err);
  // Only the normal output is returned; text written to err is not looked at.
  return out.str();
}

// One program and the block of output that must appear for it. The block may start anywhere, but
// its lines must follow each other without a gap.
struct Case {
  const char* name;
  std::vector<uint8_t> code;
  std::vector<const char*> lines;  // consecutive lines of the output
};

TEST(Explain, EveryKindOfStepGetsItsSentence) {
  // The values in the sentences follow from registers that start at zero. In the A2 case B = 90h
  // goes to OP and then A, the old A = 00h waits in A2, the addition gives 91h, and the result
  // returns to B.
  const Case cases[] = {
      // clang-format off
      {"immediate", {0x43, 0x0C},
       {"    IP -> A.Bus", "      IP (01) geht über den Adressbus zum Speicher.",
        "    Speicher -> Bef.Reg.",
        "      Der Speicher schickt den Opcode 43 (MOV A,c) über den Datenbus ins Befehlsregister.",
        "    IP -> A.Bus", "      IP (02) geht über den Adressbus zum Speicher.",
        "    Speicher -> OP", "      Der Speicher schickt das Byte bei 02 (0C) über den Datenbus nach OP.",
        "    OP -> A", "      OP (0C) geht nach A."}},
      {"register through A2", {0x4B, 0x90, 0x22},  // MOV B,90 then INC B
       {"    B -> OP", "      B (90) geht über den Datenbus nach OP.", "    A -> A2",
        "      A (00) wird in A2 aufbewahrt.", "    OP -> A", "      OP (90) geht nach A.",
        "    Addiere A + 1", "      Die ALU addiert 1 zu A: 91.", "    A -> B",
        "      A (91) geht nach B.", "    A2 -> OP", "      A2 (00) geht über den Datenbus nach OP."}},
      {"memory at nn", {0x43, 0x05, 0x3B, 0x80},  // MOV A,05 then MOV [80],A
       {"    IP -> A.Bus", "      IP (04) geht über den Adressbus zum Speicher.",
        "    Speicher -> A.Bus",
        "      Der Speicher legt das Byte bei 04 (80) als Adresse auf den Adressbus.",
        "    A -> Speicher", "      A (05) geht über den Datenbus in den Speicher bei 80."}},
      {"jump taken", {0x13, 0x01},  // JNZ 01 with ZR clear
       {"    F -> Steuerung", "      F (00) geht zur Steuerung.", "    Bedingung prüfen",
        "      Die Steuerung prüft ZR = 0: die Bedingung gilt, der Sprung findet statt."}},
      {"complement", {0x30},
       {"    Negiere A", "      Die ALU bildet das Komplement von A: FF."}},
      // clang-format on
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string out = Explained(c.code);
    // The lines are joined into a single text and searched as a whole. That checks their order and
    // that each sentence stands directly below its step, which separate searches would not.
    std::string want;
    for (const char* line : c.lines) want += std::string(line) + "\n";
    EXPECT_NE(out.find(want), std::string::npos) << out;
  }
}

TEST(Explain, AJumpThatIsNotTakenSaysSo) {
  // JZ 01 with ZR clear.
  const std::string out = Explained({0x17, 0x01});
  // The taken JNZ above prints the same "ZR = 0", so only the end of the sentence tells the two
  // outcomes apart. The search therefore covers it up to the line break.
  EXPECT_NE(out.find("      Die Steuerung prüft ZR = 0: die Bedingung gilt nicht, es wird nicht "
                     "gesprungen.\n"),
            std::string::npos)
      << out;
}

TEST(Explain, SpeaksEnglishWithLangEn) {
  ASSERT_TRUE(SetLanguage("en"));
  const std::string out = Explained({0x43, 0x0C});
  // The language is shared by the whole process. It is set back before the expectation so that
  // later tests read German texts again, whatever the result here.
  SetLanguage("de");
  EXPECT_NE(out.find("    IP -> A.bus\n      IP (01) goes over the address bus to the memory.\n"),
            std::string::npos)
      << out;
}

TEST(Explain, PlainRunAndMicroStayAsTheyWere) {
  RunToolOptions options;
  options.programPath = WriteBytesFile(MakeTempDir(), "T.CPU", ProgramImage({0x43, 0x0C}));
  options.micro = true;
  std::ostringstream out, err;
  RunRunTool(options, out, err);
  // Compares the entire output, not a part of it, so a sentence printed without the explain option
  // would fail here.
  EXPECT_EQ(out.str(),
            "01:   43 0C   MOV A,0C  A=0C B=00 C=00 D=00 F=00 IP=03\n    IP -> A.Bus\n"
            "    Speicher -> Bef.Reg.\n    IP -> A.Bus\n    Speicher -> OP\n    OP -> A\n"
            "Programmende\n");
}

}  // namespace

namespace {

// --count: one line before the last of the instructions, cycles and micro steps.
TEST(RunCount, ComesBeforeTheLastLine) {
  // The endless loop INC A, JMP 01 stops after five instructions: three INC A and two JMP. At 4
  // cycles each that makes 20. The 27 micro steps fit 3 for INC A and 9 for JMP, the 9 that the
  // refused jump in the last case counts: 3 * 3 + 2 * 9. A refused instruction is thus still
  // counted.
  const struct {
    std::vector<uint8_t> code;
    long steps;
    const char* tail;
  } cases[] = {
      {{0x43, 0x0C}, -1, "1 Befehle, 4 Zyklen, 5 Mikroschritte\nProgrammende\n"},
      {{0x20, 0x1B, 0x01}, 5, "5 Befehle, 20 Zyklen, 27 Mikroschritte\nSchrittgrenze\n"},
      {{0x1B, 0x50}, -1, "1 Befehle, 4 Zyklen, 9 Mikroschritte\nFehler 13:"},
  };
  for (const auto& c : cases) {
    RunToolOptions options;
    options.programPath = WriteBytesFile(MakeTempDir(), "T.CPU", ProgramImage(c.code));
    options.count = true;
    options.quiet = true;
    options.steps = c.steps;
    std::ostringstream out, err;
    RunRunTool(options, out, err);
    // The expected text spans the line break, so the count line has to stand directly before the
    // closing line. The error case ends at its colon and leaves the message itself open.
    EXPECT_NE(out.str().find(c.tail), std::string::npos) << out.str();
  }
}

}  // namespace
