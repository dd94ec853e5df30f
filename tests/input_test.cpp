// Keyboard input: menu keys, text lines, yes/no answers and key waits.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "help/intro.h"
#include "platform/console.h"
#include "platform/graphics.h"
#include "platform/platform_state.h"
#include "screen/graphics_setup.h"
#include "screen/windows.h"
#include "support/simulator_test.h"
#include "ui/input.h"

namespace {

using Keys = std::vector<uint8_t>;

// Feeds key bytes to the input functions and checks what they return, what they show and what they
// leave in the queue. A function or cursor key is a zero byte followed by its code, other keys are
// single bytes; small helpers join them into sequences. Many tests queue their keys beforehand;
// where the waiting itself matters, a console backend supplies them from WaitForInput.
Keys Ext(uint8_t code) { return {0x00, code}; }
Keys Text(const std::string& s) { return {s.begin(), s.end()}; }
Keys operator+(Keys a, const Keys& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}
const Keys Esc{Key::Esc}, Enter{Key::Enter}, Bksp{Key::Backspace};

struct InputTest : ::testing::Test {
  void SetUp() override {
    StartScreen();
    ClearWorkArea();
  }
  // The backends are locals of a test body, so the pointer to one must be dropped before the next
  // test runs.
  void TearDown() override { SetConsoleBackend(nullptr); }
};

TEST_F(InputTest, MenuKeyReturnsOfferedKeysAndIgnoresTheRest) {
  // With the PC's extended key codes the expected result is the code minus 0x3A: F5 is 0x3F and
  // gives 5, Up is 0x48 and gives 14. A key counts from 1 up to n, so n = 22 skips PgDn (23) and
  // takes Down (22). Code 0x3A would give 0, the result of ESC, and has to be ignored.
  struct Case {
    uint8_t n;
    Keys keys;
    uint8_t result;
    std::size_t left;  // bytes still queued afterwards
  } cases[] = {
      {5, Ext(Key::F5), 5, 0},
      {5, Ext(Key::F6) + Text("a") + Enter + Ext(Key::Up) + Ext(0x3A) + Ext(Key::F1), 1, 0},
      {5, Esc, 0, 0},
      {5, Ext(Key::F2) + Text("x"), 2, 1},
      {0, Ext(Key::F1) + Text("j") + Esc, 0, 0},
      {10, Ext(Key::F10), 10, 0},
      {4, Ext(Key::F5) + Ext(Key::F4), 4, 0},
      {23, Ext(Key::PgUp), 15, 0},
      {23, Ext(Key::PgDn), 23, 0},
      {23, Ext(Key::Up), 14, 0},
      {23, Ext(Key::Left), 17, 0},
      {22, Ext(Key::PgDn) + Ext(Key::Down), 22, 0},
      {5, Ext(Key::CtrlF1) + Ext(Key::F3), 3, 0},  // no credits installed: ignored
  };
  for (const Case& c : cases) {
    // A case may leave bytes behind, like the x after F2, which the next one would read.
    ClearKeyQueue();
    PushKeyBytes(c.keys);
    EXPECT_EQ(ReadMenuKey(c.n), c.result) << "n=" << int(c.n);
    EXPECT_EQ(QueuedKeyCount(), c.left) << "n=" << int(c.n);
  }
}

// Ctrl+F1 shows the credits; the key that closes them counts in the menu.
TEST_F(InputTest, CtrlF1ShowsCreditsAndPassesTheClosingKeyOn) {
  RegisterDrivers();
  SetCreditsHandler(ShowCredits);
  const std::vector<uint8_t> before(FramePixels(), FramePixels() + FrameWidth() * FrameHeight());
  struct Case {
    uint8_t n;
    Keys closing;
    uint8_t result;
  } cases[] = {{5, Ext(Key::F2), 2}, {5, Esc, 0}, {0, Esc, 0}};
  for (const Case& c : cases) {
    // The delay count below is expected to be 1 in each case, so no count may carry over from the
    // case before.
    PlatformRecord().console = ConsoleState{};
    PushKeyBytes(Ext(Key::CtrlF1) + c.closing);
    EXPECT_EQ(ReadMenuKey(c.n), c.result);
    EXPECT_EQ(GetDelayStats().count, 1);  // the credits showed one picture
    EXPECT_FALSE(WindowSlots()[CreditsSlot].open);
    EXPECT_EQ(std::vector<uint8_t>(FramePixels(), FramePixels() + FrameWidth() * FrameHeight()),
              before);
  }
}

// Left deletes like Backspace, and blanks are dropped. A preset longer than the limit stays whole
// but takes no more characters until it is short enough: TOOLONG with limit 5 refuses x, shrinks
// to TOOL after three Backspaces, then accepts Y. Backspace removes the two-byte Ü as one
// character.
TEST_F(InputTest, ReadLineEditsUpperCasedText) {
  struct Case {
    const char* preset;
    uint8_t maxLength;
    Keys keys;  // Enter is appended
    const char* result;
  } cases[] = {
      {"NONAME", 40, Text("x"), "NONAMEX"},
      {"NONAME", 40, Bksp + Ext(Key::Left), "NONA"},
      {"NONAME", 40, Ext(Key::Del) + Ext(Key::Right) + Ext(Key::F1), "NONAME"},
      {"", 5, Text("abcdef"), "ABCDE"},
      {"", 5, Text("abcdef") + Bksp + Text("z"), "ABCDZ"},
      {"TOOLONG", 5, {}, "TOOLONG"},
      {"TOOLONG", 5, Text("x") + Bksp + Bksp + Bksp + Text("y"), "TOOLY"},
      {"", 10, Text("mov a,b"), "MOVA,B"},
      {"", 20, Text("! {|}~\"z") + Keys{0x7F, 0xE4, 0x01, 0x1B}, "\"Z"},
      {"", 10, Bksp + Text("1"), "1"},
      {"MÜLL", 40, Bksp + Bksp + Bksp, "M"},
  };
  for (const Case& c : cases) {
    ClearKeyQueue();
    PushKeyBytes(c.keys + Enter);
    EXPECT_EQ(ReadLine(1, c.maxLength, c.preset), c.result) << c.preset;
    EXPECT_EQ(QueuedKeyCount(), 0u);
  }
}

// Each wait of ReadLine shows the text with the cursor; Enter does not redraw.
TEST_F(InputTest, ReadLineShowsTextWithCursor) {
  struct Recorder : ConsoleBackend {
    std::vector<std::string> shown;
    Keys keys = Text("x") + Bksp + Enter;
    std::size_t next = 0;
    void Present() override {}
    void WaitForInput(bool) override {
      shown.push_back(MenuLineTexts()[1]);
      // Ends a ReadLine that still waits after Enter, so that a failure cannot hang the test.
      if (next == keys.size()) throw RunAborted{};
      PushKeyByte(keys[next++]);
    }
    void Pause(int) override {}
  } recorder;
  SetConsoleBackend(&recorder);
  EXPECT_EQ(ReadLine(1, 40, "NONAME"), "NONAME");
  EXPECT_EQ(recorder.shown, (std::vector<std::string>{"NONAME_", "NONAMEX_", "NONAME_"}));
  EXPECT_EQ(MenuLineTexts()[1], "NONAME_");
  EXPECT_EQ(MenuLineTexts()[0], "");
}

TEST_F(InputTest, AskYesOnlyForLowerCaseJ) {
  struct Case {
    Keys keys;
    bool yes;
    std::size_t left;
  } cases[] = {
      // clang-format off
      {Text("j"), true, 0},        {Text("J"), false, 0},        {Text("n"), false, 0},
      {Enter, false, 0},           {Ext(Key::F1), false, 0},     {Ext(0x6A), false, 0},
      {Text("jj"), true, 1},
      // clang-format on
  };
  for (const Case& c : cases) {
    ClearKeyQueue();
    PushKeyBytes(c.keys);
    EXPECT_EQ(AskYes(), c.yes);
    EXPECT_EQ(QueuedKeyCount(), c.left);
  }
}

TEST_F(InputTest, ReadKeystrokeTakesOneWholeKey) {
  PushKeyBytes(Ext(Key::F2) + Text("a"));
  ReadKeystroke();
  EXPECT_EQ(QueuedKeyCount(), 1u);
  ReadKeystroke();
  EXPECT_EQ(QueuedKeyCount(), 0u);
}

TEST_F(InputTest, WaitForKeystrokeLeavesTheKeyQueued) {
  struct OneKey : ConsoleBackend {
    int waits = 0;
    void Present() override {}
    void WaitForInput(bool) override {
      // The first two waits end without a key, so the function has to go on waiting by itself. A
      // fourth wait would mean that it missed the key.
      if (++waits == 3) PushKeyBytes(Ext(Key::F3));
      if (waits > 3) throw RunAborted{};
    }
    void Pause(int) override {}
  } backend;
  SetConsoleBackend(&backend);
  WaitForKeystroke();
  EXPECT_EQ(backend.waits, 3);
  EXPECT_EQ(QueuedKeyCount(), 2u);
  EXPECT_EQ(ReadMenuKey(5), 3);
}

}  // namespace
