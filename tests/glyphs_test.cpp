// Every character that carries meaning on the screens (digits, A-F, the
// punctuation of the listing and the addresses) has a form clearly its own at
// every text size from 3 (the miniature screen of the zoom window) to 8, on
// both screens, plain and in a narrowed line, at every resolution factor.
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/graphics.h"
#include "screen/graphics_setup.h"
#include "support/simulator_test.h"

namespace {

const std::string kMeaningful = "0123456789ABCDEF,.:[]@";

struct GlyphCase {
  Adapter adapter;
  int size;
  bool narrowed;
  int factor;
};

std::string Name(const GlyphCase& c) {
  return std::string(c.adapter == Adapter::Ega ? "Ega" : "Vga") + "Size" + std::to_string(c.size) +
         (c.narrowed ? "Narrowed" : "Plain") + "AtFactor" + std::to_string(c.factor);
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

// A form as rows of bits, for counting overlaps a word at a time: bit
// x + offset of row y - top is the ink pixel (x, y).
struct BitRows {
  int top = 0, words = 0;
  std::vector<uint64_t> bits;  // row after row, `words` words each
  std::size_t count = 0;       // ink pixels
};

BitRows ToBitRows(const Ink& ink, int offset, int top, int rows, int words) {
  BitRows b{top, words, std::vector<uint64_t>(static_cast<std::size_t>(rows * words)), ink.size()};
  for (const auto& [x, y] : ink) {
    const int bit = x + offset;
    b.bits[static_cast<std::size_t>((y - top) * words + bit / 64)] |= uint64_t{1} << (bit % 64);
  }
  return b;
}

// Ink pixels that `a` and `b` share with b's rows moved down by dy.
std::size_t Overlap(const BitRows& a, const BitRows& b, int dy) {
  const int rows = static_cast<int>(a.bits.size()) / a.words;
  std::size_t shared = 0;
  for (int r = std::max(0, dy); r < std::min(rows, rows + dy); ++r)
    for (int w = 0; w < a.words; ++w)
      shared += static_cast<std::size_t>(
          std::popcount(a.bits[static_cast<std::size_t>(r * a.words + w)] &
                        b.bits[static_cast<std::size_t>((r - dy) * a.words + w)]));
  return shared;
}

// The forms of one case as bit rows: each form once in place and, for the
// comparisons, moved by every column shift up to a program pixel each way.
struct FormRows {
  std::vector<BitRows> placed;                // per form
  std::vector<std::vector<BitRows>> shifted;  // per form, per shift -k..k
};

FormRows ToFormRows(const std::vector<Ink>& forms, int k) {
  int top = 1 << 30, bottom = -(1 << 30), right = 0;
  for (const Ink& ink : forms)
    for (const auto& [x, y] : ink) {
      top = std::min(top, y);
      bottom = std::max(bottom, y);
      right = std::max(right, x);
    }
  if (top > bottom) top = bottom = 0;  // no ink at all: the forms are reported empty
  // Room for a shift of k rows or columns either way.
  top -= k;
  const int rows = bottom + k + 1 - top;
  const int words = (right + 2 * k + 1 + 63) / 64;
  FormRows f;
  for (const Ink& ink : forms) {
    f.placed.push_back(ToBitRows(ink, k, top, rows, words));
    std::vector<BitRows> moved;
    for (int dx = -k; dx <= k; ++dx) moved.push_back(ToBitRows(ink, k + dx, top, rows, words));
    f.shifted.push_back(std::move(moved));
  }
  return f;
}

// Pixels in one form and not the other, the forms laid over each other at
// the shift (up to a program pixel each way) where they match best: a form
// that is another one moved is no form of its own.
std::size_t Difference(const FormRows& f, std::size_t i, std::size_t j, int k) {
  std::size_t best = 0;
  for (const BitRows& moved : f.shifted[j])
    for (int dy = -k; dy <= k; ++dy) best = std::max(best, Overlap(f.placed[i], moved, dy));
  return f.placed[i].count + f.placed[j].count - 2 * best;
}

class GlyphDistinctness : public ::testing::TestWithParam<GlyphCase> {
 protected:
  void TearDown() override { SetResolutionFactor(1); }
};

TEST_P(GlyphDistinctness, EveryMeaningfulGlyphDiffersClearlyFromEveryOther) {
  const GlyphCase& gc = GetParam();
  StartScreen(gc.adapter, gc.factor);
  std::vector<Ink> forms;
  for (char c : kMeaningful) {
    forms.push_back(FormOf(c, gc));
    EXPECT_FALSE(forms.back().empty()) << c << " draws nothing";
  }
  // Two program pixels apart at the least (a comma is a point with a tail),
  // or all of the smaller form where it has fewer (a point against a colon).
  const std::size_t twoPixels = 2 * gc.factor * gc.factor;
  const FormRows rows = ToFormRows(forms, gc.factor);
  for (std::size_t i = 0; i < forms.size(); ++i)
    for (std::size_t j = i + 1; j < forms.size(); ++j)
      EXPECT_GE(Difference(rows, i, j, gc.factor),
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
  StartScreen(gc.adapter, gc.factor);
  std::vector<Ink> forms;
  for (char c : hex) forms.push_back(FormOf(c, gc));
  const FormRows rows = ToFormRows(forms, gc.factor);
  for (std::size_t i = 0; i < forms.size(); ++i)
    for (std::size_t j = i + 1; j < forms.size(); ++j)
      EXPECT_GE(Difference(rows, i, j, gc.factor), 3u)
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
