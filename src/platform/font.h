// The stroked font inside the platform layer: the glyph table generated from
// the Hershey "futural" font by tools/fontgen, UTF-8 decoding, and the layout
// of a text into 1-pixel stroke segments at a user char size (hand-fitted
// pixel rows at the two smallest sizes).
// Coordinates in the table are half Hershey units; y grows downwards and the
// baseline (bottom of the capitals) is Hershey y = 9. Natural size: 0.3 px per unit.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// One vertex; both coordinates kFontPenUp lift the pen.
struct FontVertex {
  int8_t x, y;
};
constexpr int8_t kFontPenUp = -128;

// One glyph: its code point, left and right edge, and its vertices.
struct FontGlyph {
  uint32_t codepoint;
  int16_t left, right;  // the advance is right - left
  uint32_t first;       // index of the first vertex in kFontVertices
  uint32_t count;       // number of vertices (pen-ups included)
};

// Defined in the generated font_table.cpp: ASCII 32..126 in order, then the extras.
extern const FontVertex kFontVertices[];
extern const FontGlyph kFontGlyphs[];
extern const std::size_t kFontGlyphCount;

// Half Hershey units of the baseline and of the top of the capitals.
constexpr int kFontBaseline = 18;
constexpr int kFontCapTop = -24;

// User char size: multx/divx horizontally, multy/divy vertically.
struct FontScale {
  int multx = 1, divx = 1, multy = 1, divy = 1;
};

// A line from (x1, y1) to (x2, y2), endpoints included, drawn with a square
// pen of `pen` pixels whose top-left corner follows the line.
struct StrokeSegment {
  int x1, y1, x2, y2;
  int pen = 1;
};

// A row of `length` pixels of a hand-fitted glyph, from (x, y) rightwards;
// x from the glyph origin, y from the baseline (negative upwards).
struct FittedRun {
  int x, y, length;
};

// The pixels one glyph of a laid-out text covers, corners inclusive, in the
// pixels of the layout's factor; empty (x2 < x1) for a blank or a missing glyph.
struct InkBox {
  int x1 = 0, y1 = 0, x2 = -1, y2 = -1;
  bool Empty() const { return x2 < x1; }
  // Grows the box to hold `more` too; an empty `more` adds nothing.
  void Join(const InkBox& more);
  bool operator==(const InkBox&) const = default;
};

// Glyph of a code point, or nullptr when the font has none.
const FontGlyph* FindGlyph(char32_t codepoint);
// Hand-fitted pixel form of a glyph at this char size (natural size and 6/5,
// and their shorter faces for 640 x 350; 3/5 and 4/5 for the meaningful
// characters), or nullptr: then the glyph is drawn from its strokes. At
// resolution factor k > 1 the form is the k-times form (pixel art scaling, so
// diagonals gain detail; at 3/5 and 4/5 plain k x k blocks), in the k-times pixels.
const std::vector<FittedRun>* FindFittedGlyph(char32_t codepoint, const FontScale& scale,
                                              int factor = 1);
// Total advance of the text in half Hershey units.
int64_t TextAdvanceUnits(const std::string& utf8Text);
// Half Hershey units to pixels horizontally / vertically at the scale, rounded.
int64_t FontUnitsToPixelsX(int64_t halfUnits, const FontScale& scale);
int64_t FontUnitsToPixelsY(int64_t halfUnits, const FontScale& scale);
// Advance width of the text in pixels at the scale (truncated).
int TextAdvancePixels(const std::string& utf8Text, const FontScale& scale);
// Appends the strokes of the text; (x, y) is the left end of its baseline.
// At resolution factor k the strokes are in k-times pixels: glyphs start at k
// times their places, strokes are laid out at k times the detail and drawn k
// pixels thick. `inks`, when given, receives one box per code point of DecodeUtf8Lenient.
void LayoutText(const std::string& utf8Text, int x, int y, const FontScale& scale,
                std::vector<StrokeSegment>& out, int factor = 1,
                std::vector<InkBox>* inks = nullptr);
// As LayoutText, narrowed to `width` pixels by taking blank columns between
// the glyphs (one from each gap in turn; one column stays between any two
// glyphs, a glyph's form is never touched). Returns the pixels that could not be
// taken (0: the text is `width` wide or narrower) and the width in `laidOut`.
// The gaps are measured on the pixels of factor 1; `factor` and `inks` as for LayoutText.
int LayoutTextInWidth(const std::string& utf8Text, int x, int y, const FontScale& scale, int width,
                      std::vector<StrokeSegment>& out, int& laidOut, int factor = 1,
                      std::vector<InkBox>* inks = nullptr);
