// The help menus and their help tables.
#include <gtest/gtest.h>

#include "help/help.h"
#include "help/intro.h"
#include "support/key_steps.h"

namespace {

// One scripted Esc press, shared by the tests that drive the help functions directly. Session
// tests name their keys in text instead.
const std::vector<uint8_t> esc = Byte(Key::Esc);

// Counts characters in UTF-8 text by skipping continuation bytes, those of the form 10xxxxxx.
// "für" holds four bytes but counts as three, since the second byte of ü is left out. The tables
// hold umlauts, so size() would overstate their line lengths.
std::size_t CharCount(const std::string& text) {
  std::size_t n = 0;
  for (unsigned char c : text) n += (c & 0xC0) != 0x80;
  return n;
}

// Copies the whole frame at one byte per pixel. The copy matters: later drawing changes the live
// pixels, and a snapshot has to stay as it was to be compared.
std::vector<uint8_t> Frame() {
  return std::vector<uint8_t>(FramePixels(), FramePixels() + FrameWidth() * FrameHeight());
}

class HelpTest : public ::testing::Test {
 protected:
  // The snapshot comes last, after all drawing, so that it holds exactly what a help function
  // finds on entry. Anything drawn after it would make the restore checks fail.
  void SetUp() override {
    StartScreenWithCredits();
    // Something under the windows to restore: the main screen's frame and text.
    ClearWorkArea();
    DrawScreenFrame();
    WriteMenuLine(0, 7, "<F1> Hilfe   <F2> Datei   <F3> Bearbeiten   <F4> Erläuterung");
    before = Frame();
  }
  // Frame as it stood before help opened; tests compare it with Frame() once the help function has
  // returned.
  std::vector<uint8_t> before;
};

// Whether a window line shows whole in a topic window: it may lose its padding
// blanks and be narrowed by a twentieth at most, but never loses a character.
bool ShowsWhole(const HelpTopic& topic, const TextLine& line) {
  // Room for text inside the window: a topic 300 pixels wide leaves 296.
  const int width = topic.x2 - topic.x1 - 4;
  const CharSize size = TextSizeFor(line.size);
  // TextWidth takes only the text, so the character size for this line has to be set before
  // anything is measured. The size stays set after the function returns.
  SetUserCharSize(size.multX, size.divX, size.multY, size.divY);
  // Trimming works on a copy, so the help table keeps its padding.
  std::string text = line.text;
  while (!text.empty() && text.back() == ' ' && TextWidth(text) > width) text.pop_back();
  // Integer form of "at most 5 percent too wide". With 296 pixels of room the limit is 6216 / 20,
  // so a text of 310 pixels passes and one of 311 fails.
  return TextWidth(text) * 20 <= width * 21;
}

// Checks the tables without opening a menu. The screen is still started first, because ShowsWhole
// measures text.
TEST(HelpTables, KeyCountsTopicsAndWindowSizes) {
  StartScreenWithCredits();
  struct Case {
    HelpMenu menu;
    const char* title;
    // Counts F1 as well, which has no topic of its own; hence a table holds keys - 1 topics, three
    // for the main menu's four keys.
    int keys;
    // Differs from keys only for the command menu, where F9 and F10 have topics but the key line
    // stops at F8.
    int listedKeys;  // the last key the key line names
  } cases[] = {{HelpMenu::Main, "               HILFE   Hauptmenue", 4, 4},
               {HelpMenu::File, "               HILFE   Dateiverwaltung", 5, 5},
               {HelpMenu::Command, "               HILFE   Befehlsbearbeitung", 10, 8},
               {HelpMenu::Editor, "               HILFE   Editor", 6, 6}};
  for (const Case& c : cases) {
    const HelpTable& table = HelpTableFor(c.menu);
    EXPECT_STREQ(table.title, c.title);
    EXPECT_EQ(table.keyCount, c.keys);
    EXPECT_EQ(std::string(table.keyLine),
              "               <F2> ... <F" + std::to_string(c.listedKeys) + ">");
    ASSERT_EQ(table.topics.size(), std::size_t(c.keys - 1)) << c.title;
    for (const HelpTopic& topic : table.topics) {
      // rfind with start position 0 can match only at the beginning, so this is a prefix test.
      const bool ipTopic = std::string(topic.title).rfind("IP ", 0) == 0;
      EXPECT_EQ(topic.x2 - topic.x1, 300) << topic.title;
      EXPECT_EQ(topic.y1, 60) << topic.title;
      // Height follows from the line count, title not included: 18 pixels a line plus 25. Seven
      // lines give 60 + 126 + 25 = 211; the four-line IP topics get 3 more, 60 + 72 + 25 + 3 =
      // 160. Adding a line to a topic therefore also means moving its y2.
      EXPECT_EQ(topic.y2, topic.y1 + 18 * topic.lines.size() + 25 + (ipTopic ? 3 : 0))
          << topic.title;
      // Prose lines are 42 characters; the last line ends with <Taste>.
      for (const TextLine& line : topic.lines) {
        // Size 6 is prose, padded to full length; a line of any other size must be size 8 and may
        // have any length that fits.
        if (line.size == 6)
          EXPECT_EQ(CharCount(line.text), 42u) << topic.title << ": " << line.text;
        else
          EXPECT_EQ(line.size, 8) << line.text;
        EXPECT_TRUE(ShowsWhole(topic, line)) << topic.title << ": " << line.text;
      }
      // Works on bytes, which is fine here because the seven characters of <Taste> are ASCII, even
      // if umlauts come before them.
      std::string last = topic.lines.back().text;
      EXPECT_EQ(last.substr(last.size() - 7), "<Taste>") << topic.title;
    }
  }
}

// The help menu windows: line 0 and the key line of each menu.
const struct ReferenceHelpMenu {
  // Blank-separated key names, sent before F1. Empty means help is opened straight from the main
  // menu.
  const char* menuKeys;  // from the main menu to the menu whose help opens
  const char* line0;
  const char* line2;
} referenceHelpMenus[] = {
    {"", "               HILFE   Hauptmenue", "               <F2> ... <F4>"},
    {"F2", "               HILFE   Dateiverwaltung", "               <F2> ... <F5>"},
    {"F3", "               HILFE   Befehlsbearbeitung", "               <F2> ... <F8>"},
    {"F2 F2 ENTER F3", "               HILFE   Editor", "               <F2> ... <F6>"},
};

// Each topic window: its rectangle, its title and the lines given word for word.
struct ReferenceTopic {
  const char* menuKeys;
  // Key pressed inside the help menu to open this topic.
  const char* key;
  int x1, y1, x2, y2;
  const char* title;
  std::vector<std::pair<std::size_t, std::string>> lines;
};
// 35 blanks and the 7 characters of <Taste> make a full 42-character line. It has to be defined
// above referenceTopics, which copies it during initialization.
const std::string taste = std::string(35, ' ') + "<Taste>";
const std::vector<ReferenceTopic> referenceTopics = {
    // clang-format off
    {"", "F2", 130, 60, 430, 211, "Datei",
     {{1, "Dateiverwaltung:                          "}, {7, taste}}},
    {"", "F3", 230, 60, 530, 229, "Bearbeiten",
     {{1, "Befehlsbearbeitung:                       "}, {8, taste}}},
    {"", "F4", 330, 60, 630, 283, "Erläuterung",
     {{1, "Das Erläuterungsprogramm:                 "},
      {8, "Durch Drücken von <F1> ist es möglich, das"},
      {9, "Erläuterungsprogramm von jedem HILFE-MENUE"},
      {10, "aus zu starten !                          "},
      {11, taste}}},
    {"F2", "F2", 130, 60, 430, 301, "Erstellen",
     {{1, "Erstellen einer neuen Datei:              "}, {12, taste}}},
    {"F2", "F3", 220, 60, 520, 229, "Editor",
     {{1, "Der Editor:                               "}, {8, taste}}},
    {"F2", "F4", 310, 60, 610, 319, "Laden",
     {{1, "Laden von Dateien:                        "},
      {5, "grammen (XXX.CPU) suchen, indem man zB    "},
      {6, "C:\\ARBEITSV\\*.CPU"},
      {7, "eingibt. Läßt man den Dateinamen weg, zB. "},
      {8, "C:\\ARBEITSV\\     "},
      {9, "so wird der Ladevorgang abgebrochen.      "},
      {12, "C:\\ARBEITSV\\PROG.CPU"},
      {13, taste}}},
    {"F2", "F5", 330, 60, 630, 229, "Speichern",
     {{1, "Speichern von Dateien:                    "}, {8, taste}}},
    {"F3", "F2", 110, 60, 410, 319, "Schritt",
     {{1, "Schrittweises Durchführen:                "}, {13, taste}}},
    {"F3", "F3", 190, 60, 490, 283, "Befehl",
     {{1, "Befehlsdurchführung:                      "}, {11, taste}}},
    {"F3", "F4", 280, 60, 580, 337, "Einzelbefehl",
     {{1, "Einzebefehlseingabe:                      "},
      {14, "als Fenster angezeigt.             <Taste>"}}},
    {"F3", "F5", 330, 60, 630, 160, "IP zurücksetzen",
     {{1, "Instructionpointer um einen Befehl zurück-"},
      {2, "setzen. Ermöglicht das Scrollen Ihres Pro-"},
      {3, "grammes im Codesegmentfenster.            "},
      {4, taste}}},
    {"F3", "F6", 330, 60, 630, 160, "IP vorsetzen",
     {{1, "Instructionpointer um einen Befehl vor-   "},
      {2, "setzen. Ermöglicht das Scrollen Ihres Pro-"},
      {3, "gramms im Codesegmentfenster.             "},
      {4, taste}}},
    {"F3", "F7", 330, 60, 630, 229, "Register",
     {{1, "Registerinhalte ändern:                   "},
      {6, "Eingabeform:      REGISTER:INHALT         "},
      {7, "Der Inhalt ist zweistellig und hexadezimal"},
      {8, "einzugeben !                       <Taste>"}}},
    {"F3", "F8", 290, 60, 590, 319, "zurück",
     {{1, "Macht die letze Aktion rückgängig.        "}, {13, taste}}},
    {"F2 F2 ENTER F3", "F2", 130, 60, 430, 319, "Befehl",
     {{1, "Makrobefehl einfügen:                     "}, {13, taste}}},
    {"F2 F2 ENTER F3", "F3", 210, 60, 510, 265, "Löschen",
     {{1, "Makrobefehl löschen:                      "}, {10, taste}}},
    {"F2 F2 ENTER F3", "F4", 290, 60, 590, 301, "Daten",
     {{1, "Daten im Datensegment ändern:             "},
      {5, "Adresse:Neuer Inhalt"},
      {6, "Bitte Adresse und Inhalt immer zweistellig"},
      {7, "und hexadezimal angeben. (zB 80:04)       "},
      {12, taste}}},
    {"F2 F2 ENTER F3", "F5", 330, 60, 630, 160, "IP zurücksetzen",
     {{1, "Instructionpointer um einen Befehl zurück-"},
      {2, "setzen. Ermöglicht das Scrollen Ihres Pro-"},
      {3, "grammes im Codesegmentfenster.            "},
      {4, taste}}},
    {"F2 F2 ENTER F3", "F6", 330, 60, 630, 160, "IP vorsetzen",
     {{1, "Instructionpointer um einen Befehl vor-   "},
      {2, "setzen. Ermöglicht das Scrollen Ihres Pro-"},
      {3, "gramms im Codesegmentfenster.             "},
      {4, taste}}},
    // clang-format on
};

// The state record of a session that opened a menu's help and then pressed `keys` in it.
nlohmann::json StateInHelp(const std::string& menuKeys, const std::string& keys) {
  // A new session for each call, so no window or menu state carries over from one case to the
  // next.
  HeadlessSession s;
  // Either part may be empty, which leaves only an extra blank in the key text. With empty keys
  // the session stops at the open help menu.
  s.Send(menuKeys + " F1 " + keys);
  return s.State();
}

TEST(HelpText, HelpMenusShowTheReferenceLines) {
  for (const ReferenceHelpMenu& m : referenceHelpMenus) {
    SCOPED_TRACE(m.line0);
    const nlohmann::json state = StateInHelp(m.menuKeys, "");
    const nlohmann::json& window = state["windows"][HelpMenuSlot];
    ASSERT_TRUE(window["open"].get<bool>());
    // Only the title and the key line vary between menus; the other three lines are fixed.
    // Comparing whole vectors also catches a missing or additional line.
    const std::vector<std::string> want = {
        m.line0, "               Welcher Punkt soll erklärt werden ?", m.line2,
        "               <F1> startet Erläuterungsprogramm", "               <ESC> beendet Hilfe"};
    EXPECT_EQ(window["lines"].get<std::vector<std::string>>(), want);
  }
}

TEST(HelpText, TopicsShowTheReferenceLines) {
  for (const ReferenceTopic& t : referenceTopics) {
    SCOPED_TRACE(std::string(t.menuKeys) + " F1 " + t.key + ": " + t.title);
    const nlohmann::json state = StateInHelp(t.menuKeys, t.key);
    const nlohmann::json& window = state["windows"][HelpTopicSlot];
    ASSERT_TRUE(window["open"].get<bool>());
    EXPECT_EQ(window["x1"], t.x1);
    EXPECT_EQ(window["y1"], t.y1);
    EXPECT_EQ(window["x2"], t.x2);
    EXPECT_EQ(window["y2"], t.y2);
    const std::vector<std::string> lines = window["lines"].get<std::vector<std::string>>();
    ASSERT_EQ(lines.size(), t.lines.back().first + 1) << "the last given line ends the window";
    EXPECT_EQ(lines[0], t.title);
    for (const auto& [line, text] : t.lines) EXPECT_EQ(lines[line], text) << "line " << line;
  }
}

// What the screen shows, not what the tables hold: both menus' IP topics, window and lines.
TEST(HelpText, BothIpTopicsAreTheSameInCommandAndEditorHelp) {
  for (const char* key : {"F5", "F6"}) {
    SCOPED_TRACE(key);
    // Held by value: StateInHelp returns a temporary, and a reference into it would dangle after
    // this statement.
    const nlohmann::json command = StateInHelp("F3", key)["windows"][HelpTopicSlot];
    const nlohmann::json editor = StateInHelp("F2 F2 ENTER F3", key)["windows"][HelpTopicSlot];
    ASSERT_TRUE(command["open"].get<bool>());
    // Without this, two windows that both lost their text would compare equal and pass.
    ASSERT_FALSE(command["lines"].empty());
    EXPECT_EQ(editor, command);
  }
}

TEST_F(HelpTest, EscapeInATopicClosesTopicAndHelpAndRestoresTheScreen) {
  // The script must exist before the help function runs, as that call reads its keys and returns
  // only when help ends. A single Esc is given on purpose: it has to close the topic and the help
  // menu behind it.
  KeySteps keys({Ext(Key::F2), esc});
  MainMenuHelp();
  ASSERT_TRUE(keys.Finished());
  // waits[i] is the screen as it stood when key i was awaited, before that key took effect. So
  // waits[0] shows the bare menu and waits[1] the topic that F2 opened.
  const ScreenAtWait &menu = keys.waits[0], &topic = keys.waits[1];
  EXPECT_TRUE(menu.open[HelpMenuSlot]);
  EXPECT_FALSE(menu.open[HelpTopicSlot]);
  EXPECT_TRUE(topic.open[HelpTopicSlot]);
  ASSERT_EQ(topic.lines[HelpTopicSlot].size(), 8u);
  EXPECT_EQ(topic.lines[HelpTopicSlot][0], "Datei");
  EXPECT_EQ(topic.lines[HelpTopicSlot][1], "Dateiverwaltung:                          ");
  EXPECT_EQ(topic.lines[HelpTopicSlot][7], std::string(35, ' ') + "<Taste>");
  ASSERT_EQ(menu.lines[HelpMenuSlot].size(), 5u);
  EXPECT_EQ(menu.lines[HelpMenuSlot][0], "               HILFE   Hauptmenue");
  EXPECT_EQ(menu.lines[HelpMenuSlot][1], "               Welcher Punkt soll erklärt werden ?");
  EXPECT_EQ(menu.lines[HelpMenuSlot][3], "               <F1> startet Erläuterungsprogramm");
  EXPECT_EQ(menu.lines[HelpMenuSlot][4], "               <ESC> beendet Hilfe");
  EXPECT_FALSE(WindowSlots()[HelpMenuSlot].open);
  EXPECT_TRUE(Frame() == before);
}

TEST_F(HelpTest, AFunctionKeyInATopicGoesStraightToThatChoice) {
  // F3 replaces the open topic without a stop at the menu, 'x' merely closes the topic, and Esc
  // then leaves help. A stop in between would add a fifth wait.
  KeySteps keys({Ext(Key::F2), Ext(Key::F3), Byte('x'), esc});
  MainMenuHelp();
  ASSERT_EQ(keys.waits.size(), 4u);
  // Waits: help menu, topic F2, topic F3 (opened at once), help menu after 'x'.
  EXPECT_TRUE(keys.waits[1].open[HelpTopicSlot]);
  EXPECT_TRUE(keys.waits[2].open[HelpTopicSlot]);
  EXPECT_FALSE(keys.waits[3].open[HelpTopicSlot]);
  // Pixel equality with the first wait shows that both topics were fully removed, not just marked
  // closed.
  EXPECT_TRUE(keys.waits[3].frame == keys.waits[0].frame);
  EXPECT_FALSE(keys.waits[2].frame == keys.waits[1].frame);
  EXPECT_EQ(keys.waits[1].lines[HelpTopicSlot].at(0), "Datei");
  EXPECT_EQ(keys.waits[2].lines[HelpTopicSlot].at(0), "Bearbeiten");
}

TEST_F(HelpTest, KeysBeyondTheMenuAndLettersAreIgnored) {
  struct Case {
    void (*help)();
    uint8_t key;
    // When false, title goes unused and the screen must be unchanged instead.
    bool opensTopic;
    const char* title;
  } cases[] = {{MainMenuHelp, Key::F5, false, ""},
               {FileMenuHelp, Key::F5, true, "Speichern"},
               {FileMenuHelp, Key::F6, false, ""},
               {EditorMenuHelp, Key::F6, true, "IP vorsetzen"},
               {CommandMenuHelp, Key::F8, true, "zurück"},
               {CommandMenuHelp, Key::F9, true, "Lauf"},
               {CommandMenuHelp, Key::F10, true, "Verlauf"},
               {CommandMenuHelp, 0x5D, false, ""}};  // Shift+F10
  for (const Case& c : cases) {
    // Each case starts from a fresh screen, so windows left by the previous one can't affect it.
    StartScreenWithCredits();
    // The checks need three waits: the menu, after the letter, and after the function key. The
    // second Esc is a reserve that may stay unread, so the number of waits is only bounded from
    // below and Finished() isn't asked.
    KeySteps keys({Byte('a'), Ext(c.key), esc, esc});
    c.help();
    ASSERT_GE(keys.waits.size(), 3u);
    EXPECT_EQ(keys.waits[1].version, keys.waits[0].version);  // the letter did nothing
    EXPECT_EQ(keys.waits[2].open[HelpTopicSlot], c.opensTopic) << int(c.key);
    if (c.opensTopic)
      EXPECT_EQ(keys.waits[2].lines[HelpTopicSlot].at(0), c.title);
    else
      EXPECT_EQ(keys.waits[2].version, keys.waits[0].version);
  }
}

TEST_F(HelpTest, IntroductionRunsInTheZoomWindowAndTheHelpMenuComesBack) {
  // F1 starts the introduction, PgDn turns to page 2, the first Esc returns to the help menu and
  // the second leaves it. Unlike in a topic, Esc here closes one level only.
  KeySteps keys({Ext(Key::F1), Ext(Key::PgDn), esc, esc});
  CommandMenuHelp();
  ASSERT_TRUE(keys.Finished());
  const ScreenAtWait &menu = keys.waits[0], &page1 = keys.waits[1], &page2 = keys.waits[2],
                     &back = keys.waits[3];
  EXPECT_EQ(page1.zoomWindow, ZoomSlot);
  EXPECT_TRUE(page1.open[ZoomSlot]);
  EXPECT_EQ(page1.line0, IntroTitle(1));
  EXPECT_EQ(page2.line0, IntroTitle(2));
  EXPECT_EQ(back.zoomWindow, 10);
  EXPECT_FALSE(back.open[ZoomSlot]);
  // The menu must come back pixel for pixel, although the zoom window was drawn in the meantime.
  EXPECT_TRUE(back.frame == menu.frame);
  EXPECT_TRUE(Frame() == before);
}

TEST_F(HelpTest, CreditsOverTheHelpMenuPassEscapeOn) {
  // One Esc for two windows: it closes the credits and is passed on to the help menu, which closes
  // too. If the credits kept it, the help menu would still be waiting for a key.
  KeySteps keys({Ext(Key::CtrlF1), esc}, 2);
  EditorMenuHelp();
  ASSERT_TRUE(keys.Finished());
  EXPECT_TRUE(keys.waits[1].open[CreditsSlot]);
  EXPECT_TRUE(keys.waits[1].open[HelpMenuSlot]);
  EXPECT_FALSE(WindowSlots()[CreditsSlot].open);
  EXPECT_FALSE(WindowSlots()[HelpMenuSlot].open);
  EXPECT_TRUE(Frame() == before);
}

TEST_F(HelpTest, HelpMenuWindowShowsTheMarkerImage) {
  KeySteps keys({esc});
  FileMenuHelp();
  // Pixel bytes start at offset 4, in rows of 80.
  const std::vector<uint8_t>& marker = RegisteredImage(5);
  const ScreenAtWait& menu = keys.waits[0];
  // Compares the 80 by 49 image with the screen area whose top left corner is (70, 65). For x = 0,
  // y = 1 that is marker[84] against the pixel at (70, 66).
  for (int y = 0; y < 49; ++y)
    for (int x = 0; x < 80; ++x)
      ASSERT_EQ(menu.frame[(65 + y) * FrameWidth() + 70 + x], marker[4 + y * 80 + x]);
  EXPECT_EQ(menu.lines[HelpMenuSlot].at(2), "               <F2> ... <F5>");
}

}  // namespace
