// Stroked font: glyph table, UTF-8, metrics, column layout of byte texts,
// umlauts, justification and char size scaling, checked on pixels.
#include "platform/font.h"
#include "core/utf8.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "platform/graphics.h"

namespace {

class Text : public ::testing::Test {
 protected:
  void SetUp() override {
    int driver = 0, mode = 0;
    InitGraph(driver, mode, "");
    SetColor(5);
    SetTextJustify(LeftText, BottomText);
    SetUserCharSize(1, 1, 1, 1);
  }

  struct Box {
    int x1 = 1 << 30, y1 = 1 << 30, x2 = -1, y2 = -1;
    bool Empty() const { return x2 < 0; }
  };
  // Bounding box of the drawn (colour 5) pixels within columns [from, to].
  static Box InkBox(int from = 0, int to = 639) {
    Box b;
    for (int y = 0; y < FrameHeight(); ++y)
      for (int x = std::max(from, 0); x <= std::min(to, FrameWidth() - 1); ++x)
        if (GetPixel(x, y) == 5) {
          b.x1 = std::min(b.x1, x), b.y1 = std::min(b.y1, y);
          b.x2 = std::max(b.x2, x), b.y2 = std::max(b.y2, y);
        }
    return b;
  }
  // The drawn pixels in rows from..to (all rows by default).
  static std::set<std::pair<int, int>> Ink(int from = 0, int to = 1 << 30) {
    std::set<std::pair<int, int>> s;
    const uint8_t* p = FramePixels();
    for (int y = std::max(from, 0); y <= std::min(to, FrameHeight() - 1); ++y)
      for (int x = 0; x < FrameWidth(); ++x)
        if (p[y * FrameWidth() + x] == 5) s.insert({x, y});
    return s;
  }
  // The ink of `text` drawn alone at (x, y), at most 40 rows high.
  static std::set<std::pair<int, int>> InkOf(const std::string& text, int x, int y) {
    ClearDevice();
    OutTextXY(x, y, text);
    return Ink(y - 40, y + 20);
  }
};

TEST(FontTable, HoldsAsciiInOrderAndTheGermanExtras) {
  ASSERT_GE(kFontGlyphCount, 95u);
  for (char32_t c = 32; c <= 126; ++c) {
    const FontGlyph* g = FindGlyph(c);
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->codepoint, c);
    EXPECT_GT(g->right - g->left, 0) << "glyph " << static_cast<int>(c);
  }
  for (char32_t c : {U'ä', U'ö', U'ü', U'Ä', U'Ö', U'Ü', U'ß'}) {
    ASSERT_NE(FindGlyph(c), nullptr) << static_cast<int>(c);
    EXPECT_GT(FindGlyph(c)->count, 0u);
  }
  for (char32_t c : {U'\t', U'\x7f', U'é', U'€', U'\U0001F600'}) EXPECT_EQ(FindGlyph(c), nullptr);
  EXPECT_EQ(FindGlyph(U' ')->count, 0u);  // the blank has an advance and no strokes
}

TEST(FontUtf8, DecodesAndSkipsMalformedBytes) {
  const std::pair<std::string, std::u32string> cases[] = {
      // clang-format off
      {"Ab", U"Ab"},
      {"\xC3\xA4\xC3\x9F", U"äß"},
      {"\xE2\x82\xAC", U"€"},
      {"\xF0\x9F\x98\x80", U"\U0001F600"},
      {"\xC3", U""},                 // truncated
      {"\xC3(", U"("},               // bad continuation
      {"\xC0\xAF", U""},             // overlong
      {"\xED\xA0\x80", U""},         // surrogate
      {"\xF4\x90\x80\x80", U""},     // above U+10FFFF
      {"\x80x\xFF", U"x"},           // stray bytes
      // clang-format on
  };
  for (const auto& [in, out] : cases) EXPECT_EQ(DecodeUtf8Lenient(in), out) << in;
}

TEST_F(Text, HexDigitsBlankAndColonAdvanceSixPixelsAtNaturalSize) {
  for (char c : std::string("0123456789ABCDEF :")) {
    EXPECT_EQ(TextWidth(std::string(1, c)), 6) << c;
  }
  EXPECT_EQ(TextWidth("80: 01 02"), 54);
  EXPECT_EQ(TextWidth("\x01\xE2\x82\xAC\xC3"), 0);  // nothing outside the font has width
  OutTextXY(100, 100, "\x01\xE2\x82\xAC\xC3");
  EXPECT_TRUE(Ink().empty());
}

TEST_F(Text, DataLineBytesFallUnderTheirColumnMarksAtPitchEighteen) {
  // A Datensegment line at text size 5 on 640 x 480, centred at x0 + 88 with x0 = 0;
  // column mark m covers x 12 + 18m .. 26 + 18m.
  SetTextJustify(CenterText, BottomText);
  SetUserCharSize(5, 5, 5, 5);
  OutTextXY(88, 100, "80: 5A 5A 5A 5A 5A 5A 5A 5A");
  Box address = InkBox(0, 29);
  EXPECT_FALSE(address.Empty());
  EXPECT_LT(address.x2, 12 + 18);  // "80:" stays left of the first mark
  std::vector<int> firstColumn;
  for (int m = 1; m <= 8; ++m) {
    Box mark = InkBox(12 + 18 * m, 26 + 18 * m);
    ASSERT_FALSE(mark.Empty()) << "byte " << m;
    // Nothing of byte m spills onto the gaps between the marks.
    EXPECT_TRUE(InkBox(27 + 18 * m, 29 + 18 * m).Empty()) << "byte " << m;
    firstColumn.push_back(mark.x1);
  }
  for (int m = 1; m < 8; ++m) EXPECT_EQ(firstColumn[m] - firstColumn[m - 1], 18) << m;
}

TEST_F(Text, BitTextNibblesStayOnTheirSideOfTheDivider) {
  // Register row: bit text centred at x 67, nibble cells 27..65 and 65..103.
  SetTextJustify(CenterText, BottomText);
  for (int size : {5, 7}) {
    SCOPED_TRACE(size);
    ClearDevice();
    SetUserCharSize(size, 5, size, 5);
    OutTextXY(67, 100, "1010 0101");
    Box high = InkBox(0, 65), low = InkBox(65, 639);
    EXPECT_GT(high.x1, 27);
    EXPECT_LT(high.x2, 65);
    EXPECT_GT(low.x1, 65);
    EXPECT_LT(low.x2, 103);
  }
}

TEST_F(Text, UmlautsAreTheBaseLetterWithTwoDotsAbove) {
  const std::pair<const char*, const char*> pairs[] = {{"\xC3\x84", "A"}, {"\xC3\x96", "O"},
                                                       {"\xC3\x9C", "U"}, {"\xC3\xA4", "a"},
                                                       {"\xC3\xB6", "o"}, {"\xC3\xBC", "u"}};
  for (int size : {5, 10}) {
    SetUserCharSize(size, 5, size, 5);
    for (const auto& [umlaut, base] : pairs) {
      SCOPED_TRACE(testing::Message() << base << " size " << size);
      EXPECT_EQ(TextWidth(umlaut), TextWidth(base));
      std::set<std::pair<int, int>> plain = InkOf(base, 100, 200);
      std::set<std::pair<int, int>> dotted = InkOf(umlaut, 100, 200);
      int top = 1 << 30, left = 1 << 30, right = -1;
      for (auto [x, y] : plain)
        top = std::min(top, y), left = std::min(left, x), right = std::max(right, x);
      bool leftDot = false, rightDot = false;
      for (auto [x, y] : dotted) {
        if (plain.count({x, y})) continue;
        EXPECT_LT(y, top) << "extra pixel not above the letter at " << x << "," << y;
        if (x < (left + right) / 2) leftDot = true;
        if (x > (left + right) / 2) rightDot = true;
      }
      EXPECT_TRUE(leftDot);
      EXPECT_TRUE(rightDot);
      for (const auto& p : plain) EXPECT_TRUE(dotted.count(p)) << "base letter changed";
    }
  }
  SetUserCharSize(1, 1, 1, 1);
  EXPECT_FALSE(InkOf("\xC3\x9F", 100, 200).empty());  // our sharp s
  EXPECT_GT(TextWidth("\xC3\x9F"), 3);
}

TEST_F(Text, BaselineAndJustificationPlaceTheText) {
  // BottomText: the bottom of the capitals on y; capitals about 6 px high.
  OutTextXY(100, 200, "E");
  Box e = InkBox();
  EXPECT_EQ(e.y2, 200);
  EXPECT_EQ(e.y1, 194);
  const std::string text = "ABC 12:";
  int w = TextWidth(text);
  std::set<std::pair<int, int>> left = InkOf(text, 300, 200);
  SetTextJustify(CenterText, BottomText);
  EXPECT_EQ(InkOf(text, 300 + w / 2, 200), left);
  SetTextJustify(RightText, BottomText);
  EXPECT_EQ(InkOf(text, 300 + w, 200), left);
  SetTextJustify(LeftText, TopText);
  EXPECT_EQ(InkOf(text, 300, 194), left);  // TopText: the top of the capitals on y
  SetTextJustify(7, 9);                    // unknown values keep the justification
  EXPECT_EQ(InkOf(text, 300, 194), left);
}

TEST_F(Text, UserCharSizeScalesEachAxisOnItsOwn) {
  const std::string text = "E0";
  OutTextXY(100, 200, text);
  Box natural = InkBox();
  int naturalWidth = TextWidth(text);
  struct Case {
    int mx, dx, my, dy;
    double sx, sy;
  };
  const Case cases[] = {{2, 1, 2, 1, 2, 2},
                        {10, 5, 10, 5, 2, 2},
                        {1, 1, 3, 1, 1, 3},
                        {3, 1, 1, 1, 3, 1},
                        {7, 5, 7, 5, 1.4, 1.4}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.mx << "/" << c.dx << " " << c.my << "/" << c.dy);
    SetUserCharSize(c.mx, c.dx, c.my, c.dy);
    EXPECT_EQ(TextWidth(text), static_cast<int>(naturalWidth * c.sx));
    ClearDevice();
    OutTextXY(100, 200, text);
    Box b = InkBox();
    EXPECT_EQ(b.y2, 200);  // the baseline stays
    EXPECT_NEAR(b.x2 - b.x1 + 1, (natural.x2 - natural.x1 + 1) * c.sx, c.sx + 1);
    EXPECT_NEAR(b.y2 - b.y1 + 1, (natural.y2 - natural.y1 + 1) * c.sy, c.sy + 1);
  }
  SetUserCharSize(2, 0, 2, 1);  // a zero divisor is refused; the size stays
  EXPECT_EQ(TextWidth(text), static_cast<int>(naturalWidth * 1.4));
  SetUserCharSize(0, 1, 0, 1);  // zero size: no extent, nothing drawn
  EXPECT_EQ(TextWidth(text), 0);
  ClearDevice();
  OutTextXY(100, 200, text);
  EXPECT_TRUE(Ink().empty());
}

TEST_F(Text, StrokesAreOnePixelWhateverTheLineThickness) {
  SetUserCharSize(10, 5, 10, 5);
  std::set<std::pair<int, int>> thin = InkOf("MOV A,0C", 100, 200);
  SetLineStyle(SolidLine, 0, ThickWidth);
  EXPECT_EQ(InkOf("MOV A,0C", 100, 200), thin);
}

// Text sizes 5 and 6 on 640 x 480: natural size and 6/5 of it.
TEST_F(Text, SmallSizesKeepTheShapesOfTheGlyphs) {
  for (int size : {5, 6}) {
    SCOPED_TRACE(testing::Message() << "size " << size);
    SetUserCharSize(size, 5, size, 5);
    // Letters and digits drawn symmetrically come out symmetric.
    for (char c : std::string("08AHMOTUVWXY")) {
      std::set<std::pair<int, int>> ink = InkOf(std::string(1, c), 100, 200);
      Box b = InkBox();
      ASSERT_FALSE(b.Empty()) << c;
      for (auto [x, y] : ink) EXPECT_TRUE(ink.count({b.x1 + b.x2 - x, y})) << c << " at " << x;
    }
    // The comma reaches below the baseline, the point does not.
    InkOf(",", 100, 200);
    EXPECT_GT(InkBox().y2, 200);
    InkOf(".", 100, 200);
    EXPECT_EQ(InkBox().y2, 200);
    EXPECT_NE(InkOf("8", 100, 200), InkOf("B", 100, 200));
    EXPECT_NE(InkOf("0", 100, 200), InkOf("8", 100, 200));
    // A point or comma after a letter or digit stays apart from it, wherever
    // the pair stands (the prefixes move it across the pixel grid); j and q
    // never stand before one.
    for (char c : std::string("0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghiklmnoprstuvwxyz")) {
      for (const char* mark : {".", ","}) {
        for (int n = 0; n < 8; ++n) {
          std::string prefix(static_cast<std::size_t>(n), 'i');
          std::set<std::pair<int, int>> letter = InkOf(prefix + c, 100, 200);
          for (auto [x, y] : InkOf(prefix + c + mark, 100, 200)) {
            if (letter.count({x, y})) continue;
            for (auto [dx, dy] : {std::pair{-1, 0}, {1, 0}, {0, -1}, {0, 1}})
              EXPECT_FALSE(letter.count({x + dx, y + dy})) << c << mark << " after " << n;
          }
        }
      }
    }
    // No glyph reaches past the start of the next one.
    for (std::size_t i = 0; i < kFontGlyphCount; ++i) {
      const FontGlyph& g = kFontGlyphs[i];
      if (g.codepoint == ' ') continue;
      InkOf(EncodeUtf8(g.codepoint), 100, 200);
      Box b = InkBox();
      ASSERT_FALSE(b.Empty()) << std::hex << g.codepoint;
      EXPECT_GE(b.x1, 100) << std::hex << g.codepoint;
      EXPECT_LE(b.x2, 100 + (g.right - g.left) * 3 * size / 100) << std::hex << g.codepoint;
    }
  }
}

TEST_F(Text, TextOffTheScreenIsClipped) {
  SetUserCharSize(30000, 1, 30000, 1);
  OutTextXY(-1000000, 1000000, "WWWW");
  OutTextXY(2000000000, -2000000000, "\xC3\x84");
  SetUserCharSize(10, 5, 10, 5);
  OutTextXY(-3, 2, "HALLO");  // cut at the left and top edges
  EXPECT_FALSE(Ink().empty());
}

}  // namespace

namespace {

using Pixels = std::set<std::pair<int, int>>;

Pixels PixelsOf(const std::vector<FittedRun>& runs) {
  Pixels p;
  for (const FittedRun& r : runs)
    for (int i = 0; i < r.length; ++i) p.insert({r.x + i, r.y});
  return p;
}

// At factors 2 to 4 the fitted forms keep every pixel of the plain form whole
// (a square corner stays square: B does not turn into 8), add ink only beside
// it, and smooth diagonals: the slash gains pixels between its steps.
TEST(FittedForms, LargerFactorsKeepEveryPixelWholeAndSmoothDiagonals) {
  const FontScale faces[] = {{1, 1, 1, 1}, {6, 5, 6, 5}, {1, 1, 3, 5}, {6, 5, 4, 5}};
  for (const FontScale& face : faces)
    for (int k = 2; k <= 4; ++k)
      for (char32_t c = 33; c <= 126; ++c) {
        const std::vector<FittedRun>* plain = FindFittedGlyph(c, face);
        const std::vector<FittedRun>* large = FindFittedGlyph(c, face, k);
        ASSERT_NE(plain, nullptr) << static_cast<int>(c);
        ASSERT_NE(large, nullptr) << static_cast<int>(c);
        const Pixels small = PixelsOf(*plain), big = PixelsOf(*large);
        Pixels blocks;
        for (const auto& [x, y] : small)
          for (int j = 0; j < k; ++j)
            for (int i = 0; i < k; ++i) blocks.insert({x * k + i, y * k + j});
        for (const auto& p : blocks)
          ASSERT_TRUE(big.count(p))
              << "'" << static_cast<char>(c) << "' at factor " << k << " lost a part of a pixel";
        for (const auto& [x, y] : big) {
          const int px = x >= 0 ? x / k : (x - k + 1) / k, py = y >= 0 ? y / k : (y - k + 1) / k;
          bool besideInk = false;
          for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx) besideInk |= small.count({px + dx, py + dy}) > 0;
          ASSERT_TRUE(besideInk) << "'" << static_cast<char>(c) << "' at factor " << k;
        }
        if (c == U'/') EXPECT_GT(big.size(), blocks.size()) << "factor " << k;
      }
}

}  // namespace
