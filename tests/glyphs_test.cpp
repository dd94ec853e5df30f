// Every character that carries meaning on the screens (digits, A-F, the
// punctuation of the listing and the addresses) has a form clearly its own at
// every text size from 3 (the miniature screen of the zoom window) to 8, on
// both screens, plain and in a narrowed line, at every resolution factor.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/graphics.h"
#include "screen/graphics_setup.h"
#include "support/test_screen.h"

namespace {

const std::string kMeaningful = "0123456789ABCDEF,.:[]@";

struct GlyphCase {
  Adapter adapter;
  int size;
  bool narrowed;
  int factor;
};

std::string Name(const GlyphCase& c) {
  return std::string(c.adapter == Adapter::Ega ? "Ega" : "Vga") + "Size" +
         std::to_string(c.size) + (c.narrowed ? "Narrowed" : "Plain") + "AtFactor" +
         std::to_string(c.factor);
}

using Ink = std::set<std::pair<int, int>>;

constexpr int kX = 100, kY = 200;  // where the glyphs are drawn

// The drawn frame pixels in program columns from..to around the baseline,
// moved so the leftmost one is column 0 (a narrowed line may start earlier).
Ink InkIn(int from, int to) {
  const int k = ResolutionFactor();
  Ink ink;
  for (int y = (kY - 60) * k; y < (kY + 30) * k; ++y)
    for (int x = from * k; x < (to + 1) * k; ++x)
      if (FramePixels()[y * FrameWidth() + x] == 5) ink.insert({x, y});
  int left = 1 << 30;
  for (const auto& p : ink) left = std::min(left, p.first);
  Ink moved;
  for (const auto& p : ink) moved.insert({p.first - left, p.second});
  return moved;
}

// The form of `c`: alone, or the first of "c c" narrowed to four fifths, as a
// line too wide for its place is.
Ink FormOf(char c, const GlyphCase& gc) {
  SetFillStyle(SolidFill, 0);
  Bar(0, 0, GetMaxX(), GetMaxY());
  SetColor(5);
  SetTextJustify(LeftText, BottomText);
  SetTextSize(static_cast<uint8_t>(gc.size));
  const std::string one(1, c);
  const int advance = TextWidth(one);
  if (!gc.narrowed) {
    OutTextXY(kX, kY, one);
  } else {  // as a menu line or a value text too wide for its place
    const std::string line = one + " " + one;
    const int width = (TextWidth(line) * 4 + 4) / 5;  // the most a line is narrowed
    OutTextFitted(kX, kY, width, line, TextSizeFor(static_cast<uint8_t>(gc.size)));
  }
  return InkIn(kX - 4, kX + advance - 1);
}

// Pixels in one form and not the other, the forms laid over each other at
// the shift (up to a program pixel each way) where they match best: a form
// that is another one moved is no form of its own.
std::size_t Difference(const Ink& a, const Ink& b, int k) {
  std::size_t best = a.size() + b.size();
  for (int dy = -k; dy <= k; ++dy)
    for (int dx = -k; dx <= k; ++dx) {
      Ink moved;
      for (const auto& p : b) moved.insert({p.first + dx, p.second + dy});
      std::vector<std::pair<int, int>> d;
      std::set_symmetric_difference(a.begin(), a.end(), moved.begin(), moved.end(),
                                    std::back_inserter(d));
      best = std::min(best, d.size());
    }
  return best;
}

class GlyphDistinctness : public ::testing::TestWithParam<GlyphCase> {
 protected:
  void TearDown() override { SetResolutionFactor(1); }
};

TEST_P(GlyphDistinctness, EveryMeaningfulGlyphDiffersClearlyFromEveryOther) {
  const GlyphCase& gc = GetParam();
  StartTestScreen(gc.adapter, gc.factor);
  std::vector<Ink> forms;
  for (char c : kMeaningful) {
    forms.push_back(FormOf(c, gc));
    EXPECT_FALSE(forms.back().empty()) << c << " draws nothing";
  }
  // Two program pixels apart at the least (a comma is a point with a tail),
  // or all of the smaller form where it has fewer (a point against a colon).
  const std::size_t twoPixels = 2 * gc.factor * gc.factor;
  for (std::size_t i = 0; i < forms.size(); ++i)
    for (std::size_t j = i + 1; j < forms.size(); ++j)
      EXPECT_GE(Difference(forms[i], forms[j], gc.factor),
                std::min({twoPixels, forms[i].size(), forms[j].size()}))
          << "'" << kMeaningful[i] << "' and '" << kMeaningful[j] << "' look alike";
}

// The digits of the Datensegment and Codesegment lines (text size 5) stay
// three pixels apart, pair by pair, so one misread pixel never turns a digit
// into another one.
class HexDigitsAtSizeFive : public ::testing::TestWithParam<GlyphCase> {
 protected:
  void TearDown() override { SetResolutionFactor(1); }
};

TEST_P(HexDigitsAtSizeFive, EveryPairDiffersInThreePixelsAtTheLeast) {
  const GlyphCase& gc = GetParam();
  const std::string hex = "0123456789ABCDEF";
  StartTestScreen(gc.adapter, gc.factor);
  std::vector<Ink> forms;
  for (char c : hex) forms.push_back(FormOf(c, gc));
  for (std::size_t i = 0; i < forms.size(); ++i)
    for (std::size_t j = i + 1; j < forms.size(); ++j)
      EXPECT_GE(Difference(forms[i], forms[j], gc.factor), 3u)
          << "'" << hex[i] << "' and '" << hex[j] << "' differ in fewer than three pixels";
}

INSTANTIATE_TEST_SUITE_P(Screens, HexDigitsAtSizeFive,
                         ::testing::Values(GlyphCase{Adapter::Vga, 5, false, 1},
                                           GlyphCase{Adapter::Vga, 5, true, 1},
                                           GlyphCase{Adapter::Ega, 5, false, 1},
                                           GlyphCase{Adapter::Ega, 5, true, 1}),
                         [](const auto& info) { return Name(info.param); });

std::vector<GlyphCase> AllCases() {
  std::vector<GlyphCase> cases;
  for (int factor = 1; factor <= 4; ++factor)
    for (Adapter a : {Adapter::Vga, Adapter::Ega})
      for (int size = 3; size <= 8; ++size)
        for (bool narrowed : {false, true}) cases.push_back({a, size, narrowed, factor});
  return cases;
}

INSTANTIATE_TEST_SUITE_P(Screens, GlyphDistinctness, ::testing::ValuesIn(AllCases()),
                         [](const auto& info) { return Name(info.param); });

}  // namespace
