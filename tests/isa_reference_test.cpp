// The instruction reference: every form the parser accepts, with what the
// machine's tables say of it; README and the page's data file are its output.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <set>
#include <string>

#include "app/isa_reference.h"
#include "core/mnemonic.h"
#include "text/texts.h"

namespace {

// Checks the generated instruction reference against the parser, a hand-written table of rows and
// two files in the source tree. IsaEntries is tested as data, IsaText, IsaMarkdown and IsaWebData
// as finished text. The language in use is shared state: a test that switches to English takes its
// text, sets German back and then checks, so a failed check cannot leave English behind for later
// tests. Read takes a file whole and in binary mode, so line ends count in the comparison; a file
// that cannot be opened gives an empty string.
std::string Read(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(IsaReference, ListsEveryFormTheParserAcceptsOnce) {
  const std::vector<IsaEntry> entries = IsaEntries();
  // The loop below sees just the entries that exist, so a lost form would go unnoticed without
  // this fixed count.
  EXPECT_EQ(entries.size(), 219u);
  std::set<std::string> forms;
  for (const IsaEntry& e : entries) {
    EXPECT_TRUE(forms.insert(e.form).second) << e.form << " twice";
    std::string text = e.form;
    // The parser needs a real operand in place of the placeholder: "MOV A,nn" is parsed as "MOV
    // A,9A", while "NOT A" goes in unchanged.
    const std::size_t nn = text.find("nn");
    if (nn != std::string::npos) text.replace(nn, 2, "9A");
    const ParsedInstruction parsed = ParseInstruction(text);
    EXPECT_EQ(parsed.opcode, e.opcode) << e.form;
    EXPECT_EQ(parsed.length, e.length) << e.form;
  }
}

struct Row {
  uint8_t opcode;
  const char* form;
  int length;
  const char* flags;
  // One inner list of step texts per machine cycle; an empty list is a cycle that shows no step.
  std::vector<std::vector<std::string>> cycles;
  // The cycles of a conditional jump whose condition fails, and empty for other instructions. For
  // JS the second cycle then ends after the test and the fourth has no steps.
  std::vector<std::vector<std::string>> notTaken;
};

TEST(IsaReference, RowsCarryTheMachinesFlagsAndMicroSteps) {
  const std::vector<std::string> fetch = {"IP -> A.Bus", "Speicher -> Bef.Reg."};
  const Row rows[] = {
      // clang-format off
      {0x43, "MOV A,nn", 2, "-", {fetch, {"IP -> A.Bus", "Speicher -> OP", "OP -> A"}, {}, {}}, {}},
      {0x30, "NOT A", 1, "ZR NG, CY=0", {fetch, {}, {"Negiere A"}, {}}, {}},
      {0x62, "ADD A,B", 1, "CY ZR NG", {fetch, {"B -> OP"}, {"Addiere A + OP"}, {}}, {}},
      {0x0F, "JS nn", 2, "(prüft NG)",
       {fetch,
        {"F -> Steuerung", "Bedingung prüfen", "IP -> A.Bus", "Speicher -> OP", "A -> A2", "OP -> A"},
        {},
        {"A -> IP", "A2 -> OP", "OP -> A"}},
       {fetch, {"F -> Steuerung", "Bedingung prüfen"}, {}, {}}},
      {0xE2, "CMP A,B", 1, "CY ZR NG",
       {fetch, {"B -> OP", "A -> A2", "OP -> A", "A2 -> OP"},
        {"Negiere A", "Addiere A + 1", "Addiere A + OP"},
        {"A2 -> OP", "OP -> A"}},
       {}},
      // clang-format on
  };
  const std::vector<IsaEntry> entries = IsaEntries();
  for (const Row& row : rows) {
    SCOPED_TRACE(row.form);
    // The search goes by opcode, so a wrong form shows up as a mismatch and not as a missing row.
    // A null result has to stop the test before the pointer is used.
    const IsaEntry* found = nullptr;
    for (const IsaEntry& e : entries)
      if (e.opcode == row.opcode) found = &e;
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->form, row.form);
    EXPECT_EQ(found->length, row.length);
    EXPECT_EQ(found->flags, row.flags);
    EXPECT_EQ(found->cycles, row.cycles);
    EXPECT_EQ(found->notTaken, row.notTaken);
  }
}

TEST(IsaReference, SpeaksTheLanguageInUse) {
  ASSERT_TRUE(SetLanguage("en"));
  const std::string text = IsaText();
  SetLanguage("de");
  // rfind with position 0 can match at the start alone, which makes this a "begins with" check.
  EXPECT_EQ(text.rfind("Instruction reference\n", 0), 0u);
  // Cycles 2 and 4 of NOT A have no steps and are left out, so "1:" is followed directly by "3:".
  EXPECT_NE(text.find("NOT A       1      ZR NG, CY=0   1: IP -> A.bus, Memory -> Instr.reg. | 3: "
                      "Complement A\n"),
            std::string::npos)
      << text;
  EXPECT_NE(IsaText().find("JNZ nn      2      (prüft ZR)"), std::string::npos);
}

TEST(IsaReference, ReadmeHoldsTheEnglishTable) {
  const std::string readme = Read(std::string(CPUSIM_SOURCE_DIR) + "/README.md");
  const std::string begin = "<!-- isa begin -->\n", end = "<!-- isa end -->";
  const std::size_t from = readme.find(begin), to = readme.find(end);
  // Both marks must be there, as the slice below would otherwise be computed from npos.
  ASSERT_NE(from, std::string::npos);
  ASSERT_NE(to, std::string::npos);
  ASSERT_TRUE(SetLanguage("en"));
  const std::string table = IsaMarkdown();
  SetLanguage("de");
  // The begin mark includes its line end, so the slice starts with the first character of the
  // table and runs up to the end mark.
  EXPECT_EQ(readme.substr(from + begin.size(), to - from - begin.size()), table)
      << "README's table is not cpusim --isa --lang en --format markdown";
}

TEST(IsaReference, ThePagesDataFileIsTheGeneratorsOutput) {
  EXPECT_EQ(Read(std::string(CPUSIM_SOURCE_DIR) + "/web/isa_data.js"), IsaWebData())
      << "web/isa_data.js is not cpusim --isa --format web";
  EXPECT_STREQ(LanguageCode(), "de") << "the language in use is kept";
}

}  // namespace
