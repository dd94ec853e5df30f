// The error messages and the error window.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/console.h"
#include "platform/graphics.h"
#include "screen/graphics_setup.h"
#include "screen/windows.h"
#include "support/simulator_test.h"
#include "ui/errors.h"

namespace {

// Numbers outside 1 to 18 give three empty lines and size 7. Messages that show the argument use
// size 8, except 18, which shows it at 7; number 17 has a fixed second line and ignores the
// argument.
TEST(ErrorMessageTest, TableOfAllMessages) {
  struct Case {
    uint8_t number;
    const char* line1;
    const char* line2;  // "@" stands for the text argument
    const char* line3;
    uint8_t argumentSize;
  } cases[] = {
      {1, "Der eingegebene Pfad", "@", "ist ungültig !", 8},
      {2, "", "Beim Lesen vom Datenträger", "ist ein Fehler aufgetreten !", 7},
      {3, "Die Dateinamenserweiterung heißt", "@", "Der Fehler wird automatisch korrigiert", 8},
      {4, "", "Aktion kann nicht ausgeführt werden,", "weil keine Datei im Arbeitsspeicher ist !",
       7},
      {5, "Der Befehl", "@", "ist nicht definiert !", 8},
      {6, "", "Der Speicherplatz im Codesegment", "ist zu klein !", 7},
      {7, "", "Die gewählte Adresse liegt", "nicht im Datensegment (80h...FFh) !", 7},
      {8, "Die Eingabe", "@", "ist ungültig !", 8},
      {9, "Die Datei", "@", "hat nicht das erforderliche Format !", 8},
      {10, "Die Datei", "@", "wurde nicht gefunden !", 8},
      {11, "Es ist der DOS-Fehler Nummer", "@", "aufgetreten ! (Im DOS Handbuch erklärt)", 8},
      {12, "Der Instructionpointer ist am", "Programmende. Versetzen Sie ihn",
       "oder geben Sie einen Einzelbefehl ein !", 7},
      {13, "Die Zieladresse des Sprungbefehls liegt", "außerhalb des Programms !",
       "Der Befehl wird deshalb nicht ausgeführt.", 7},
      {14, "Die Zieladresse des Sprungbefehls liegt", "nicht auf der Startadresse eines Befehls !",
       "Der Befehl wird deshalb nicht ausgeführt.", 7},
      {15, "Die Adresse, deren Inhalt sich ändern soll,",
       "liegt nicht im Datensegment (80h...FFh) !", "Der Befehl wird deshalb nicht ausgeführt.", 7},
      {16, "", "Das angeforderte Fenster kann bei dieser",
       "Grafikauflösung nicht geöffnet werden !", 7},
      {17, "Hier können Sie nur die Register", "A,B,C,D und F", "verändern !", 7},
      {18, "Der eingegebene Hexadezimalwert", "@", "ist nicht gültig !", 7},
      {0, "", "", "", 7},
      {19, "", "", "", 7},
      {255, "", "", "", 7},
  };
  const std::string argument = "TEST.CPU";
  for (const Case& c : cases) {
    const ErrorMessage m = ErrorMessageFor(c.number, argument);
    EXPECT_EQ(m.lines[0], c.line1) << int(c.number);
    // The conversion to std::string makes this a comparison of characters; two char pointers would
    // be compared by address.
    EXPECT_EQ(m.lines[1], std::string(c.line2) == "@" ? argument : c.line2) << int(c.number);
    EXPECT_EQ(m.lines[2], c.line3) << int(c.number);
    EXPECT_EQ(m.argumentSize, c.argumentSize) << int(c.number);
  }
}

// Hands the error window one key per wait and notes what the window showed.
struct KeyFeeder : ConsoleBackend {
  // Each inner vector is one key as its bytes; an extended key such as F1 takes two, led by 00h.
  std::vector<std::vector<uint8_t>> keys;
  std::size_t next = 0;
  std::vector<bool> openAtWait;
  // Indexed by window line first and by wait second: linesAtWait[2][4] is the third line during
  // the fifth wait.
  std::vector<std::string> linesAtWait[5];
  void Present() override {}
  // Records the window before handing over the key, so entry n shows the state that key n is about
  // to act on. Missing lines are stored as empty strings to keep the indexes of all five lists
  // aligned.
  void WaitForInput(bool) override {
    const WindowSlot& w = WindowSlots()[ErrorSlot];
    openAtWait.push_back(w.open);
    for (int i = 0; i < 5; ++i)
      linesAtWait[i].push_back(i < static_cast<int>(w.lines.size()) ? w.lines[i] : "");
    // Once the keys have run out, a window still waiting would never return; the exception ends
    // the run instead.
    if (next == keys.size()) throw RunAborted{};
    PushKeyBytes(keys[next++]);
  }
  void Pause(int) override {}
};

// Puts a frame and two menu lines on the screen first, so that there is real content for the error
// window to cover and restore.
struct ShowErrorTest : ::testing::Test {
  void SetUp() override {
    StartScreen();
    ClearWorkArea();
    DrawScreenFrame();
    WriteMenuLine(0, 8, "LADEN:  Geben Sie den Dateinamen ein!");
    WriteMenuLine(1, 8, "TEST.CPU_");
    SetConsoleBackend(&feeder);
  }
  // The feeder dies with the fixture, so the console must not go on pointing to it.
  void TearDown() override { SetConsoleBackend(nullptr); }
  std::vector<uint8_t> Frame() const {
    // The two pointers select the range constructor of the vector, which copies the frame; later
    // drawing does not change the result.
    return {FramePixels(), FramePixels() + FrameWidth() * FrameHeight()};
  }
  KeyFeeder feeder;
};

const std::string escLine = std::string(38, ' ') + "<ESC>";

TEST_F(ShowErrorTest, OnlyEscClosesTheWindowAndTheScreenComesBack) {
  const std::vector<uint8_t> before = Frame();
  // Enter, F1 and two letters must leave the window open, and only the fifth key closes it. That
  // makes five waits, and index 4 below is the last of them.
  feeder.keys = {{Key::Enter}, {0x00, Key::F1}, {'a'}, {'j'}, {Key::Esc}};
  ShowError(ErrorFileNotFound, "TEST.CPU");
  // Has to be an ASSERT, since the checks below read index 4.
  ASSERT_EQ(feeder.openAtWait.size(), 5u);
  for (bool open : feeder.openAtWait) EXPECT_TRUE(open);
  EXPECT_EQ(feeder.linesAtWait[0][4], "Fehler");
  EXPECT_EQ(feeder.linesAtWait[1][4], "Die Datei");
  EXPECT_EQ(feeder.linesAtWait[2][4], "TEST.CPU");
  EXPECT_EQ(feeder.linesAtWait[3][4], "wurde nicht gefunden !");
  EXPECT_EQ(feeder.linesAtWait[4][4], escLine);
  EXPECT_EQ(escLine.size(), 43u);
  EXPECT_FALSE(WindowSlots()[ErrorSlot].open);
  EXPECT_EQ(QueuedKeyCount(), 0u);
  // Compares every pixel, so anything the window leaves behind would show.
  EXPECT_EQ(Frame(), before);
}

TEST_F(ShowErrorTest, LinesWrittenPerNumber) {
  struct Case {
    uint8_t number;
    const char* line1;
    const char* line2;
    const char* line3;
  } cases[] = {
      {4, "", "Aktion kann nicht ausgeführt werden,", "weil keine Datei im Arbeitsspeicher ist !"},
      {6, "", "Der Speicherplatz im Codesegment", "ist zu klein !"},
      {18, "Der eingegebene Hexadezimalwert", "80:G1", "ist nicht gültig !"},
      {0, "", "", ""},
      {19, "", "", ""},
  };
  for (const Case& c : cases) {
    // A fresh feeder resets both the key position and the recorded lists, which would otherwise
    // grow from row to row. It is assigned in place, so the address given to the console stays
    // valid.
    feeder = KeyFeeder{};
    feeder.keys = {{Key::Esc}};
    // The cast lets 0 and 19, which have no message, reach the window. All rows pass the same
    // text, but only number 18 displays it.
    ShowError(static_cast<ErrorNumber>(c.number), "80:G1");
    ASSERT_EQ(feeder.openAtWait.size(), 1u);
    EXPECT_EQ(feeder.linesAtWait[0][0], "Fehler") << int(c.number);
    EXPECT_EQ(feeder.linesAtWait[1][0], c.line1) << int(c.number);
    EXPECT_EQ(feeder.linesAtWait[2][0], c.line2) << int(c.number);
    EXPECT_EQ(feeder.linesAtWait[3][0], c.line3) << int(c.number);
    EXPECT_EQ(feeder.linesAtWait[4][0], escLine) << int(c.number);
  }
}

// Height of the ink in window line 2 of the error window while it waits.
struct InkProbe : KeyFeeder {
  int top = -1, bottom = -1;
  void WaitForInput(bool blocking) override {
    // Covers rows 84 to 100. The first row with ink in colour 5 sets top, and each later one moves
    // bottom down, so their difference is the height of the letters.
    for (int y = 45 + 3 + 36; y <= 45 + 19 + 36; ++y)
      for (int x = 52; x <= 398; ++x)
        if (GetPixel(x, y) == 5) {
          if (top < 0) top = y;
          bottom = y;
        }
    // The base call comes last because it queues the Esc that closes the window; the pixels must
    // be measured before that.
    KeyFeeder::WaitForInput(blocking);
  }
};

// Both windows show the same word, so a difference in ink height can only come from the text size.
TEST_F(ShowErrorTest, TextArgumentOfNumber18IsNotEnlarged) {
  InkProbe large, normal;
  large.keys = normal.keys = {{Key::Esc}};
  SetConsoleBackend(&large);
  ShowError(ErrorFileNotFound, "TEST");
  SetConsoleBackend(&normal);
  ShowError(ErrorInvalidHexValue, "TEST");
  // Both probes must have found ink: one that found none would have a height of 0 and could make
  // the comparison pass by itself.
  ASSERT_GE(large.top, 0);
  ASSERT_GE(normal.top, 0);
  EXPECT_GT(large.bottom - large.top, normal.bottom - normal.top);
  // The probes are local to this test, so the console goes back to the fixture's feeder before
  // they are destroyed.
  SetConsoleBackend(&feeder);
}

}  // namespace
