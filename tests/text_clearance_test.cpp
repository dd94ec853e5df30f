// Texts stay clear of the lines: no ink pixel of an English text lies on or
// next to (diagonals included) a pixel of a line, a box edge, the edge of a
// bus or an arrowhead or the picture's edge, at resolution factor 1, 2 and 3,
// on every screen of the tour. A German text keeps its place; in both editions a text that
// touches a line at factor 2 or 3 touches it at factor 1 as well (a finer
// form never runs into a line the plain one keeps clear of).
#include <gtest/gtest.h>
#include <unistd.h>

#include <functional>

#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/session.h"
#include "control/menus.h"
#include "control/pace.h"
#include "control/pace_texts.h"
#include "platform/graphics.h"
#include "screen/graphics_setup.h"
#include "support/screen_tours.h"
#include "support/simulator_test.h"
#include "text/texts.h"

namespace {

// Screens the tour of the screen tests does not reach: the remaining command
// help topics and the tempo notice at both ends of the rungs.
const std::vector<Tour> kMoreScreens = {
    {"more-help", false, {"F3", "F1", "F9", "F10", "ESC", "ESC"}},
    {"tempo",
     false,
     {"F3", "\"+\"", "\"+\"", "\"+\"", "\"+\"", "\"-\" \"-\" \"-\" \"-\" \"-\"", "\"-\""}},
    {"ega-tempo", true, {"F3", "\"+\" \"+\" \"+\" \"+\"", "\"-\" \"-\" \"-\" \"-\" \"-\" \"-\""}},
};

// A line drawn before text `text` (a later one belongs to what was drawn
// over the text since, as a window's frame).
bool IsEarlierLine(int owner, int text) { return owner < 0 && -owner <= text; }

// Texts of the screen now shown whose ink touches a line's. A text partly
// under a window is left out: its cut edge lies along the window's frame.
std::set<std::string> TouchingTexts() {
  std::set<std::string> touching;
  std::map<int, bool> whole;
  const int w = FrameWidth(), h = FrameHeight();
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const int owner = InkOwner(x, y);
      if (owner <= 0) continue;
      // The picture's outermost line of pixels is the frame of the window
      // it is shown in, a line as wide as the factor's.
      const int k = ResolutionFactor();
      bool touches = x <= k || y <= k || x >= w - 1 - k || y >= h - 1 - k;
      for (int dy = -1; dy <= 1 && !touches; ++dy)
        for (int dx = -1; dx <= 1 && !touches; ++dx)
          touches = IsEarlierLine(InkOwner(x + dx, y + dy), owner);
      if (!touches) continue;
      if (!whole.count(owner)) whole[owner] = TrackedTextWhole(owner);
      if (whole[owner]) touching.insert(TrackedText(owner));
    }
  return touching;
}

// What the tour showed: "tour chunk" -> the texts that touch a line there,
// and every text drawn.
struct TourInk {
  std::map<std::string, std::set<std::string>> touches;
  std::set<std::string> texts;
};

TourInk InkOfTheTour(const std::string& language, int factor) {
  static std::map<std::pair<std::string, int>, TourInk> taken;
  const auto key = std::pair{language, factor};
  if (taken.count(key)) return taken[key];
  TourInk ink;
  std::vector<Tour> tours = kTours;
  tours.insert(tours.end(), kMoreScreens.begin(), kMoreScreens.end());
  for (const Tour& tour : tours) {
    RunOptions options;
    options.ega = tour.ega;
    options.language = language;
    options.scale = factor;
    options.scaleFixed = true;
    // Each session's screen tracks its ink from the start.
    HeadlessSession s(options, [] {
      TrackInk(true);
      return RunCpusim();
    });
    for (std::size_t i = 0; i < tour.chunks.size(); ++i) {
      s.Send(tour.chunks[i]);
      if (s.Exited()) break;
      ink.touches[std::string(tour.name) + " " + std::to_string(i)] = TouchingTexts();
      for (int n = 1; n <= TrackedTextCount(); ++n) ink.texts.insert(TrackedText(n));
    }
  }
  return taken[key] = ink;
}

// The touches of `ink` but those `allowed` has on the same screen.
std::string TouchesBeyond(
    const TourInk& ink,
    const std::function<bool(const std::string&, const std::string&)>& allowed) {
  std::ostringstream out;
  for (const auto& [screen, texts] : ink.touches)
    for (const std::string& text : texts)
      if (!allowed(screen, text)) out << "\n  " << screen << ": \"" << text << "\"";
  return out.str();
}

class Clearance : public ::testing::TestWithParam<int> {
 protected:
  // Directory texts (the SPEICHERN preset, DIRECTORY lines) show the root, as
  // in the screen tests, whatever folder the test runs in.
  void SetUp() override { ASSERT_EQ(chdir("/"), 0); }
};

// A text of the English edition the German one never shows (values, hex
// lines, mnemonics and register names are the same in both) touches no line.
using EnglishTexts = Clearance;

TEST_P(EnglishTexts, TouchNoLine) {
  const std::set<std::string> german = InkOfTheTour("de", 1).texts;
  const std::string found = TouchesBeyond(
      InkOfTheTour("en", GetParam()),
      [&german](const std::string&, const std::string& text) { return german.count(text) > 0; });
  EXPECT_EQ(found, "") << "English texts touching a line at factor " << GetParam() << ":";
}

INSTANTIATE_TEST_SUITE_P(Factors, EnglishTexts, ::testing::Values(1, 2, 3),
                         [](const auto& info) { return "AtFactor" + std::to_string(info.param); });

// At factor 2 and 3 a text touches a line only where it does at factor 1.
struct FinerCase {
  const char* language;
  int factor;
};

class FinerForms : public ::testing::TestWithParam<FinerCase> {
 protected:
  void SetUp() override { ASSERT_EQ(chdir("/"), 0); }
};

TEST_P(FinerForms, TouchALineOnlyWhereThePlainOnesDo) {
  const FinerCase& c = GetParam();
  const TourInk plain = InkOfTheTour(c.language, 1);
  const std::string found =
      TouchesBeyond(InkOfTheTour(c.language, c.factor),
                    [&plain](const std::string& screen, const std::string& text) {
                      const auto it = plain.touches.find(screen);
                      return it != plain.touches.end() && it->second.count(text) > 0;
                    });
  EXPECT_EQ(found, "") << "texts touching a line at factor " << c.factor << " only:";
}

INSTANTIATE_TEST_SUITE_P(Languages, FinerForms,
                         ::testing::Values(FinerCase{"de", 2}, FinerCase{"de", 3},
                                           FinerCase{"en", 2}, FinerCase{"en", 3}),
                         [](const auto& info) {
                           return std::string(info.param.language) + "AtFactor" +
                                  std::to_string(info.param.factor);
                         });

// The tempo notice at the fastest and at the slowest rung (texts added to
// the menu line, longer than the Parts' lines) stays clear of the lines
// around the menu line, on both screens, in both editions.
struct NoticeCase {
  const char* language;
  Adapter adapter;
  int factor;
};

class TempoNotices : public ::testing::TestWithParam<NoticeCase> {};

TEST_P(TempoNotices, StayClearOfTheLines) {
  const NoticeCase& c = GetParam();
  StartScreen(c.adapter, c.factor);
  ASSERT_TRUE(SetLanguage(c.language));
  TrackInk(true);
  ClearWorkArea();
  DrawScreenFrame();
  for (const auto& [ms, atEnd] : {std::pair{0, -1}, std::pair{100, 1}}) {
    const std::string text = TempoNoticeText(ms, atEnd);
    ShowNotice(text);
    EXPECT_EQ(TouchingTexts(), std::set<std::string>{}) << text;
    EndNotice(true);
  }
}

std::vector<NoticeCase> NoticeCases() {
  std::vector<NoticeCase> cases;
  for (const char* language : {"de", "en"})
    for (Adapter adapter : {Adapter::Vga, Adapter::Ega})
      for (int factor = 1; factor <= 3; ++factor) cases.push_back({language, adapter, factor});
  return cases;
}

INSTANTIATE_TEST_SUITE_P(Screens, TempoNotices, ::testing::ValuesIn(NoticeCases()),
                         [](const auto& info) {
                           return std::string(info.param.language) +
                                  (info.param.adapter == Adapter::Ega ? "Ega" : "Vga") +
                                  "AtFactor" + std::to_string(info.param.factor);
                         });

}  // namespace
