// Tempo ladder, its keys, the menu-line notice, and Lauf (F9).
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "app/batch.h"
#include "app/session.h"
#include "control/cycle.h"
#include "control/pace.h"
#include "control/pace_texts.h"
#include "core/execute.h"
#include "core/machine.h"
#include "diagram/marker.h"
#include "platform/console.h"
#include "platform/graphics.h"
#include "platform/platform_state.h"
#include "screen/graphics_setup.h"
#include "support/program_files.h"
#include "support/simulator_test.h"
#include "text/texts.h"
#include "ui/errors.h"

namespace {

const char* const CommandLine1 = "*** Befehlsbearbeitung ***    <F8>zurück  <ESC> Hauptmenue";

// The 256-byte image of an assembler text.
std::vector<uint8_t> Assemble(const std::string& source) {
  std::vector<uint8_t> image;
  std::string error;
  // EXPECT rather than ASSERT, since a failing ASSERT returns without a value, which a function
  // returning the image cannot do.
  EXPECT_TRUE(AssembleSource("test", source, image, error)) << error;
  return image;
}

// Five passes of a loop that writes 05h..01h to 80h..84h.
const char* const LoopSource = "MOV A,05\nMOV B,80\nMOV [B],A\nINC B\nDEC A\nJNZ 05\n";

// A headless session with `source` loaded as TEST.CPU, in the command menu.
class LoadedSession {
 public:
  // A tempo of -1 leaves the pace at its usual 25 ms; a rung such as 50 or 0 starts the run there.
  // The keys sent at the end lead to the command menu, so the tests' own function keys have their
  // meaning of that menu.
  explicit LoadedSession(const std::string& source, int tempo = -1) {
    path_ = WriteBytesFile(MakeTempDir(), "TEST.CPU", Assemble(source));
    RunOptions options;
    options.program = path_;
    options.tempoMs = tempo;
    // The session is created here and not as a plain member, because its options need the path of
    // a program file that has already been written.
    session_ = std::make_unique<HeadlessSession>(options);
    session_->Send("ENTER ESC F3");
  }
  HeadlessSession& operator*() { return *session_; }
  HeadlessSession* operator->() { return session_.get(); }
  const std::string& Path() const { return path_; }

 private:
  std::string path_;
  std::unique_ptr<HeadlessSession> session_;
};

// ---- tempo ----

class TempoTest : public SimulatorTest {};

// The number of pauses found at 25 ms is the measure for the other rungs: at 50 ms the same count
// must give twice the total, and at 0 no pause may be counted.
TEST_F(TempoTest, SchrittPausesScaleWithTheRung) {
  // MOV A,0C at 01h: the same slide steps at every rung, each paused by the rung.
  long steps = 0;
  // 25 has to come first, because that pass sets `steps` for the passes after it.
  for (int rung : {25, 0, 5, 10, 50, 100}) {
    LoadCode({0x43, 0x0C});
    SetTempo(rung);
    console.answerSteps = true;
    // Each pass begins with a fresh console record. The checks below want exact counts, so pauses
    // of an earlier rung must not be among them.
    PlatformRecord().console = ConsoleState{};
    SetConsoleBackend(&console);
    LoadInstructionRegister(Machine(), true);
    ExecuteInstruction(SchrittMode);
    const DelayStats d = GetDelayStats();
    if (rung == 25) steps = d.count;  // the specified pace counts every slide step
    // Without this, a run with no pauses would satisfy the comparisons below with 0 on both sides.
    ASSERT_GT(steps, 0);
    EXPECT_EQ(d.count, rung == 0 ? 0 : steps) << rung;
    EXPECT_EQ(d.totalMs, steps * rung) << rung;
    // The pace must not change what the instruction does: A gets 0Ch even when nothing is paused.
    EXPECT_EQ(Machine().current[SlotA], 0x0C) << rung;
  }
}

TEST_F(TempoTest, OnlyRungsAreAccepted) {
  for (int ms : {0, 5, 10, 25, 50, 100}) EXPECT_TRUE(IsTempoRung(ms)) << ms;
  for (int ms : {-1, 1, 20, 30, 99, 101, 1000}) EXPECT_FALSE(IsTempoRung(ms)) << ms;
  SetTempo(50);
  // 30 lies between two rungs. It is ignored, not rounded to 25, so the pace stays at 50.
  SetTempo(30);
  EXPECT_EQ(TempoMs(), 50);
  EXPECT_EQ(SlidePause(), 50);
}

struct TempoKeysCase {
  // Written in the notation of Send: text in quotes is typed character by character, while bare
  // words such as F3 name a key.
  const char* keys;
  int tempo;
};

// GoogleTest finds this by argument-dependent lookup and shows the keys in its messages instead of
// the bytes of the struct.
void PrintTo(const TempoKeysCase& c, std::ostream* os) { *os << c.keys; }

class TempoKeysTest : public ::testing::TestWithParam<TempoKeysCase> {};

// The ladder is 0, 5, 10, 25, 50, 100, and a run starts at 25. Plus goes to a shorter pause, minus
// to a longer one. Presses beyond an end are not remembered: "+++++-" goes 10, 5, 0, 0, 0 and then
// 5.
TEST_P(TempoKeysTest, PlusAndMinusMoveOneRungAndStopAtTheEnds) {
  HeadlessSession s;
  s.Send(std::string("F3 ") + GetParam().keys);
  EXPECT_EQ(TempoMs(), GetParam().tempo);
  EXPECT_EQ(SlidePause(), GetParam().tempo);
  const char* title = TakeNewWindowTitle();
  // Checked before the pointer is turned into a std::string, which must not be built from null.
  ASSERT_NE(title, nullptr);
  EXPECT_EQ(std::string(title), "cpusim - Tempo " + std::to_string(GetParam().tempo) + " ms");
  // The notice has had its second; menu line 1 is the command menu's again.
  EXPECT_EQ(s.State()["menuLines"][1], CommandLine1);
}

INSTANTIATE_TEST_SUITE_P(Keys, TempoKeysTest,
                         ::testing::Values(TempoKeysCase{"\"+\"", 10}, TempoKeysCase{"\"++\"", 5},
                                           TempoKeysCase{"\"+++\"", 0},
                                           TempoKeysCase{"\"+++++\"", 0},
                                           TempoKeysCase{"\"-\"", 50}, TempoKeysCase{"\"--\"", 100},
                                           TempoKeysCase{"\"----\"", 100},
                                           TempoKeysCase{"\"+++++-\"", 5},
                                           TempoKeysCase{"\"--+\"", 50}),
                         [](const ::testing::TestParamInfo<TempoKeysCase>& info) {
                           // GoogleTest allows only letters, digits and underscores in these names
                           // and wants them unique. The signs become words and the quotes are
                           // dropped, so "--+" is named MinusMinusPlus.
                           std::string name;
                           for (const char* c = info.param.keys; *c; ++c)
                             if (*c == '+' || *c == '-') name += *c == '+' ? "Plus" : "Minus";
                           return name;
                         });

TEST(TempoDefault, WithoutTheKeysTheTitleAndPaceStayAsTheyAre) {
  HeadlessSession s;
  TakeNewWindowTitle();  // whatever an earlier run left
  // Enters the command menu, types a single command and runs it; no tempo key is among them, so no
  // new title may be waiting afterwards.
  s.Send("F3 F4 \"inc a\" ENTER F3");
  EXPECT_EQ(TempoMs(), 25);
  EXPECT_EQ(TakeNewWindowTitle(), nullptr);
}

TEST(TempoOption, StartsTheRunAtThatRung) {
  LoadedSession s("MOV A,0C\n", 50);
  EXPECT_EQ(TempoMs(), 50);
  ASSERT_NE(TakeNewWindowTitle(), nullptr);
  // Loading and the way to the menu may have paused already; only what is added from here on
  // counts as slides.
  const long before = s->State()["delays"]["totalMs"];
  std::string steps;
  // Ten presses are more than the five micro steps of MOV A,0C need, so the instruction is
  // complete when A is checked.
  for (int i = 0; i < 10; ++i) steps += " SPACE";
  s->Send("F2" + steps);
  const long slides = s->State()["delays"]["totalMs"].get<long>() - before;
  // Needed beside the next check, since a total of 0 would also be divisible by 50.
  EXPECT_GT(slides, 0);
  EXPECT_EQ(slides % 50, 0);
  EXPECT_EQ(s->State()["current"][SlotA], 0x0C);
}

TEST(TempoKeys, DuringASchrittTheyChangeThePaceButDoNotStep) {
  LoadedSession s("MOV A,0C\n");
  // F2 shows the first micro step and waits for a key. The minus is taken during that wait: the
  // pace goes from 25 to 50 and the list of shown steps stays at one entry.
  s->Send("F2 \"-\"");
  EXPECT_EQ(TempoMs(), 50);
  EXPECT_EQ(LastMicroStepTexts(), std::vector<std::string>{"IP -> A.Bus"});
  EXPECT_EQ(s->State()["menuLines"][1], "") << "the line as it was";
  // An ordinary key does go on, so the second micro step joins the list.
  s->Send("SPACE");
  EXPECT_EQ(LastMicroStepTexts(),
            (std::vector<std::string>{"IP -> A.Bus", "Speicher -> Bef.Reg."}));
}

struct TempoNoticeCase {
  int from;
  char key;
  const char* notice;  // menu line 1 while it shows
};

// The addition in brackets depends on the rung that is reached, not on the one before it: minus at
// 0 leads to 5 and has none. A key pressed at the end of the ladder shows the same notice as
// arriving there, and it still counts as handled.
TEST_F(TempoTest, TheNoticeNamesTheFastestAndTheSlowestRung) {
  const TempoNoticeCase cases[] = {
      {5, '+', "Tempo: 0 ms, die Werte springen ohne Bewegung  (schnellste Stufe)"},
      {0, '+', "Tempo: 0 ms, die Werte springen ohne Bewegung  (schnellste Stufe)"},
      {0, '-', "Tempo: 5 ms je Bewegungsschritt"},
      {10, '+', "Tempo: 5 ms je Bewegungsschritt"},
      {25, '-', "Tempo: 50 ms je Bewegungsschritt"},
      {50, '-', "Tempo: 100 ms je Bewegungsschritt  (langsamste Stufe)"},
      {100, '-', "Tempo: 100 ms je Bewegungsschritt  (langsamste Stufe)"},
      {100, '+', "Tempo: 50 ms je Bewegungsschritt"},
  };
  for (const TempoNoticeCase& c : cases) {
    SetTempo(c.from);
    // The line is written anew for each case, so that there is a known text for the notice to
    // cover and for its end to bring back.
    WriteMenuLine(1, 7, CommandLine1);
    EXPECT_TRUE(HandleTempoKey(static_cast<uint8_t>(c.key)));
    EXPECT_EQ(MenuLineTexts()[1], c.notice) << c.from << " " << c.key;
    // True ends the notice at once; with false it would stay until its second has passed.
    EndNotice(true);
    EXPECT_EQ(MenuLineTexts()[1], CommandLine1);
  }
  ASSERT_TRUE(SetLanguage("en"));
  SetTempo(5);
  HandleTempoKey('+');
  // The second argument is the direction along the ladder: -1 for the plus key, towards shorter
  // pauses, and 1 for the minus key.
  EXPECT_EQ(MenuLineTexts()[1], TempoNoticeText(0, -1));
  EndNotice(true);
  SetTempo(50);
  HandleTempoKey('-');
  EXPECT_EQ(MenuLineTexts()[1], "Tempo: 100 ms per marker step  (slowest)");
  EndNotice(true);
}

TEST_F(TempoTest, NoticeShowsAndThenPutsTheLineBackExactly) {
  WriteMenuLine(1, 7, CommandLine1);
  // The whole frame is kept, because equal line texts would not reveal a wrong colour or a
  // leftover pixel.
  const std::vector<uint8_t> before(FramePixels(), FramePixels() + FrameWidth() * FrameHeight());
  ShowNotice("Tempo: 10 ms");
  EXPECT_EQ(MenuLineTexts()[1], "Tempo: 10 ms");
  EndNotice(false);  // its second has not run yet
  EXPECT_EQ(MenuLineTexts()[1], "Tempo: 10 ms");
  // 999 ms is one short of the notice's second, so it must survive the next call; the single
  // millisecond after that completes the 1000 and lets the line return.
  Delay(999);
  EndNotice(false);
  EXPECT_EQ(MenuLineTexts()[1], "Tempo: 10 ms");
  Delay(1);
  EndNotice(false);
  EXPECT_EQ(MenuLineTexts()[1], CommandLine1);
  const std::vector<uint8_t> after(FramePixels(), FramePixels() + FrameWidth() * FrameHeight());
  EXPECT_TRUE(after == before);
}

// ---- Lauf ----

// Registers A..IP and the Datensegment of a state record.
struct Outcome {
  // In the order A, B, C, D, F, IP, so the sixth value is the address of the next instruction.
  std::vector<int> registers;
  // Element 0 is the byte at 80h, element 5 the one at 85h, up to FFh.
  std::vector<int> data;
  bool operator==(const Outcome&) const = default;
};

Outcome OutcomeOf(const nlohmann::json& state) {
  Outcome o;
  for (int i = 0; i < 6; ++i) o.registers.push_back(state["current"][i]);
  for (int a = 0x80; a < 0x100; ++a) o.data.push_back(state["memory"][a]);
  return o;
}

// Runs the same program in three ways, as a Lauf, as single Befehl commands and through the run
// tool, and wants the same registers and data from each. The two sessions live in blocks of their
// own, so the first is gone before the second starts; only outcomes and the path are carried out.
TEST(Lauf, RunsALoopToTheEndAsBefehlRepeatedAndAsTheRunTool) {
  Outcome byLauf, byBefehl;
  std::string path;
  {
    LoadedSession lauf(LoopSource);
    lauf->Send("F9");
    byLauf = OutcomeOf(lauf->State());
    path = lauf.Path();
    EXPECT_EQ(lauf->State()["menuLines"][1], CommandLine1);
    EXPECT_FALSE(lauf->State()["windows"][4]["open"]) << "no error window at the program end";
  }
  {
    LoadedSession befehl(LoopSource);
    std::string keys;
    // 22 instructions: the two MOVs before the loop, then five passes of four.
    for (int i = 0; i < 2 + 4 * 5; ++i) keys += "F3 ";
    befehl->Send(keys);
    byBefehl = OutcomeOf(befehl->State());
  }
  EXPECT_EQ(byBefehl, byLauf);
  // A has counted down to 0 and B has gone from 80h to 85h. The program fills 01h to 09h, so IP
  // ends at 0Ah, just behind it.
  EXPECT_EQ(byLauf.registers, (std::vector<int>{0x00, 0x85, 0, 0, 0x09, 0x0A}));
  // The sixth byte, at 85h, is still 0: the loop wrote five bytes and no more.
  EXPECT_EQ(std::vector<int>(byLauf.data.begin(), byLauf.data.begin() + 6),
            (std::vector<int>{5, 4, 3, 2, 1, 0}));

  // --run prints the registers after the last instruction and every changed byte.
  RunToolOptions options;
  options.programPath = path;
  std::ostringstream out, err;
  ASSERT_EQ(RunRunTool(options, out, err), 0) << err.str();
  const std::string text = out.str();
  EXPECT_NE(text.find("A=00 B=85 C=00 D=00 F=09 IP=0A\n80: 00 -> 05\n81: 00 -> 04\n82: 00 -> 03\n"
                      "83: 00 -> 02\n84: 00 -> 01\nProgrammende\n"),
            std::string::npos)
      << text;
}

TEST(Lauf, APendingSingleCommandRunsFirst) {
  LoadedSession s("INC A\nINC A\n");
  // The pending MOV sets A to 40h before the two INC A of the program raise it to 42h. If it ran
  // last, A would be 40h.
  s->Send("F4 \"mov a,40\" ENTER F9");
  EXPECT_EQ(s->State()["current"][SlotA], 0x42);
  // The single command has no address in the program, so only the two one-byte INC A move IP, from
  // 01h to 03h.
  EXPECT_EQ(s->State()["current"][SlotIP], 0x03);
  // An opcode of 0 means that no single command is waiting any more.
  EXPECT_EQ(s->State()["singleCommand"]["opcode"], 0);
}

TEST(Lauf, AnErrorStopsItWithTheErrorWindow) {
  // B points to 10h, below the Datensegment at 80h, so the write through [B] fails. The INC A
  // behind it is there to show that nothing runs after the error.
  LoadedSession s("INC A\nMOV B,10\nMOV [B],A\nINC A\n");
  s->Send("F9");
  const nlohmann::json error = s->State()["windows"][4];
  ASSERT_TRUE(error["open"]);
  const ErrorMessage expected = ErrorMessageFor(15, "");
  EXPECT_EQ(error["lines"][1], expected.lines[0]);
  EXPECT_EQ(error["lines"][2], expected.lines[1]);
  s->Send("ESC");
  EXPECT_FALSE(s->State()["windows"][4]["open"]);
  // A is 1, so the last INC A did not run, and IP stays at 04h, the address of the failing MOV
  // [B],A.
  EXPECT_EQ(OutcomeOf(s->State()).registers, (std::vector<int>{0x01, 0x10, 0, 0, 0, 0x04}));
  EXPECT_EQ(s->State()["menuLines"][1], CommandLine1);
}

TEST(Lauf, AtTheProgramEndItReportsItAsSchrittDoes) {
  LoadedSession s("INC A\n");
  // F6 moves IP past the only instruction before the Lauf begins. Starting at the end opens the
  // error window, whereas a Lauf that reaches the end by itself closes without one.
  s->Send("F6 F9");
  EXPECT_TRUE(s->State()["windows"][4]["open"]);
  EXPECT_EQ(s->State()["windows"][4]["lines"][1], ErrorMessageFor(12, "").lines[0]);
}

TEST(Lauf, AKeyStopsItAfterOneMicroStep) {
  // Some of these keys have a meaning in the menu: F3 would run another instruction there. The
  // checks below show that the Lauf uses up the key that stops it.
  for (const char* key : {"SPACE", "ESC", "F3", "\"x\""}) {
    LoadedSession s(LoopSource);
    s->Send(std::string("F9 ") + key);
    // Only the first micro step was played. The rest of the instruction is still carried out,
    // without being shown, so the machine does not stop halfway through it.
    EXPECT_EQ(LastMicroStepTexts(), std::vector<std::string>{"IP -> A.Bus"}) << key;
    // The instruction of that step is complete: MOV A,05 and nothing after it.
    EXPECT_EQ(OutcomeOf(s->State()).registers, (std::vector<int>{0x05, 0, 0, 0, 0, 0x03})) << key;
    EXPECT_EQ(s->State()["menuLines"][1], CommandLine1) << key;
    EXPECT_FALSE(s->Exited()) << key << " was taken by the Lauf, not by the menu";
    EXPECT_FALSE(s->State()["windows"][4]["open"]) << key;
  }
}

TEST(Lauf, UnattendedItStopsAfterItsLimitAsAtAKey) {
  {
    // The limit holds only while a headless session exists; after this block it is back at -1,
    // which stands for no limit.
    HeadlessSession s;
    EXPECT_EQ(UnattendedRunLimit(), HeadlessLaufSteps);
  }
  EXPECT_EQ(HeadlessLaufSteps, 100'000);
  EXPECT_EQ(UnattendedRunLimit(), -1) << "someone at the keyboard stops it";
  RunOptions options;
  // This program jumps back for ever, so nothing but the limit can end the Lauf.
  options.program = WriteBytesFile(MakeTempDir(), "LOOP.CPU", Assemble("INC A\nJMP 01\n"));
  options.laufSteps = 5;
  HeadlessSession s(options);
  s.Send("ENTER ESC F3 F9");
  // The limit counts instructions: of five, three are INC A and two are JMP 01, which leaves A at
  // 3 and IP at 02h.
  EXPECT_EQ(OutcomeOf(s.State()).registers, (std::vector<int>{0x03, 0, 0, 0, 0, 0x02}));
  EXPECT_EQ(s.State()["menuLines"][1], CommandLine1) << "no notice: it stopped as at a key";
  s.Send("F9");
  // The second Lauf begins with the JMP, so its five instructions hold only two INC A: A becomes 5
  // and IP ends at 01h.
  EXPECT_EQ(OutcomeOf(s.State()).registers, (std::vector<int>{0x05, 0, 0, 0, 0, 0x01}))
      << "each Lauf has the limit";
}

TEST(Lauf, TempoKeysDoNotStopIt) {
  LoadedSession s(LoopSource);
  // The two plus keys arrive while the Lauf is going and take the pace from 25 over 10 to 5. The
  // final registers are those of the complete program, so neither key ended it.
  s->Send("F9 \"++\"");
  EXPECT_EQ(TempoMs(), 5);
  EXPECT_EQ(OutcomeOf(s->State()).registers, (std::vector<int>{0x00, 0x85, 0, 0, 0x09, 0x0A}));
}

TEST(Lauf, AtTempoZeroItGoesInstructionByInstructionAsBefehl) {
  LoadedSession s(LoopSource, 0);
  const long before = s->State()["delays"]["totalMs"];
  s->Send("F9");
  EXPECT_EQ(OutcomeOf(s->State()).registers, (std::vector<int>{0x00, 0x85, 0, 0, 0x09, 0x0A}));
  EXPECT_TRUE(LastMicroStepTexts().empty()) << "no micro step is played";
  // 22 instructions with the Lauf's pause of 100 ms after each: seconds, not minutes.
  const long ms = s->State()["delays"]["totalMs"].get<long>() - before;
  EXPECT_GE(ms, 22 * 100);
  // The upper bound leaves 1500 ms for pauses other than the 22 after the instructions.
  EXPECT_LT(ms, 22 * 100 + 1500);
  EXPECT_EQ(s->State()["menuLines"][1], CommandLine1);
}

TEST(Lauf, AtTempoZeroAKeyStopsItAfterTheInstruction) {
  LoadedSession s(LoopSource, 0);
  // With no micro steps at this tempo, the key is noticed after a whole instruction: MOV A,05 is
  // done and IP is at 03h.
  s->Send("F9 SPACE");
  EXPECT_EQ(OutcomeOf(s->State()).registers, (std::vector<int>{0x05, 0, 0, 0, 0, 0x03}));
  EXPECT_FALSE(s->Exited());
  EXPECT_EQ(s->State()["menuLines"][1], CommandLine1);
}

// At 25 and 100 the pause is twenty times the rung. At 5 that gives 100 ms, and 0 has the same
// 100, so a Lauf without slides still pauses between instructions.
TEST(Lauf, PausesBetweenMicroStepsFollowTheTempo) {
  SetTempo(25);
  EXPECT_EQ(LaufPauseMs(), 500);
  SetTempo(100);
  EXPECT_EQ(LaufPauseMs(), 2000);
  for (int ms : {0, 5}) {
    SetTempo(ms);
    EXPECT_EQ(LaufPauseMs(), 100) << ms;
  }
}

TEST(PaceTexts, EveryLanguageHasThem) {
  for (const Language& language : Languages()) {
    for (const char* key :
         {"pace.title", "pace.tempo", "pace.tempoZero", "pace.fastest", "pace.slowest", "pace.lauf",
          "pace.laufEnd", "history.position", "history.atStart", "history.atEnd"}) {
      // The text is looked up in the given language without switching to it; a missing key gives
      // null, which is why the pointer is checked before it is used.
      const std::string* text = TxIn(language.code, key);
      ASSERT_NE(text, nullptr) << language.code << " " << key;
      EXPECT_FALSE(text->empty()) << language.code << " " << key;
    }
  }
  ASSERT_TRUE(SetLanguage("en"));
  EXPECT_EQ(TempoNoticeText(100, 1), "Tempo: 100 ms per marker step  (slowest)");
  EXPECT_EQ(HistoryNoticeText(3, 7), "History: state 3 of 7");
  // Back to German, for the two texts below and for what runs after this test.
  SetLanguage("de");
  EXPECT_EQ(TempoNoticeText(0, -1),
            "Tempo: 0 ms, die Werte springen ohne Bewegung  (schnellste Stufe)");
  EXPECT_EQ(HistoryNoticeText(3, 7), "Verlauf: Stand 3 von 7");
}

}  // namespace

namespace {

// ---- breakpoints (Ctrl+F9) ----

// The mark's pixel on the IP's Codesegment line (line 5) of the command menu.
int MarkPixel(HeadlessSession& s) {
  const nlohmann::json origins = s.State()["blockOrigins"];
  const int x = origins[3][0].get<int>() + 10, y = origins[3][1].get<int>() + 63 + 11 * 5 + 2;
  return s.Pixel(x, y);
}

constexpr int Red = 4;

TEST(Breakpoint, CtrlF9TogglesItAtTheIpAndItsLineCarriesTheMark) {
  LoadedSession s(LoopSource);
  // The two commands run the MOVs before the loop and leave IP at 05h, the first instruction of
  // the loop.
  s->Send("F3 F3");
  const std::vector<uint8_t> before = s->Frame();
  EXPECT_NE(MarkPixel(*s), Red);
  s->Send("CTRL+F9");
  EXPECT_EQ(s->State()["breakpoints"], nlohmann::json::array({5}));
  EXPECT_EQ(MarkPixel(*s), Red);
  s->Send("CTRL+F9");
  EXPECT_EQ(s->State()["breakpoints"], nlohmann::json::array());
  // The whole frame is compared, so the mark must be gone and the notice must have given its menu
  // line back as well.
  EXPECT_EQ(s->Frame(), before) << "without a breakpoint the screen is as before";
}

TEST(Breakpoint, ALaufStopsBeforeItAndGoesOnPastItFromThere) {
  // Both ways of running are covered: micro step by micro step at 25, and whole instructions at 0.
  for (int tempo : {25, 0}) {
    SCOPED_TRACE(tempo);
    LoadedSession s(LoopSource, tempo);
    // The breakpoint is set on the instruction where the Lauf starts. If it were checked before
    // the first instruction too, the Lauf could never leave it.
    s->Send("F3 F3 CTRL+F9 F9");
    // The Lauf starts on the breakpoint, runs the loop once and stops before 05 again.
    EXPECT_EQ(OutcomeOf(s->State()).registers, (std::vector<int>{0x04, 0x81, 0, 0, 0x01, 0x05}));
    EXPECT_FALSE(s->State()["windows"][4]["open"]);
    EXPECT_EQ(s->State()["menuLines"][1], CommandLine1);
    s->Send("F9");
    // One more pass: A goes from 4 to 3, B from 81h to 82h, and IP is at the breakpoint again.
    EXPECT_EQ(OutcomeOf(s->State()).registers, (std::vector<int>{0x03, 0x82, 0, 0, 0x01, 0x05}));
  }
}

TEST(Breakpoint, TheHistoryKeepsItAndAnAddressWithoutInstructionTakesNone) {
  LoadedSession s(LoopSource);
  s->Send("F3 CTRL+F9");
  EXPECT_EQ(s->State()["breakpoints"], nlohmann::json::array({3}));
  // F10 goes back one state in the history and SHIFT+F10 forward again. Setting a breakpoint is
  // such a state of its own, so it disappears and returns with them.
  s->Send("F10");
  EXPECT_EQ(s->State()["breakpoints"], nlohmann::json::array());
  s->Send("SHIFT+F10");
  EXPECT_EQ(s->State()["breakpoints"], nlohmann::json::array({3}));
  s->Send("F6 F6 F6 F6 F6 F6 F6 F6 F6 CTRL+F9");  // IP behind the program end
  // The list is unchanged: nothing was added for the address behind the program, and the
  // breakpoint at 03h was kept.
  EXPECT_EQ(s->State()["breakpoints"], nlohmann::json::array({3}));
}

TEST(Breakpoint, ItsNoticeSpeaksBothLanguages) {
  // The address is written as two hex digits, with a leading zero where needed.
  EXPECT_EQ(BreakpointText(0x05), "Haltepunkt bei 05");
  ASSERT_TRUE(SetLanguage("en"));
  EXPECT_EQ(BreakpointText(0x1A), "Breakpoint at 1A");
}

// ---- counts and sentences in the state record ----

TEST(SessionCounts, LaufAndBefehlCountAlikeAndLadenStartsAgain) {
  nlohmann::json byLauf, byBefehl;
  {
    LoadedSession s(LoopSource);
    s->Send("F9");
    byLauf = s->State()["counts"];
    s->Send("ESC F2 F4 \"j\" \"TEST\" ENTER ESC");  // LADEN of the same program anew
    EXPECT_EQ(s->State()["counts"]["instructions"], 0);
    EXPECT_EQ(s->State()["counts"]["microSteps"], 0);
  }
  {
    LoadedSession s(LoopSource);
    std::string keys;
    // The same 22 instructions that the Lauf executes: two before the loop and five passes of
    // four.
    for (int i = 0; i < 22; ++i) keys += "F3 ";
    s->Send(keys);
    byBefehl = s->State()["counts"];
  }
  // Compares the complete records, so a count kept by only one of the two ways would fail here.
  EXPECT_EQ(byLauf, byBefehl);
  EXPECT_EQ(byLauf["instructions"], 22);
  // Four cycles each; micro steps: MOV A,05 5, MOV B,80 9, then five passes of
  // MOV [B],A 4, INC B 9, DEC A 3, JNZ taken 11 (the last one not taken: 4).
  EXPECT_EQ(byLauf["cycles"], 4 * 22);
  // The sum is 14 for the two MOVs, 80 for the loop bodies, 44 for the four jumps taken and 4 for
  // the last one: 142.
  EXPECT_EQ(byLauf["microSteps"], 5 + 9 + 5 * (4 + 9 + 3) + 4 * 11 + 4);
}

TEST(SessionSentences, TheStateRecordHoldsEachShownStepWithItsSentence) {
  LoadedSession s("MOV A,0C\n");
  // F2 shows the first micro step and the next four presses the others. The fifth press ends the
  // instruction and adds no entry.
  s->Send("F2 SPACE SPACE SPACE SPACE SPACE");
  // The sentences hold the values at the time of each step: IP is 01 when the opcode is fetched
  // and already 02 when the operand is.
  const nlohmann::json want = nlohmann::json::array({
      {{"text", "IP -> A.Bus"}, {"sentence", "IP (01) geht über den Adressbus zum Speicher."}},
      {{"text", "Speicher -> Bef.Reg."},
       {"sentence",
        "Der Speicher schickt den Opcode 43 (MOV A,c) über den Datenbus ins Befehlsregister."}},
      {{"text", "IP -> A.Bus"}, {"sentence", "IP (02) geht über den Adressbus zum Speicher."}},
      {{"text", "Speicher -> OP"},
       {"sentence", "Der Speicher schickt das Byte bei 02 (0C) über den Datenbus nach OP."}},
      {{"text", "OP -> A"}, {"sentence", "OP (0C) geht nach A."}},
  });
  EXPECT_EQ(s->State()["microSteps"], want);
}

}  // namespace
