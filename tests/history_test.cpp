// The history of machine states: F10 back, Shift+F10 forward, beside zurück.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/batch.h"
#include "app/session.h"
#include "control/history.h"
#include "core/listing.h"
#include "core/machine.h"
#include "support/program_files.h"
#include "support/simulator_test.h"

namespace {

// The parts of the state record that the history keeps.
nlohmann::json MachineOf(const HeadlessSession& s) {
  const nlohmann::json state = s.State();
  return {{"memory", state["memory"]},
          {"current", state["current"]},
          {"previous", state["previous"]},
          {"singleCommand", state["singleCommand"]},
          {"listing", state["listing"]}};
}

// A session with `source` loaded as TEST.CPU, in the command menu.
std::unique_ptr<HeadlessSession> LoadedSession(const std::string& source) {
  std::vector<uint8_t> image;
  std::string error;
  EXPECT_TRUE(AssembleSource("test", source, image, error)) << error;
  RunOptions options;
  options.program = WriteBytesFile(MakeTempDir(), "TEST.CPU", image);
  auto s = std::make_unique<HeadlessSession>(options);
  s->Send("ENTER ESC F3");
  return s;
}

TEST(History, BackAndForwardGiveTheStateAfterEachAction) {
  // Jumps to check the correction: 01 JMP 05, 03 INC A, 04 INC B, 05 JNZ 01.
  auto s = LoadedSession("JMP 05\nINC A\nINC B\nJNZ 01\n90: 33\n");
  struct Action {
    const char* keys;  // what the user types
    const char* what;
  };
  const Action actions[] = {
      {"F3", "execution JMP 05"},
      {"F4 \"add a,01\" ENTER", "Einzelbefehl entry"},
      {"F7 \"b:9f\" ENTER", "register change"},
      {"F5", "IP move"},
      {"F3", "the Einzelbefehl executed"},
      {"F3", "INC B executed"},
      {"ESC F2 F3 F5", "IP move in the editor"},
      {"F2 \"dec c\" ENTER", "insertion before INC B: JMP 05 becomes JMP 06"},
      {"F3", "deletion of INC B: JMP 06 becomes JMP 05"},
      {"F4 BKSP BKSP BKSP \"90:12\" ENTER", "DATEN ÄNDERN"},
      {"ESC ESC F3 F7 \"c:07\" ENTER", "register change in the command menu"},
  };
  std::vector<nlohmann::json> after{MachineOf(*s)};
  for (const Action& a : actions) {
    s->Send(a.keys);
    after.push_back(MachineOf(*s));
    EXPECT_NE(after.back(), after[after.size() - 2]) << a.what << " changed the machine";
  }
  ASSERT_EQ(after[9]["listing"][1], "JMP 05");
  ASSERT_EQ(after[8]["listing"][1], "JMP 06");

  const int n = static_cast<int>(std::size(actions));
  for (int k = n - 1; k >= 0; --k) {
    s->Send("F10");
    EXPECT_EQ(MachineOf(*s), after[k])
        << "back to the state after: " << (k > 0 ? actions[k - 1].what : "LADEN");
  }
  s->Send("F10");
  EXPECT_EQ(MachineOf(*s), after[0]) << "nothing before LADEN";
  EXPECT_EQ(s->State()["menuLines"][1],
            "*** Befehlsbearbeitung ***    <F8>zurück  <ESC> Hauptmenue");
  for (int k = 1; k <= n; ++k) {
    s->Send("SHIFT+F10");
    EXPECT_EQ(MachineOf(*s), after[k]) << "forward to the state after: " << actions[k - 1].what;
  }
  s->Send("SHIFT+F10");
  EXPECT_EQ(MachineOf(*s), after[n]) << "nothing after the last action";
}

TEST(History, TheScreenShowsTheStateAfterAMove) {
  // Registers, Codesegment and Datensegment as they were after the first MOV [B],A.
  auto s = LoadedSession("MOV B,80\nMOV A,0C\nMOV [B],A\nINC B\nMOV [B],A\n");
  s->Send("F3 F3 F3 F7 \"d:44\" ENTER ESC F3");
  const std::vector<uint8_t> before = s->Frame();
  s->Send("F3 F3 F10 F10");
  EXPECT_EQ(s->State()["current"][SlotIP], 6);
  EXPECT_TRUE(s->Frame() == before);
  s->Send("SHIFT+F10 SHIFT+F10");
  EXPECT_EQ(s->State()["memory"][0x81], 0x0C);
  EXPECT_FALSE(s->Frame() == before);
}

// Keys enough for every micro step of one Schritt; the menu ignores the rest.
std::string Schritt() {
  std::string keys = "F2";
  for (int i = 0; i < 16; ++i) keys += " SPACE";
  return keys;
}

// The picture with the two places blanked where the Steuerbus arrows to the ALU
// and the registers cross the Adressbus: after a Schritt the arrows lie over the
// bus, after the diagram is drawn anew under it. That is the diagram's look, no
// display of a state.
std::vector<uint8_t> Displays(const HeadlessSession& s) {
  std::vector<uint8_t> frame = s.Frame();
  const int width = s.Width();
  for (int y = 333; y <= 366; ++y)
    for (int x0 : {45 + 76, 235 + 58})
      for (int x = x0 - 1; x <= x0 + 15; ++x) frame[static_cast<std::size_t>(y * width + x)] = 0xFF;
  return frame;
}

struct DisplaysCase {
  const char* name;
  const char* source;
  std::vector<std::string> actions;  // the first makes the diagram look as after a Schritt
};
void PrintTo(const DisplaysCase& c, std::ostream* os) { *os << c.name; }

class HistoryDisplays : public ::testing::TestWithParam<DisplaysCase> {};

// Every state put back shows the picture it showed when it was made: the A2
// row empty or filled as then, and the Datensegment byte marked as then.
TEST_P(HistoryDisplays, ARestoredStateLooksAsItDid) {
  const DisplaysCase& c = GetParam();
  auto s = LoadedSession(c.source);
  // The picture of each entry as last seen, and the action that left it.
  std::map<std::size_t, std::pair<std::vector<uint8_t>, std::string>> seen;
  for (const std::string& keys : c.actions) {
    s->Send(keys);
    seen[HistoryPosition()] = {Displays(*s), keys};
  }
  const std::size_t first = seen.begin()->first, last = HistoryPosition();
  ASSERT_GE(last, first + 2);
  for (std::size_t k = last - 1; k >= first; --k) {
    s->Send("F10");
    ASSERT_EQ(HistoryPosition(), k);
    EXPECT_TRUE(Displays(*s) == seen[k].first) << "back to the state after: " << seen[k].second;
  }
  for (std::size_t k = first + 1; k <= last; ++k) {
    s->Send("SHIFT+F10");
    EXPECT_TRUE(Displays(*s) == seen[k].first) << "forward to the state after: " << seen[k].second;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Paths, HistoryDisplays,
    ::testing::Values(
        // clang-format off
        DisplaysCase{"Schritt", "INC A\nINC B\nINC B\nINC B\nJMP 01\n",
                     {Schritt(), Schritt(), "F3", Schritt(), "F7 \"c:05\" ENTER", "F3"}},
        DisplaysCase{"Einzelbefehl", "INC A\nINC B\nINC B\nJMP 01\n",
                     {Schritt(), "F4 \"inc b\" ENTER", Schritt(), "F4 \"inc c\" ENTER", "F3"}},
        DisplaysCase{"LaufStoppedByAKey", "INC A\nINC B\nINC B\nINC B\nJMP 01\n",
                     {Schritt(), "F9 SPACE", "F9 SPACE", "F3"}},
        DisplaysCase{"WrittenByte", "MOV B,80\nMOV [B],A\nINC A\nMOV [B],A\nINC B\nJMP 01\n",
                     {Schritt(), "F3", "F3", "F3", Schritt(), "F8", "F3"}},
        DisplaysCase{"ReenteredMenu", "MOV B,7E\nINC B\nINC B\nMOV [B],A\nJMP 01\n",
                     // clang-format on
                     {Schritt(), Schritt(), "ESC F3 F1 ESC", "F3", "F3", "ESC F3", "F3"}}),
    [](const ::testing::TestParamInfo<DisplaysCase>& info) {
      return std::string(info.param.name);
    });

TEST(History, ANewActionDropsTheEntriesAhead) {
  auto s = LoadedSession("INC A\nINC A\nINC A\nINC A\n");
  const nlohmann::json loaded = MachineOf(*s);
  s->Send("F3");
  const nlohmann::json first = MachineOf(*s);
  s->Send("F3 F3 F10 F10");
  ASSERT_EQ(MachineOf(*s), first);
  s->Send("F7 \"a:12\" ENTER");
  const nlohmann::json changed = MachineOf(*s);
  EXPECT_EQ(changed["current"][SlotA], 0x12);
  s->Send("SHIFT+F10");
  EXPECT_EQ(MachineOf(*s), changed) << "the later executions are gone";
  s->Send("F10");
  EXPECT_EQ(MachineOf(*s), first);
  s->Send("F10");
  EXPECT_EQ(MachineOf(*s), loaded);
  s->Send("SHIFT+F10 SHIFT+F10");
  EXPECT_EQ(MachineOf(*s), changed);
}

TEST(History, ZurueckStaysOneLevelAndIsAnActionOfItsOwn) {
  // With INC A three times, A = 00h: F3, -IP->, zurück gives A = 00h and IP 02h.
  auto s = LoadedSession("INC A\nINC A\nINC A\n");
  s->Send("F3 F6");
  const nlohmann::json moved = MachineOf(*s);
  s->Send("F8");
  EXPECT_EQ(s->State()["current"][SlotA], 0);
  EXPECT_EQ(s->State()["current"][SlotIP], 2);
  const nlohmann::json undone = MachineOf(*s);
  s->Send("F8");
  EXPECT_EQ(s->State()["current"][SlotA], 1) << "a second zurück cancels the first";
  EXPECT_EQ(s->State()["current"][SlotIP], 3);
  s->Send("F10");
  EXPECT_EQ(MachineOf(*s), undone);
  s->Send("F10");
  EXPECT_EQ(MachineOf(*s), moved);
}

TEST(History, ALaufKeepsEveryInstruction) {
  auto s = LoadedSession("INC A\nINC A\nINC A\n");
  s->Send("F9");
  ASSERT_EQ(s->State()["current"][SlotA], 3);
  for (int a = 2; a >= 0; --a) {
    s->Send("F10");
    EXPECT_EQ(s->State()["current"][SlotA], a);
    EXPECT_EQ(s->State()["current"][SlotIP], a + 1);
  }
}

TEST(History, LadenAndErstellenStartANewHistory) {
  for (const char* fileAction : {"F4 \"j\" \"test\" ENTER ESC", "F2 \"j\" ENTER"}) {
    auto s = LoadedSession("INC A\nINC A\n");
    s->Send("F3 F3");
    s->Send(std::string("ESC F2 ") + fileAction + " ESC F3");
    const nlohmann::json fresh = MachineOf(*s);
    EXPECT_EQ(fresh["current"][SlotIP], 1) << fileAction;
    s->Send("F10");
    EXPECT_EQ(MachineOf(*s), fresh) << fileAction << ": nothing before it";
  }
}

class HistoryCapacityTest : public SimulatorTest {};

TEST_F(HistoryCapacityTest, KeepsTheNewestThousandEntries) {
  StartHistory();
  const int actions = static_cast<int>(HistoryCapacity) + 5;
  for (int i = 1; i <= actions; ++i) {
    Machine().current[SlotA] = static_cast<uint8_t>(i);
    Machine().current[SlotB] = static_cast<uint8_t>(i >> 8);
    RecordAction();
  }
  while (HistoryBack()) {
  }
  // The start and the first five actions made room for the newest.
  EXPECT_EQ(Machine().current[SlotA] | Machine().current[SlotB] << 8, 6);
  EXPECT_EQ(HistoryPosition(), 1u);
  while (HistoryForward()) {
  }
  EXPECT_EQ(Machine().current[SlotA] | Machine().current[SlotB] << 8, actions);
}

TEST_F(HistoryCapacityTest, AnActionThatChangesNothingIsNoEntry) {
  LoadCode({0x43, 0x0C});
  StartHistory();
  RecordAction();
  Machine().instructionRegister = {0x43, 0x0C};  // loaded before each key, not kept
  RecordAction();
  EXPECT_FALSE(HistoryBack());
  Machine().current[SlotC] = 7;
  RecordAction();
  EXPECT_TRUE(HistoryBack());
  EXPECT_EQ(Machine().current[SlotC], 0);
}

}  // namespace
