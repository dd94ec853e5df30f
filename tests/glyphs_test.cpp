// Every character that carries meaning on the screens (digits, A-F, the
// punctuation of the listing and the addresses) has a form clearly its own at
// every text size from 3 (the miniature screen of the zoom window) to 8, on
// both screens, plain and in a narrowed line, at every resolution factor.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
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

constexpr int kX = 100, kY = 200;  // where the glyphs are drawn
constexpr int kAbove = 60, kBelow = 30;  // program rows read above and below the baseline

// The drawn frame pixels of one form as a bitmap: the rows around the
// baseline, the columns from the leftmost drawn one (a narrowed line may
// start earlier), and the drawn pixels once more as a list.
struct Form {
  int width = 0, height = 0;
  std::vector<uint8_t> bits;  // 1 where drawn, row by row
  std::vector<std::pair<int, int>> ink;

  bool At(int x, int y) const {
    return x >= 0 && y >= 0 && x < width && y < height && bits[y * width + x] != 0;
  }
};

// The form in program columns from..to around the baseline.
Form FormIn(int from, int to) {
  const int k = ResolutionFactor();
  const int top = (kY - kAbove) * k, rows = (kAbove + kBelow) * k;
  const int first = from * k, columns = (to + 1 - from) * k;
  const uint8_t* frame = FramePixels();
  int left = columns;
  for (int y = 0; y < rows; ++y)
    for (int x = 0; x < left; ++x)
      if (frame[(top + y) * FrameWidth() + first + x] == 5) left = x;
  Form form;
  form.width = std::max(columns - left, 0);
  form.height = rows;
  form.bits.assign(static_cast<std::size_t>(form.width) * rows, 0);
  for (int y = 0; y < rows; ++y)
    for (int x = 0; x < form.width; ++x)
      if (frame[(top + y) * FrameWidth() + first + left + x] == 5) {
        form.bits[y * form.width + x] = 1;
        form.ink.push_back({x, y});
      }
  return form;
}

// The form of `c`: alone, or the first of "c c" narrowed to four fifths, as a
// line too wide for its place is.
Form FormOf(char c, const GlyphCase& gc) {
  SetFillStyle(SolidFill, 0);
  Bar(0, kY - kAbove, GetMaxX(), kY + kBelow);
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
  return FormIn(kX - 4, kX + advance - 1);
}

// Pixels in one form and not the other, the forms laid over each other at
// the shift (up to a program pixel each way) where they match best: a form
// that is another one moved is no form of its own.
std::size_t Difference(const Form& a, const Form& b, int k) {
  std::size_t best = a.ink.size() + b.ink.size();
  for (int dy = -k; dy <= k; ++dy)
    for (int dx = -k; dx <= k; ++dx) {
      std::size_t both = 0;
      for (const auto& [x, y] : b.ink) both += a.At(x + dx, y + dy) ? 1 : 0;
      best = std::min(best, a.ink.size() + b.ink.size() - 2 * both);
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
  std::vector<Form> forms;
  for (char c : kMeaningful) {
    forms.push_back(FormOf(c, gc));
    EXPECT_FALSE(forms.back().ink.empty()) << c << " draws nothing";
  }
  // Two program pixels apart at the least (a comma is a point with a tail),
  // or all of the smaller form where it has fewer (a point against a colon).
  const std::size_t twoPixels = 2 * gc.factor * gc.factor;
  for (std::size_t i = 0; i < forms.size(); ++i)
    for (std::size_t j = i + 1; j < forms.size(); ++j)
      EXPECT_GE(Difference(forms[i], forms[j], gc.factor),
                std::min({twoPixels, forms[i].ink.size(), forms[j].ink.size()}))
          << "'" << kMeaningful[i] << "' and '" << kMeaningful[j] << "' look alike";
}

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
