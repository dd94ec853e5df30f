// The introduction's page loop and the credits window.
#include <gtest/gtest.h>

#include <map>

#include "help/intro.h"
#include "help/intro_pages.h"
#include "screen/images.h"
#include "support/key_steps.h"
#include "text/texts.h"

namespace {

// Plays scripted keys through the introduction and the credits and checks the screen found at each
// wait. KeySteps hands out the keys and keeps a record per wait with menu lines, picture, version
// and open windows, which the tests index by position. Page 5 takes two extra keys for its reveal,
// so scripts that pass it insert two keys, and later positions shift by two. When a script runs
// out, the wait throws RunAborted. Further tests read the page texts and credit lines directly or
// through a headless session.
const std::vector<uint8_t> pgUp = Ext(Key::PgUp), pgDn = Ext(Key::PgDn), esc = Byte(Key::Esc);

class IntroTest : public ::testing::Test {
 protected:
  void SetUp() override { StartScreenWithCredits(); }
};

// Counts the pixels of colour `c` in a device rectangle of a frame.
int CountColour(const std::vector<uint8_t>& frame, int x1, int y1, int x2, int y2, int c) {
  int n = 0;
  for (int y = y1; y <= y2; ++y)
    for (int x = x1; x <= x2; ++x) n += frame[y * FrameWidth() + x] == c;
  return n;
}

TEST(IntroTitle, PageNumberWithOneBlankMoreOnPage2) {
  EXPECT_EQ(IntroTitle(1), "Einführung zur Benutzung des Programms  (Seite 1/16)");
  EXPECT_EQ(IntroTitle(2), "Einführung zur Benutzung des Programms   (Seite 2/16)");
  EXPECT_EQ(IntroTitle(16), "Einführung zur Benutzung des Programms  (Seite 16/16)");
}

TEST_F(IntroTest, PagesForwardToSixteenAndBackShowEveryTitle) {
  // Page 5 takes two more keys for its reveal each time it is drawn.
  std::vector<std::vector<uint8_t>> steps;
  std::vector<int> expectedPage, stage;  // stage: 0 and 1 the reveal waits, 2 the page loop's
  // Adds the keys for one showing of a page, together with the page and stage expected at each
  // wait. Page 5 adds three waits, any other page one. The three vectors must grow in step,
  // because the checks below use one index for all of them.
  auto visit = [&](int page, const std::vector<uint8_t>& next) {
    if (page == 5) {
      steps.push_back(esc);  // the reveal swallows any key, ESC included
      steps.push_back(pgUp);
      expectedPage.insert(expectedPage.end(), {5, 5});
      stage.insert(stage.end(), {0, 1});
    }
    steps.push_back(next);
    expectedPage.push_back(page);
    stage.push_back(2);
  };
  // Fifteen pages forward, fifteen back and ESC on page 1 make 31 showings. Page 5 is shown twice
  // with two more waits each, so 35 waits are expected.
  for (int p = 1; p < 16; ++p) visit(p, pgDn);
  for (int p = 16; p > 1; --p) visit(p, pgUp);
  visit(1, esc);
  KeySteps keys(steps);
  ShowIntroduction();
  ASSERT_TRUE(keys.Finished());
  ASSERT_EQ(keys.waits.size(), expectedPage.size());
  for (std::size_t i = 0; i < expectedPage.size(); ++i)
    EXPECT_EQ(keys.waits[i].line0, IntroTitle(expectedPage[i])) << "wait " << i;
  // Menu line 1 of page 5: "<Taste>" during the reveal, the standard line afterwards.
  std::size_t reveal = 4;
  // Waits 0 to 3 belong to pages 1 to 4, so 4 and 5 are the reveal of page 5 and 6 is its page
  // loop.
  EXPECT_EQ(keys.waits[reveal].line1, std::string(45, ' ') + "<Taste>");
  EXPECT_EQ(keys.waits[reveal + 1].line1, std::string(45, ' ') + "<Taste>");
  EXPECT_EQ(keys.waits[reveal + 2].line1, StandardPageMenuLine());
  EXPECT_EQ(keys.waits[0].line1, "<Bild ab> Weiter   <ESC> Beenden ");
  // Coming back shows every page, and every step of page 5, exactly as the first time.
  std::map<std::pair<int, int>, std::size_t> first;
  for (std::size_t i = 0; i < expectedPage.size(); ++i) {
    // emplace leaves an existing entry alone, so the map keeps the index of the first wait for
    // each page and stage. The stage is part of the key because page 5 looks different at each of
    // its three waits.
    auto [it, isNew] = first.emplace(std::pair{expectedPage[i], stage[i]}, i);
    if (!isNew) {
      EXPECT_TRUE(keys.waits[i].frame == keys.waits[it->second].frame) << "wait " << i;
    }
  }
}

TEST_F(IntroTest, EveryTextLineShowsWholeInItsBand) {
  // The band spans x 152 to 639 around x 400; a line may lose its padding
  // blanks and be narrowed by a twentieth at most, but never loses a character.
  const int width = 2 * std::min(400 - 152, 639 - 400);
  // The nearer edge limits a line centred on x 400: min(248, 239) = 239 on each side, so the width
  // is 478.
  for (int page = 1; page <= IntroPageCount; ++page)
    for (const PageLine& line : IntroPageContent(page).lines) {
      const CharSize size = TextSizeFor(line.size);
      // TextWidth measures with the character size in force, so the line's own size must be set
      // before the widths are taken.
      SetUserCharSize(size.multX, size.divX, size.multY, size.divY);
      std::string text = line.text;
      while (!text.empty() && text.back() == ' ' && TextWidth(text) > width) text.pop_back();
      // This is text <= 1.05 * width in whole numbers: with width 478, a text of 501 units passes
      // (10020 <= 10038) and one of 502 fails.
      EXPECT_LE(TextWidth(text) * 20, width * 21) << "page " << page << ": " << line.text;
    }
}

TEST_F(IntroTest, KeysThatTurnNoPageDoNotRedraw) {
  std::vector<std::vector<uint8_t>> steps = {
      pgUp, Ext(Key::F1), Ext(Key::F10), Ext(Key::Up), Ext(Key::Home), Byte('x'), Byte(Key::Enter)};
  KeySteps keys(steps);  // runs out of keys on page 1
  EXPECT_THROW(ShowIntroduction(), RunAborted);
  // One wait for each key, and a last one that finds no key left and ends the run.
  ASSERT_EQ(keys.waits.size(), steps.size() + 1);
  for (const ScreenAtWait& wait : keys.waits) {
    // The version stands for the drawing: if it is the same at each wait, nothing was drawn in
    // between.
    EXPECT_EQ(wait.version, keys.waits[0].version);
    EXPECT_EQ(wait.line0, IntroTitle(1));
  }
}

TEST_F(IntroTest, PageDownOnSixteenDoesNotRedraw) {
  std::vector<std::vector<uint8_t>> steps;
  for (int p = 1; p < 16; ++p) {
    if (p == 5) steps.insert(steps.end(), {Byte(' '), Byte(' ')});
    steps.push_back(pgDn);
  }
  steps.push_back(pgDn);
  KeySteps keys(steps);
  EXPECT_THROW(ShowIntroduction(), RunAborted);
  // The last wait but one received the extra PgDn on page 16. The last wait came after it and
  // found no key, so the two records enclose just that keystroke.
  const ScreenAtWait& before = keys.waits[keys.waits.size() - 2];
  const ScreenAtWait& after = keys.waits.back();
  EXPECT_EQ(before.line0, IntroTitle(16));
  EXPECT_EQ(after.version, before.version);
}

TEST_F(IntroTest, EscapeEndsFromAnyPageWithTheWorkAreaCleared) {
  // The first page, the one with the reveal, one from the middle and the last.
  for (int last : {1, 5, 9, 16}) {
    // The fixture sets the screen up once per test, but each round needs a fresh one.
    StartScreenWithCredits();
    std::vector<std::vector<uint8_t>> steps;
    for (int p = 1; p < last; ++p) {
      if (p == 5) steps.insert(steps.end(), {Byte(' '), Byte(' ')});
      steps.push_back(pgDn);
    }
    // The loop above stops before page 5 and adds no reveal keys in this case. Without them the
    // reveal would swallow the ESC, and the introduction would not end.
    if (last == 5) steps.insert(steps.end(), {Byte(' '), Byte(' ')});
    steps.push_back(esc);
    KeySteps keys(steps);
    ShowIntroduction();
    EXPECT_TRUE(keys.Finished()) << "page " << last;
    EXPECT_EQ(keys.waits.back().line0, IntroTitle(last));
    // Only the header rules are left on a white screen.
    std::vector<uint8_t> frame(FramePixels(), FramePixels() + FrameWidth() * FrameHeight());
    // Colour 0 shows white with this palette. The count equals the whole area, so a single pixel
    // left over from the page would fail the check.
    EXPECT_EQ(CountColour(frame, 0, 60, 639, 479, 0), 640 * 420) << "page " << last;
    EXPECT_EQ(MenuLineTexts()[0], "");
  }
}

TEST_F(IntroTest, OnlyPageFifteenFillsTheFileNameBox) {
  std::vector<std::vector<uint8_t>> steps;
  for (int p = 1; p < 16; ++p) {
    if (p == 5) steps.insert(steps.end(), {Byte(' '), Byte(' ')});
    steps.push_back(pgDn);
  }
  steps.push_back(pgUp);
  steps.push_back(esc);
  KeySteps keys(steps);
  ShowIntroduction();
  // Colour 5 is what shows as black with this palette, so this counts the pixels of text in the
  // box.
  auto blackInBox = [](const ScreenAtWait& w) { return CountColour(w.frame, 2, 2, 145, 50, 5); };
  // Pages 1 to 16 and page 15 again, plus two reveal waits, make 19 records. The last four are
  // therefore pages 14, 15, 16 and 15, at n - 4 to n - 1.
  std::size_t n = keys.waits.size();
  EXPECT_EQ(keys.waits[n - 4].line0, IntroTitle(14));
  EXPECT_EQ(blackInBox(keys.waits[n - 4]), 0);
  EXPECT_EQ(keys.waits[n - 3].line0, IntroTitle(15));
  EXPECT_GT(blackInBox(keys.waits[n - 3]), 20);
  EXPECT_EQ(keys.waits[n - 2].line0, IntroTitle(16));
  EXPECT_EQ(blackInBox(keys.waits[n - 2]), 0);
  EXPECT_EQ(keys.waits[n - 1].line0, IntroTitle(15));
}

TEST_F(IntroTest, RevealShowsTheBusesOneByOne) {
  // Probe points on the three bus bands (virtual = device units on VGA).
  struct Probe {
    int x, y;
  } dataBus{300, 320}, addressBus{300, 347}, controlBus{300, 374};
  std::vector<std::vector<uint8_t>> steps;
  // Four keys lead from page 1 to page 5, so waits 4, 5 and 6 are the two steps of the reveal and
  // the finished page.
  for (int p = 1; p < 5; ++p) steps.push_back(pgDn);
  steps.insert(steps.end(), {pgDn, pgUp, esc});  // two reveal keys, then ESC on the page
  KeySteps keys(steps);
  ShowIntroduction();
  auto at = [](const ScreenAtWait& w, Probe p) { return w.frame[p.y * FrameWidth() + p.x]; };
  const ScreenAtWait &first = keys.waits[4], &second = keys.waits[5], &done = keys.waits[6];
  // The newest bus has a colour of its own, 11, 14 or 12; at the next step it turns to 7. A bus
  // whose turn has not come leaves the background, 0, at its probe point.
  EXPECT_EQ(at(first, dataBus), 11);
  EXPECT_EQ(at(first, addressBus), 0);
  EXPECT_EQ(at(second, dataBus), 7);
  EXPECT_EQ(at(second, addressBus), 14);
  EXPECT_EQ(at(second, controlBus), 0);
  EXPECT_EQ(at(done, addressBus), 7);
  EXPECT_EQ(at(done, controlBus), 12);
  EXPECT_EQ(done.line0, IntroTitle(5));
}

TEST_F(IntroTest, CreditsOverAPageLeaveThePageAndPassTheirKeyOn) {
  // Ctrl+F1 opens the credits; F2 ends them and is then ignored by the page loop.
  KeySteps keys({Ext(Key::CtrlF1), Ext(Key::F2), esc}, 3);
  ShowIntroduction();
  // The three waits are page 1, the open credits and page 1 again. Equal pictures at the first and
  // last show that closing the window put back what it had covered.
  ASSERT_EQ(keys.waits.size(), 3u);
  EXPECT_TRUE(keys.waits[1].open[CreditsSlot]);
  EXPECT_FALSE(keys.waits[2].open[CreditsSlot]);
  EXPECT_TRUE(keys.waits[2].frame == keys.waits[0].frame);
  EXPECT_EQ(keys.waits[2].line0, IntroTitle(1));
}

TEST_F(IntroTest, IntroductionInTheZoomWindowStaysInside) {
  // Taken before the window opens, so that it serves both for the area outside the window and for
  // the whole screen after closing.
  std::vector<uint8_t> before(FramePixels(), FramePixels() + FrameWidth() * FrameHeight());
  OpenZoomWindow(150, 80, ZoomSlot);
  // The checks below make sense only if drawing is now directed into this window, so a failure
  // ends the test.
  ASSERT_EQ(Graphics().zoom.window, ZoomSlot);
  std::vector<std::vector<uint8_t>> steps;
  for (int p = 1; p < 16; ++p) {
    if (p == 5) steps.insert(steps.end(), {Byte(' '), Byte(' ')});
    steps.push_back(pgDn);
  }
  steps.push_back(esc);
  KeySteps keys(steps);
  ShowIntroduction();
  // No page drew outside the window's rectangle (150, 80)-(560, 380).
  for (const ScreenAtWait& w : keys.waits)
    for (int y = 0; y < FrameHeight(); ++y)
      for (int x = 0; x < FrameWidth(); ++x)
        if (x < 150 || x > 560 || y < 80 || y > 380) {
          // Stops at the first wrong pixel; a page drawn outside would otherwise report thousands
          // of them.
          ASSERT_EQ(w.frame[y * FrameWidth() + x], before[y * FrameWidth() + x])
              << w.line0 << " at " << x << "," << y;
        }
  // It ends with the window's interior yellow apart from the header rules.
  std::vector<uint8_t> end(FramePixels(), FramePixels() + FrameWidth() * FrameHeight());
  // The rectangle starts at y 130, below the header rules, and stays 5 units off the left, right
  // and lower edges. Columns 155 to 555 are 401 and rows 130 to 375 are 246, and each of these
  // pixels must have colour 14.
  EXPECT_EQ(CountColour(end, 155, 130, 555, 375, 14), 401 * 246);
  CloseWindow(ZoomSlot);
  std::vector<uint8_t> after(FramePixels(), FramePixels() + FrameWidth() * FrameHeight());
  EXPECT_TRUE(after == before);
}

// Menu lines 0 to 20 of each page that the reference text quotes word for word.
const struct ReferencePageLine {
  // The page counts from 1, the line from 0, as it is used directly as an index into menuLines.
  int page, line;
  // Compared exactly, so the leading and trailing blanks are part of the expected text.
  const char* text;
} referencePageLines[] = {
    {1, 0, "Einführung zur Benutzung des Programms  (Seite 1/16)"},
    {1, 1, "<Bild ab> Weiter   <ESC> Beenden "},
    {1, 16, "CPU (Central Process Unit)"},
    {2, 0, "Einführung zur Benutzung des Programms   (Seite 2/16)"},
    {2, 1, "<Bild auf> Zurück   <Bild ab> Weiter   <ESC> Beenden"},
    {2, 6, "      Der Speicher:                            "},
    {3, 0, "Einführung zur Benutzung des Programms  (Seite 3/16)"},
    {3, 1, "<Bild auf> Zurück   <Bild ab> Weiter   <ESC> Beenden"},
    {4, 0, "Einführung zur Benutzung des Programms  (Seite 4/16)"},
    {4, 1, "<Bild auf> Zurück   <Bild ab> Weiter   <ESC> Beenden"},
    {4, 3, "Die CPU:                                  "},
    {4, 6, " Steuerung        Register       ALU"},
    {4, 8, "Die Steuerung:                                 "},
    {5, 0, "Einführung zur Benutzung des Programms  (Seite 5/16)"},
    {5, 1, "<Bild auf> Zurück   <Bild ab> Weiter   <ESC> Beenden"},
    {5, 3, "    Der Datenbus transportiert Daten zwischen CPU und  "},
    {5, 4, "    Speicher bzw Ein/Ausgabe-Bausteinen.               "},
    {5, 6, "    Der Adressbus benennt im Speicherbaustein die      "},
    {5, 7, "    Adresse der Speicherstelle, die momentan bearbei-  "},
    {5, 8, "    tet (lesen oder schreiben) werden soll.            "},
    {5, 10, "   Der Steuerbus leitet die Steuerworte (Mikrobefehle) "},
    {5, 11, "   an die Baugruppen in und außerhalb der CPU.         "},
    {6, 0, "Einführung zur Benutzung des Programms  (Seite 6/16)"},
    {6, 1, "<Bild auf> Zurück   <Bild ab> Weiter   <ESC> Beenden"},
    {6, 3, "      Die Register:                            "},
    {7, 0, "Einführung zur Benutzung des Programms  (Seite 7/16)"},
    {7, 1, "<Bild auf> Zurück   <Bild ab> Weiter   <ESC> Beenden"},
    {7, 10, "              Das Register A, der Akkumulator              "},
    {7, 19, "      (Siehe auch unter ALU auf den folgenden Seiten)"},
    {8, 0, "Einführung zur Benutzung des Programms  (Seite 8/16)"},
    {8, 1, "<Bild auf> Zurück   <Bild ab> Weiter   <ESC> Beenden"},
    {8, 3, "      Die Register B,C und D         "},
    {8, 11, "      Das Register A2                "},
    {9, 0, "Einführung zur Benutzung des Programms  (Seite 9/16)"},
    {9, 1, "<Bild auf> Zurück   <Bild ab> Weiter   <ESC> Beenden"},
    {9, 3, "      Das Flagregister F      "},
    {9, 9, "    Das Vorzeichenflag:              (Bit Nr.8)"},
    {9, 12, "      PL bedeutet positiv, NG negativ.              "},
    {9, 13, "    Das Zero-Flag:                 (Bit Nr. 4)"},
    {9, 14, "      Wird 0 (NZ), wenn das Ergebnis nicht Null ist "},
    {9, 15, "      bzw. 1 (ZR), wenn das Ergebnis Null ist.      "},
    {9, 16, "    Das Carry-Flag:                (Bit Nr. 1)"},
    {9, 18, "      trag entsteht.( CY => 1, NC => 0 )            "},
    {10, 0, "Einführung zur Benutzung des Programms  (Seite 10/16)"},
    {10, 1, "<Bild auf> Zurück   <Bild ab> Weiter   <ESC> Beenden"},
    {10, 3, "      Der Instructionpointer IP"},
    {10, 15, "      Das Operandenregister OP"},
    {11, 0, "Einführung zur Benutzung des Programms  (Seite 11/16)"},
    {11, 1, "<Bild auf> Zurück   <Bild ab> Weiter   <ESC> Beenden"},
    {11, 3, "      Die ALU:                                 "},
    {12, 0, "Einführung zur Benutzung des Programms  (Seite 12/16)"},
    {12, 1, "Und so sieht dann der schematische Aufbau aus:"},
    {13, 0, "Einführung zur Benutzung des Programms  (Seite 13/16)"},
    {13, 1, "<Bild auf> Zurück   <Bild ab> Weiter   <ESC> Beenden"},
    {13, 14, "         Je nach Makrobefehl sind dazu unterschied- "},
    {13, 15, "         lich viele Steuerworte (Mikrobefehle) nötig."},
    {14, 0, "Einführung zur Benutzung des Programms  (Seite 14/16)"},
    {14, 1, "<Bild auf> Zurück   <Bild ab> Weiter   <ESC> Beenden"},
    {14, 3, "Programmbenutzung:                             "},
    {14, 6, "    HILFE     DATEI     BEARBEITEN     ERLÄUTERUNG  "},
    {15, 0, "Einführung zur Benutzung des Programms  (Seite 15/16)"},
    {15, 1, "<Bild auf> Zurück   <Bild ab> Weiter   <ESC> Beenden"},
    {15, 3, "Untermenue DATEIVERWALTUNG:                    "},
    {15, 4, "In diesem Untermenue stehen folgende Punkte zur Wahl:"},
    {15, 5, "   HILFE    ERSTELLEN    EDITOR    LADEN    SPEICHERN"},
    {16, 0, "Einführung zur Benutzung des Programms  (Seite 16/16)"},
    {16, 1, "<Bild auf> Zurück     <ESC> Beenden"},
    {16, 3, "Untermenue BEFEHLSBEARBEITUNG:                "},
    {16, 4, "In diesem Untermenue stehen folgende Punkte zur Wahl:"},
    {16, 5, " HILFE SCHRITT BEFEHL EINZELBEFEHL REGISTER ZURÜCK "},
    {16, 20, "Zurück: Macht die letze Aktion rückgängig.          "},
};

// The whole tour from the main menu, page by page, against the lines given word for word.
TEST(IntroText, PagesShowTheReferenceLines) {
  HeadlessSession s;
  s.Send("F4");
  // The state is read before the key for the next page is sent. Page 5 is therefore checked only
  // after its reveal, when the standard menu line that the table expects has replaced the prompt
  // for a key.
  for (int page = 1; page <= 16; ++page) {
    SCOPED_TRACE("page " + std::to_string(page));
    const std::vector<std::string> lines = s.State()["menuLines"].get<std::vector<std::string>>();
    for (const ReferencePageLine& r : referencePageLines)
      if (r.page == page) {
        // at() throws when the page has fewer lines than the table expects, where plain indexing
        // would read past the end.
        EXPECT_EQ(lines.at(r.line), r.text) << "line " << r.line;
      }
    // Page 5 reveals its buses on two keys before it turns.
    s.Send(page == 4 ? "PGDN SPACE SPACE" : "PGDN");
  }
}

TEST(CreditLines, FortyEightCharactersWithFifteenLeadingBlanks) {
  for (const Language& language : Languages())
    for (int n = 0; n < 6; ++n) {
      const std::string* line = TxIn(language.code, "credits." + std::to_string(n));
      // The text may be missing in a language, which gives a null pointer; the test must stop
      // before it is dereferenced.
      ASSERT_NE(line, nullptr) << language.code << " credit line " << n;
      const std::string text = *line;
      std::size_t chars = 0;
      // Counts characters, not bytes: UTF-8 continuation bytes have the form 10xxxxxx and are
      // skipped. For ü, the bytes C3 BC, only C3 counts.
      for (unsigned char c : text) chars += (c & 0xC0) != 0x80;
      EXPECT_EQ(chars, 48u) << text;
      EXPECT_EQ(text.substr(0, 15), std::string(15, ' ')) << text;
      // Together with the line above this makes the indent exactly 15 blanks, not at least 15.
      EXPECT_NE(text[15], ' ') << text;
    }
}

TEST_F(IntroTest, CreditsAnimateUntilAKeyWaitsAndLeaveItUnread) {
  std::vector<uint8_t> before(FramePixels(), FramePixels() + FrameWidth() * FrameHeight());
  KeySteps keys({Byte('q')}, 6);  // the key arrives at the sixth poll
  ShowCredits();
  // The credits only notice the key. It stays in the queue so that the menu or page that opened
  // them can still act on it.
  EXPECT_EQ(QueuedKeyCount(), 1u);
  // One delay of 175 ms follows each picture, so six pictures take 1050 ms.
  EXPECT_EQ(GetDelayStats().count, 6);
  EXPECT_EQ(GetDelayStats().totalMs, 6 * 175);
  // While the key arrived the window was open with its six lines and the
  // sixth frame (image 2 after 1, 2, 3, 4, 1) stood at (160, 320).
  const ScreenAtWait& open = keys.waits[0];
  EXPECT_TRUE(open.open[CreditsSlot]);
  const std::vector<uint8_t>& image = BuiltInImage(2);
  for (int y = 0; y < ImageHeight; ++y)
    for (int x = 0; x < ImageWidth; ++x)
      ASSERT_EQ(open.frame[(320 + y) * FrameWidth() + 160 + x], image[4 + y * ImageWidth + x]);
  std::vector<uint8_t> after(FramePixels(), FramePixels() + FrameWidth() * FrameHeight());
  EXPECT_TRUE(after == before);
  EXPECT_FALSE(WindowSlots()[CreditsSlot].open);
}

TEST_F(IntroTest, CreditImagesLieInsideTheWindowOnEga) {
  StartScreen(Adapter::Ega);
  ASSERT_EQ(FrameHeight(), 350);
  KeySteps keys({Byte('q')}, 1);
  ShowCredits();
  // Window corner (140, 300) is device (140, 218); the image stands 20 units in.
  int x0 = ScreenX(160), y0 = ScreenY(320);
  // The 480 virtual rows become 350 on EGA: 320 * 350 / 480 = 233.3, cut to 233.
  EXPECT_EQ(y0, 233);
  const std::vector<uint8_t>& image = BuiltInImage(1);
  const ScreenAtWait& open = keys.waits[0];
  for (int y = 0; y < ImageHeight; ++y)
    for (int x = 0; x < ImageWidth; ++x)
      ASSERT_EQ(open.frame[(y0 + y) * FrameWidth() + x0 + x], image[4 + y * ImageWidth + x]);
  // The image keeps its 49 rows although the screen is lower: 233 + 49 = 282, still above virtual
  // row 420, which falls on device row 306.
  EXPECT_LT(y0 + ImageHeight, ScreenY(420));
}

}  // namespace

// The text of line `line` of page `page`, "" when the page leaves it out.
static std::string PageLineText(int page, int line) {
  for (const PageLine& l : IntroPageContent(page).lines)
    if (l.line == line) return l.text;
  // An empty text makes the checks below fail, so a line left out of a page is reported and not
  // passed over.
  return "";
}

TEST(IntroPages, PageThirteenNamesTheFourCyclesAsTheInstructionCycleDoes) {
  const struct {
    int line;
    const char* label;
  } cycles[] = {{7, "1.Zyklus: "}, {11, "2.Zyklus: "}, {16, "3.Zyklus: "}, {18, "4.Zyklus: "}};
  // rfind with start 0 can match only at the beginning, so the result 0 means that the line starts
  // with the label. If it does not, the result is npos.
  for (const auto& c : cycles)
    EXPECT_EQ(PageLineText(13, c.line).rfind(c.label, 0), 0u) << PageLineText(13, c.line);
  for (const PageLine& l : IntroPageContent(13).lines)
    EXPECT_EQ(std::string(l.text).find("Takt:"), std::string::npos) << l.text;
}

TEST(IntroPages, TopicsFillTheLinesOfTheirItems) {
  // Page 14: DATEI in lines 11 to 15, BEARBEITEN from 16; page 15: LADEN in 14 to 16,
  // SPEICHERN from 17.
  const struct {
    int page, first, last;
    const char *item, *next;
  } items[] = {{14, 11, 15, "DATEI:", "BEARBEITEN:"}, {15, 14, 16, "LADEN:", "SPEICHERN:"}};
  for (const auto& c : items) {
    EXPECT_EQ(PageLineText(c.page, c.first).rfind(c.item, 0), 0u) << c.page;
    for (int line = c.first; line <= c.last; ++line)
      EXPECT_NE(PageLineText(c.page, line).find_first_not_of(' '), std::string::npos)
          << "page " << c.page << " line " << line << " is empty";
    EXPECT_EQ(PageLineText(c.page, c.last + 1).rfind(c.next, 0), 0u) << c.page;
  }
}
