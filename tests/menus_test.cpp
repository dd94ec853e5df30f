// The whole program driven by keys: start-up, menus, exit dialogue, window closing.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/frames.h"
#include "app/keyscript.h"
#include "app/png.h"
#include "app/session.h"
#include "app/state_json.h"
#include "control/menus.h"
#include "platform/console.h"
#include "platform/dosfiles.h"
#include "platform/graphics.h"
#include "screen/graphics_setup.h"
#include "screen/windows.h"
#include "support/case_names.h"
#include "support/program_files.h"
#include "support/simulator_test.h"

namespace {

const char* const MainLine0 = "<F1> Hilfe   <F2> Datei   <F3> Bearbeiten   <F4> Erläuterung";
const char* const MainLine1 = "*****    Hauptmenue   *****    <ESC> Programmende";
const char* const ExitQuestion = "Wollen Sie das Programm wirklich beenden?   (J/N)";
const char* const VgaExitLines = "Treiber Nr.: 9\n\nModus   Nr.: 2\n";

std::vector<uint8_t> ReadFileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::string MenuLine(const HeadlessSession& s, int line) {
  return s.State()["menuLines"][line].get<std::string>();
}

struct MenuLinesCase {
  const char* keys;
  const char* line0;
  const char* line1;
};
void PrintTo(const MenuLinesCase& c, std::ostream* os) { *os << '"' << c.keys << '"'; }

class MenuLinesTest : public ::testing::TestWithParam<MenuLinesCase> {};

TEST_P(MenuLinesTest, EachMenuWritesItsTwoLines) {
  HeadlessSession s;
  s.Send(GetParam().keys);
  EXPECT_EQ(MenuLine(s, 0), GetParam().line0);
  EXPECT_EQ(MenuLine(s, 1), GetParam().line1);
}

INSTANTIATE_TEST_SUITE_P(
    Menus, MenuLinesTest,
    ::testing::Values(
        MenuLinesCase{"", MainLine0, MainLine1},
        MenuLinesCase{"F2",
                      "<F1> Hilfe   <F2> Erstellen  <F3> Editor   <F4> Laden   <F5> Speichern",
                      "***   Dateiverwaltung   ***    <ESC> Hauptmenue"},
        MenuLinesCase{"F3",
                      "<F1>Hilfe  <F2>Schritt  <F3>Befehl  <F4>Einzelbefehl  <F5> <-IP-> <F6>  "
                      "<F7>Register",
                      "*** Befehlsbearbeitung ***    <F8>zurück  <ESC> Hauptmenue"},
        MenuLinesCase{"F2 ESC", MainLine0, MainLine1},
        MenuLinesCase{"F3 ESC", MainLine0, MainLine1}),
    [](const auto& info) { return CaseName(info.index, info.param.keys); });

TEST(ExitDialogueTest, AnyAnswerButLowerJRedrawsTheMainMenu) {
  for (const char* answer : {"\"n\"", "\"J\"", "ENTER", "F1"}) {
    HeadlessSession s;
    s.Send("ESC");
    EXPECT_EQ(MenuLine(s, 0), "");
    EXPECT_EQ(MenuLine(s, 1), ExitQuestion);
    s.Send(answer);
    EXPECT_FALSE(s.Exited()) << answer;
    EXPECT_EQ(MenuLine(s, 0), MainLine0) << answer;
    EXPECT_EQ(MenuLine(s, 1), MainLine1) << answer;
  }
}

TEST(ExitDialogueTest, YesWithoutProgramEndsWithTheExitLines) {
  HeadlessSession s;
  s.Send("ESC \"j\"");
  EXPECT_TRUE(s.Exited());
  EXPECT_EQ(s.State()["stdout"], VgaExitLines);
  EXPECT_TRUE(ProgramExited());
}

TEST(ExitDialogueTest, EgaPrintsItsDriverAndMode) {
  RunOptions options;
  options.ega = true;
  HeadlessSession s(options);
  s.Send("ESC \"j\"");
  EXPECT_EQ(s.State()["stdout"], "Treiber Nr.: 3\n\nModus   Nr.: 1\n");
}

// A session with TEST.CPU (MOV A,0C) loaded from the command line.
class LoadedProgramTest : public ::testing::Test {
 protected:
  void SetUp() override {
    image_ = ProgramImage({0x43, 0x0C});
    path_ = WriteBytesFile(MakeTempDir(), "TEST.CPU", image_);
    RunOptions options;
    options.program = path_;
    session_ = std::make_unique<HeadlessSession>(options);
    session_->Send("ENTER ESC");  // the SUCHEN entry with its preset, then the loaded message
    ASSERT_EQ(session_->State()["currentFileName"], "TEST.CPU");
  }
  std::vector<uint8_t> image_;
  std::string path_;
  std::unique_ptr<HeadlessSession> session_;
};

TEST_F(LoadedProgramTest, SecondQuestionNamesTheFileAndNoEndsWithoutSaving) {
  HeadlessSession& s = *session_;
  s.Send("F3 F3 ESC");  // MOV A,0C changes a register, not the file
  s.Send("ESC \"j\"");
  EXPECT_EQ(MenuLine(s, 1), "Soll die Datei TEST.CPU gespeichert werden?  (J/N)");
  s.Send("\"n\"");
  EXPECT_TRUE(s.Exited());
  EXPECT_EQ(s.State()["stdout"], VgaExitLines);
}

TEST_F(LoadedProgramTest, SaveThatWritesTheFileEnds) {
  HeadlessSession& s = *session_;
  s.Send("ESC \"j\" \"j\" ENTER");
  EXPECT_EQ(MenuLine(s, 1), "Datei existiert bereits! Überschreiben?  (J/N)");
  s.Send("\"j\"");
  EXPECT_EQ(MenuLine(s, 1), "Die Datei wurde gespeichert!   <ESC>");
  s.Send("ESC");
  EXPECT_TRUE(s.Exited());
  EXPECT_EQ(ReadFileBytes(path_), image_);
}

TEST_F(LoadedProgramTest, SaveThatWritesNothingKeepsTheProgramRunning) {
  HeadlessSession& s = *session_;
  // Declining to overwrite, and an empty name (error 8), both leave the file unwritten.
  std::string erase;
  for (int i = 0; i < 300; ++i) erase += " BKSP";
  for (const std::string& keys : {std::string("ENTER \"n\""), erase + " ENTER ESC"}) {
    s.Send("ESC \"j\" \"j\" " + keys);
    EXPECT_FALSE(s.Exited()) << keys;
    EXPECT_EQ(MenuLine(s, 0), MainLine0);
    EXPECT_EQ(MenuLine(s, 1), MainLine1);
    EXPECT_EQ(s.State()["currentFileName"], "TEST.CPU");
  }
}

TEST(StartupTest, BareNameLeavesTheDirectoryEmptyAndDropsTheExtension) {
  for (const char* argument : {"PROG", "PROG.TXT"}) {
    RunOptions options;
    options.program = argument;
    HeadlessSession s(options);
    EXPECT_EQ(s.State()["currentDirectory"], "") << argument;
    EXPECT_EQ(MenuLine(s, 1), "PROG_") << argument;
  }
}

TEST(StartupTest, CurrentDirectoryEndsWithOneSlash) {
  HeadlessSession s;
  const std::string dir = s.State()["currentDirectory"];
  ASSERT_FALSE(dir.empty());
  EXPECT_EQ(dir.back(), '/');
  EXPECT_EQ(dir, GetDir() == "/" ? "/" : GetDir() + "/");
  EXPECT_EQ(s.State()["current"][5], 1);
  EXPECT_EQ(s.State()["previous"][5], 1);
}

nlohmann::json SingleCommandWindow(const HeadlessSession& s) { return s.State()["windows"][3]; }

TEST(CommandMenuTest, SingleCommandWindowShowsTheCommandAgainAfterLeaving) {
  HeadlessSession s;
  s.Send("F3 F4 \"mov a,0c\" ENTER");
  ASSERT_TRUE(SingleCommandWindow(s)["open"]);
  EXPECT_EQ(SingleCommandWindow(s)["lines"][0], "Einzelbefehl");
  EXPECT_EQ(SingleCommandWindow(s)["lines"][1], "01:   43 0C   MOV A,0C");
  s.Send("ESC");
  EXPECT_FALSE(SingleCommandWindow(s)["open"]);
  s.Send("F3");
  ASSERT_TRUE(SingleCommandWindow(s)["open"]);
  EXPECT_EQ(SingleCommandWindow(s)["lines"][1], "01:   43 0C   MOV A,0C");
}

TEST(CommandMenuTest, OneByteCommandLineAndUndoClosesTheWindow) {
  HeadlessSession s;
  s.Send("F3 F4 \"add a,b\" ENTER");
  EXPECT_EQ(SingleCommandWindow(s)["lines"][1], "01:   62      ADD A,B");
  s.Send("F8");
  EXPECT_FALSE(SingleCommandWindow(s)["open"]);
  EXPECT_EQ(s.State()["singleCommand"]["opcode"], 0);
}

TEST(CommandMenuTest, ExecutingWithoutProgramReportsTheProgramEnd) {
  for (const char* key : {"F2", "F3"}) {
    HeadlessSession s;
    s.Send(std::string("F3 ") + key);
    const nlohmann::json error = s.State()["windows"][4];
    ASSERT_TRUE(error["open"]) << key;
    EXPECT_EQ(error["lines"][1], "Der Instructionpointer ist am") << key;
    s.Send("ESC");
    EXPECT_FALSE(s.State()["windows"][4]["open"]);
  }
}

TEST(CommandMenuTest, SingleCommandRunsWithoutProgram) {
  HeadlessSession s;
  s.Send("F3 F4 \"mov a,0c\" ENTER F3");
  EXPECT_EQ(s.State()["current"][0], 0x0C);
  EXPECT_EQ(s.State()["current"][5], 1);
  EXPECT_FALSE(SingleCommandWindow(s)["open"]);
}

// Runs the program on this thread; each time it waits with the queue empty
// the next phase runs: keys to type, a check, or a window close.
class ClosingConsole : public ConsoleBackend {
 public:
  using Phase = std::function<void()>;
  explicit ClosingConsole(std::vector<Phase> phases) : phases_(std::move(phases)) {}
  void Present() override {}
  void Pause(int) override {}
  void WaitForInput(bool blocking) override {
    if (!blocking) return;
    while (QueuedKeyCount() == 0) {
      if (next_ >= phases_.size()) throw RunAborted{};
      phases_[next_++]();
    }
  }

 private:
  std::vector<Phase> phases_;
  std::size_t next_ = 0;
};

ClosingConsole::Phase Keys(const std::string& script) {
  return [script] {
    std::vector<uint8_t> bytes;
    std::string error;
    if (!ParseKeyScript(script, bytes, error)) throw std::invalid_argument(error);
    PushKeyBytes(bytes);
  };
}

ClosingConsole::Phase CloseWindowRequest() {
  return [] { RequestClose(); };
}

// Runs the whole program with the phases; true when it ended by itself.
bool RunWithPhases(const std::string& program, std::vector<ClosingConsole::Phase> phases) {
  FreshSimulator();
  std::vector<std::string> args{"cpusim"};
  if (!program.empty()) args.push_back(program);
  SetParamStrings(args);
  ClosingConsole console(std::move(phases));
  SetConsoleBackend(&console);
  bool ended = false;
  try {
    ended = RunCpusim() == 0;
  } catch (const RunAborted&) {
  }
  SetConsoleBackend(nullptr);
  return ended;
}

std::vector<uint8_t> FrameCopy() {
  const uint8_t* p = FramePixels();
  return {p, p + static_cast<std::size_t>(FrameWidth()) * FrameHeight()};
}

TEST(WindowCloseTest, EndsAtOnceWithoutAChangedProgram) {
  EXPECT_TRUE(RunWithPhases("", {CloseWindowRequest()}));
  EXPECT_EQ(TextScreenOutput(), VgaExitLines);

  const std::string path = WriteBytesFile(MakeTempDir(), "TEST.CPU", ProgramImage({0x20}));
  EXPECT_TRUE(RunWithPhases(path, {Keys("ENTER ESC F3 F3"), CloseWindowRequest()}))
      << "executing INC A changes no memory";
  EXPECT_EQ(TextScreenOutput(), VgaExitLines);
}

TEST(WindowCloseTest, AsksWhenTheProgramChangedAndRestoresTheMenuLines) {
  // DEC [80] writes the Datensegment, so the program differs from its file.
  const std::string path = WriteBytesFile(MakeTempDir(), "TEST.CPU", ProgramImage({0x2F, 0x80}));
  std::vector<uint8_t> before;
  std::string questionLine;
  bool restored = false;
  const bool ended = RunWithPhases(
      path, {Keys("ENTER ESC F3 F3 ESC"), [&] { before = FrameCopy(); }, CloseWindowRequest(),
             [&] { questionLine = MenuLineTexts()[1]; }, Keys("\"n\""),
             [&] {
               restored = FrameCopy() == before && MenuLineTexts()[0] == MainLine0 &&
                          MenuLineTexts()[1] == MainLine1;
             },
             CloseWindowRequest(), Keys("\"j\""), Keys("\"n\"")});
  EXPECT_EQ(questionLine, ExitQuestion);
  EXPECT_TRUE(restored) << "the menu lines come back as they were";
  EXPECT_TRUE(ended);
  EXPECT_EQ(TextScreenOutput(), VgaExitLines);
  EXPECT_EQ(ReadFileBytes(path), ProgramImage({0x2F, 0x80})) << "not saved";
}

TEST(WindowCloseTest, FailedSaveOverAnErrorWindowLeavesThatWindowAsItWas) {
  const std::string path = WriteBytesFile(MakeTempDir(), "TEST.CPU", ProgramImage({0x2F, 0x80}));
  std::string erase;
  for (int i = 0; i < 300; ++i) erase += " BKSP";
  std::vector<uint8_t> before;
  std::vector<std::string> errorLines;
  bool restored = false;
  const bool ended = RunWithPhases(
      path,
      {Keys("ENTER ESC F3 F3 F7 \"x:00\" ENTER"),  // error 17 waits for ESC
       [&] {
         before = FrameCopy();
         errorLines = WindowSlots()[ErrorSlot].lines;
       },
       CloseWindowRequest(), Keys("\"j\""), Keys("\"j\""),
       Keys(erase + " ENTER"),  // an empty name: error 8 while error 17 is still shown
       Keys("ESC"),
       [&] {
         restored = FrameCopy() == before && WindowSlots()[ErrorSlot].open &&
                    WindowSlots()[ErrorSlot].lines == errorLines;
       },
       Keys("ESC"), CloseWindowRequest(), Keys("\"j\""), Keys("\"n\"")});
  EXPECT_TRUE(restored) << "the screen and the open error window come back as they were";
  EXPECT_TRUE(ended);
}

}  // namespace
