// The English edition: a headless tour through every menu, help menu, an
// error, an introduction page, Schritt and the exit questions, whose state
// records show the English lines and no German one; the batch tools in English.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/batch.h"
#include "app/session.h"
#include "control/cycle.h"
#include "support/program_files.h"
#include "text/texts.h"

namespace {

// Strips spaces only. Text made up of nothing but spaces returns early, because substr would throw
// when given npos as its start.
std::string Trimmed(const std::string& text) {
  const std::size_t first = text.find_first_not_of(' ');
  if (first == std::string::npos) return "";
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// Every German text that English says differently, without its padding.
std::set<std::string> GermanOnlyTexts() {
  std::set<std::string> texts;
  for (const auto& table : Languages()[0].tables)
    for (const TextEntry& e : table) {
      const std::string* english = TxIn("en", e.key);
      // Texts that are equal in both languages apart from padding are left out, as they would be
      // reported as German on an English screen. Blank texts are left out too, or every empty line
      // would count as a hit. A key without an English entry is skipped.
      if (english && Trimmed(*english) != Trimmed(e.text) && !Trimmed(e.text).empty())
        texts.insert(Trimmed(e.text));
    }
  return texts;
}

// Every text line the state record shows: menu lines and open windows' lines.
std::vector<std::string> ShownLines(const nlohmann::json& state) {
  std::vector<std::string> lines;
  for (const auto& line : state["menuLines"]) lines.push_back(line.get<std::string>());
  for (const auto& window : state["windows"])
    if (window["open"].get<bool>())
      for (const auto& line : window["lines"]) lines.push_back(line.get<std::string>());
  return lines;
}

// Looks for the whole byte sequence of each letter, so it also catches German words that do not
// come from the text tables.
bool HasGermanLetters(const std::string& text) {
  for (const char* letter : {"ä", "ö", "ü", "Ä", "Ö", "Ü", "ß"})
    if (text.find(letter) != std::string::npos) return true;
  return false;
}

// The key has to exist in the English table, because the pointer is dereferenced without a check.
const std::string& En(const char* key) { return *TxIn("en", key); }

// The entire line must match, padding included; a line that merely contains the text does not
// count.
bool Shows(const nlohmann::json& state, const std::string& text) {
  for (const std::string& line : ShownLines(state))
    if (line == text) return true;
  return false;
}

// One session runs through all stops, so each stop continues from the screen the previous one
// left. Inserting or reordering a stop changes what later keys do.
TEST(EnglishTour, EveryStopShowsEnglishLinesAndNoGermanOne) {
  std::string erase;  // clears the SPEICHERN preset, whatever the working directory
  for (int i = 0; i < 300; ++i) erase += " BKSP";
  struct Stop {
    std::string keys;
    std::vector<std::string> expected;  // lines that must be shown
  };
  // The empty first entry checks the start screen before any key is sent. A leading ESC usually
  // closes what the stop before opened, such as the error window after the input xyz. The program
  // entered on the way is MOV A,0C; five SPACE keys take it through its five micro steps, after
  // which F3 finds IP at the program end and reports error 12.
  const std::vector<Stop> stops = {
      {"", {En("menu.main.0"), En("menu.main.1")}},
      {"F1", {En("help.main.title"), En("help.helpMenuQuestion"), En("help.main.keys")}},
      {"F2", {En("help.mainF2.title"), En("help.mainF2.1")}},
      {"ESC", {En("menu.main.0")}},
      {"F2", {En("menu.file.0"), En("menu.file.1")}},
      {"F1 F4", {En("help.fileF4.title"), En("help.fileF4.2")}},
      {"ESC", {En("menu.file.0")}},
      {"F4", {En("files.search"), En("files.searchHint")}},
      {"ENTER", {En("menu.file.0")}},
      {"F2", {En("files.create")}},
      {"ENTER F3", {En("menu.editor.0"), En("menu.editor.1")}},
      {"F1 F3", {En("help.editorF3.title"), En("help.editorF3.1")}},
      {"ESC F2", {En("editor.prompt")}},
      {"\"mov a,0c\" ENTER F2 \"xyz\" ENTER",
       {En("error.title"), En("error.5.1"), "XYZ", En("error.5.3")}},
      {"ESC F4", {En("editor.data")}},
      {"\"80:12\" ENTER ESC", {En("menu.file.0")}},
      {"F5", {En("files.savePrompt")}},
      {erase + " \"/nosuchdir/x\" ENTER", {En("error.title"), En("error.1.1")}},
      {"ESC ESC F3", {En("menu.command.0"), En("menu.command.1")}},
      {"F1 F2", {En("help.commandF2.title"), En("help.commandF2.1")}},
      {"ESC F5 F2", {En("step.prompt")}},
      {"SPACE SPACE SPACE SPACE SPACE", {En("menu.command.0")}},
      {"F3", {En("error.12.1"), En("error.12.2"), En("error.12.3")}},
      {"ESC F4 \"inc b\" ENTER", {En("single.title")}},
      {"F7", {En("register.prompt")}},
      {"\"X:12\" ENTER", {En("error.17.1"), En("error.17.2"), En("error.17.3")}},
      {"ESC ESC F4", {En("intro.menu.first")}},
      {"PGDN PGDN PGDN PGDN SPACE SPACE PGDN PGDN PGDN PGDN PGDN PGDN PGDN PGDN PGDN",
       {En("intro.menu.standard"), En("intro.p14.11")}},
      {"CTRL+F1", {En("credits.0"), En("credits.5")}},
      {"ESC ESC", {En("exit.question")}},
      {"\"y\"", {"Save the file NONAME.CPU first?  (Y/N)"}},
  };
  const std::set<std::string> german = GermanOnlyTexts();
  RunOptions options;
  options.language = "en";
  HeadlessSession s(options);
  std::string keysSoFar;
  for (const Stop& stop : stops) {
    s.Send(stop.keys);
    // Collects the full key path, because a failure can only be repeated by sending all the keys
    // up to that stop.
    keysSoFar += " " + stop.keys;
    const nlohmann::json state = s.State();
    for (const std::string& line : stop.expected)
      EXPECT_TRUE(Shows(state, line)) << "after" << keysSoFar << ": \"" << line << "\" not shown";
    // The two checks complement each other: the letter search finds umlauts in any text, and the
    // set finds German table texts that have none.
    for (const std::string& line : ShownLines(state)) {
      EXPECT_FALSE(HasGermanLetters(line)) << "after" << keysSoFar << ": " << line;
      EXPECT_FALSE(german.count(Trimmed(line))) << "after" << keysSoFar << ": German " << line;
    }
    // Two stops contain SPACE, the one in Schritt and the one among the introduction pages, and
    // both have to leave these five texts behind. IP goes to the address bus twice because MOV
    // A,0C has two bytes to fetch.
    if (stop.keys.find("SPACE") != std::string::npos) {
      // The micro steps of MOV A,0C that Schritt named.
      const std::vector<std::string> steps = LastMicroStepTexts();
      const std::vector<std::string> want = {"IP -> A.bus", "Memory -> Instr.reg.", "IP -> A.bus",
                                             "Memory -> OP", "OP -> A"};
      EXPECT_EQ(steps, want);
    }
  }
  // Answers the question about saving NONAME.CPU, the last thing between the tour and the exit;
  // only then can Exited and the final output be checked.
  s.Send("\"n\"");
  EXPECT_TRUE(s.Exited());
  EXPECT_EQ(s.State()["stdout"], "Driver no.: 9\n\nMode   no.: 2\n");
}

TEST(EnglishTour, GermanIsTheDefaultOfHeadlessRuns) {
  HeadlessSession s;
  EXPECT_EQ(s.State()["menuLines"][0], *TxIn("de", "menu.main.0"));
  s.Send("ESC \"y\"");  // not the German yes key
  EXPECT_FALSE(s.Exited());
  EXPECT_EQ(s.State()["menuLines"][0], *TxIn("de", "menu.main.0"));
}

// ---- the batch tools ----

class EnglishBatch : public ::testing::Test {
 protected:
  // A failed ASSERT in SetUp keeps the test body from running, so no test compares English texts
  // while another language is set.
  void SetUp() override { ASSERT_TRUE(SetLanguage("en")); }
};

TEST_F(EnglishBatch, RunPrintsEnglishMicroStepsAndLastLines) {
  // The three programs end in three different ways. The first runs off its end and returns 0. The
  // second is a jump at 01h to itself, which only the limit of 3 steps can stop, giving exit code
  // 3. The third jumps to 50h, far behind its end at 02h, and stops with error 13 and exit code 2.
  const struct {
    std::vector<uint8_t> program;
    long steps;
    const char* lastLine;
    int exitCode;
  } cases[] = {
      // clang-format off
      {{0x43, 0x0C}, -1, "Program end", 0},
      {{0x1B, 0x01}, 3, "Step limit", 3},
      {{0x1B, 0x50}, -1,
       "Error 13: The target address of the jump lies outside the program! So the instruction "
       "is not carried out.",
       2},
      // clang-format on
  };
  for (const auto& c : cases) {
    const std::string path = WriteBytesFile(MakeTempDir(), "T.CPU", ProgramImage(c.program));
    RunToolOptions options;
    options.programPath = path;
    options.steps = c.steps;
    options.micro = true;
    std::ostringstream out, err;
    EXPECT_EQ(RunRunTool(options, out, err), c.exitCode) << err.str();
    std::string text = out.str();
    // Drops the final newline, so that rfind finds the one in front of the last line. With a
    // single line rfind returns npos, and adding 1 wraps to 0, which takes the whole text.
    text.pop_back();
    EXPECT_EQ(text.substr(text.rfind('\n') + 1), c.lastLine);
    if (c.exitCode == 0) {
      EXPECT_NE(text.find("    Memory -> Instr.reg.\n"), std::string::npos) << text;
    }
  }
}

}  // namespace

namespace {

// The first line is valid, so the 2 in the message shows that source lines are counted from 1.
TEST_F(EnglishBatch, AsmReportsABadLineWithTheEnglishMessage) {
  std::vector<uint8_t> image;
  std::string error;
  EXPECT_FALSE(AssembleSource("P.TXT", "MOV A,0C\nMOV X,1\n", image, error));
  EXPECT_EQ(error, "P.TXT:2: The instruction MOV X,1 is not defined!");
}

TEST_F(EnglishBatch, TheBinaryTakesLangForItsBatchMessages) {
  // The front door sets the language before the tool runs: German without --lang,
  // whatever the locale says.
  const std::string dir = MakeTempDir();
  const std::string path = WriteBytesFile(dir, "T.CPU", ProgramImage({0x43, 0x0C}));
  for (const auto& [option, last] :
       {std::pair{" --lang en", "Program end"}, std::pair{"", "Programmende"}}) {
    // The English locale is set for both runs, so the German last line of the run without an
    // option proves that the locale is not consulted. Output goes to a file because std::system
    // only returns the status.
    const std::string command = "LC_ALL=en_GB.UTF-8 " + std::string(CPUSIM_BINARY) + " --run " +
                                path + option + " > " + dir + "/out.txt";
    // Stops at a failed run; otherwise the second pass could go on to read a file that does not
    // belong to it.
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    std::ifstream in(dir + "/out.txt");
    std::string line, lastLine;
    while (std::getline(in, line)) lastLine = line;
    // The reading loop overwrites lastLine each time, leaving the final line of the output here.
    EXPECT_EQ(lastLine, last) << option;
  }
}

}  // namespace
