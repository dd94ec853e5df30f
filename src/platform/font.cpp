// Stroked font: UTF-8 decoding, glyph lookup and text layout into pixel strokes.
#include "platform/font.h"

#include <algorithm>
#include <limits>

#include "core/utf8.h"

// Pixel coordinates are kept well inside int so that later arithmetic cannot overflow.
static constexpr int64_t kCoordLimit = int64_t{1} << 30;

static int ClampCoord(int64_t v) {
  return static_cast<int>(std::clamp(v, -kCoordLimit, kCoordLimit));
}

static bool ScaleUsable(const FontScale& s) {
  return s.multx > 0 && s.divx > 0 && s.multy > 0 && s.divy > 0;
}

// num / den rounded to the nearest integer, halves upwards (den > 0).
static int64_t RoundDiv(__int128 num, __int128 den) {
  __int128 n = 2 * num + den, d = 2 * den;
  __int128 q = n / d;
  if (n % d != 0 && n < 0) --q;  // floor for negative values
  return static_cast<int64_t>(q);
}

const FontGlyph* FindGlyph(char32_t codepoint) {
  if (codepoint >= 32 && codepoint <= 126 && kFontGlyphCount >= 95) {
    return &kFontGlyphs[codepoint - 32];
  }
  for (std::size_t i = 95; i < kFontGlyphCount; ++i) {
    if (kFontGlyphs[i].codepoint == codepoint) return &kFontGlyphs[i];
  }
  return nullptr;
}

int64_t TextAdvanceUnits(const std::string& utf8Text) {
  int64_t total = 0;
  for (char32_t cp : DecodeUtf8Lenient(utf8Text)) {
    if (const FontGlyph* g = FindGlyph(cp)) total += g->right - g->left;
  }
  return total;
}

int64_t FontUnitsToPixelsX(int64_t halfUnits, const FontScale& scale) {
  if (!ScaleUsable(scale)) return 0;
  return RoundDiv(static_cast<__int128>(halfUnits) * 3 * scale.multx,
                  static_cast<__int128>(20) * scale.divx);
}

int64_t FontUnitsToPixelsY(int64_t halfUnits, const FontScale& scale) {
  if (!ScaleUsable(scale)) return 0;
  return RoundDiv(static_cast<__int128>(halfUnits) * 3 * scale.multy,
                  static_cast<__int128>(20) * scale.divy);
}

int TextAdvancePixels(const std::string& utf8Text, const FontScale& scale) {
  if (!ScaleUsable(scale)) return 0;
  __int128 px = static_cast<__int128>(TextAdvanceUnits(utf8Text)) * 3 * scale.multx /
                (static_cast<__int128>(20) * scale.divx);
  return ClampCoord(static_cast<int64_t>(std::min<__int128>(px, kCoordLimit)));
}

// Appends the strokes of one glyph with its origin at (origin, y), both in
// pixels of factor 1; the strokes are in pixels of `factor`.
static void LayoutGlyph(char32_t cp, const FontGlyph& g, int64_t origin, int y,
                        const FontScale& scale, int factor, std::vector<StrokeSegment>& out) {
  const int k = factor;
  if (const std::vector<FittedRun>* runs = FindFittedGlyph(cp, scale, k)) {
    for (const FittedRun& r : *runs) {
      int x1 = ClampCoord(k * origin + r.x), row = ClampCoord(int64_t{k} * y + r.y);
      out.push_back({x1, row, ClampCoord(k * origin + r.x + r.length - 1), row, 1});
    }
    return;
  }
  const FontScale fine{scale.multx * k, scale.divx, scale.multy * k, scale.divy};
  const int64_t deviceOrigin = k * origin, deviceY = int64_t{k} * y;
  // One pen-down run at a time. A closed loop of the run that covers no more
  // than 2 x 2 pixels (of factor 1) is a dot (point, colon, the dot of i) and
  // is drawn as a full 2 x 2 block, so a point never shrinks to a speck; a
  // tail leaving such a dot (comma, semicolon) reaches two rows below it.
  struct Vertex {
    int fx, fy;  // font units
    int px, py;  // frame pixels
  };
  std::vector<Vertex> run;
  auto strokes = [&out, k](const std::vector<Vertex>& v, std::size_t from) {
    for (std::size_t i = from + 1; i < v.size(); ++i)
      out.push_back({v[i - 1].px, v[i - 1].py, v[i].px, v[i].py, k});
  };
  auto endRun = [&]() {
    if (run.empty()) return;
    std::size_t loopEnd = run.size() == 1 ? 0 : run.size();
    for (std::size_t i = 3; loopEnd == run.size() && i < run.size(); ++i)
      if (run[i].fx == run[0].fx && run[i].fy == run[0].fy) loopEnd = i;
    if (loopEnd == run.size()) {
      strokes(run, 0);
      run.clear();
      return;
    }
    int x1 = run[0].px, x2 = x1, y1 = run[0].py, y2 = y1;
    for (std::size_t i = 0; i <= loopEnd; ++i) {
      x1 = std::min(x1, run[i].px), x2 = std::max(x2, run[i].px);
      y1 = std::min(y1, run[i].py), y2 = std::max(y2, run[i].py);
    }
    if (x2 - x1 > k || y2 - y1 > k) {
      strokes(run, 0);
      run.clear();
      return;
    }
    for (int row : {y2 - k, y2}) out.push_back({x1, row, x1 + k, row, k});
    if (loopEnd + 1 < run.size()) {
      int bottom = run[loopEnd].py;
      for (std::size_t i = loopEnd; i < run.size(); ++i) bottom = std::max(bottom, run[i].py);
      if (bottom >= y2 + 2 * k)
        strokes(run, loopEnd);
      else
        out.push_back({x1 + k, y2 + k, x1, y2 + 2 * k, k});  // too short a tail
    }
    run.clear();
  };
  for (uint32_t i = 0; i < g.count; ++i) {
    const FontVertex& v = kFontVertices[g.first + i];
    if (v.x == kFontPenUp && v.y == kFontPenUp) {
      endRun();
      continue;
    }
    run.push_back({v.x, v.y, ClampCoord(deviceOrigin + FontUnitsToPixelsX(v.x - g.left, fine)),
                   ClampCoord(deviceY + FontUnitsToPixelsY(v.y - kFontBaseline, fine))});
  }
  endRun();
}

void InkBox::Join(const InkBox& more) {
  if (more.Empty()) return;
  if (Empty()) {
    *this = more;
    return;
  }
  *this = {std::min(x1, more.x1), std::min(y1, more.y1), std::max(x2, more.x2),
           std::max(y2, more.y2)};
}

// The box of the strokes out[from..]: each stroke's pen covers `pen` pixels right and down.
static InkBox InkOf(const std::vector<StrokeSegment>& out, std::size_t from) {
  InkBox box;
  for (std::size_t i = from; i < out.size(); ++i) {
    const StrokeSegment& s = out[i];
    box.Join({std::min(s.x1, s.x2), std::min(s.y1, s.y2), std::max(s.x1, s.x2) + s.pen - 1,
              std::max(s.y1, s.y2) + s.pen - 1});
  }
  return box;
}

void LayoutText(const std::string& utf8Text, int x, int y, const FontScale& scale,
                std::vector<StrokeSegment>& out, int factor, std::vector<InkBox>* inks) {
  if (inks) inks->clear();
  if (!ScaleUsable(scale) || factor < 1) return;
  int64_t pen = 0;  // half units from the start of the text
  for (char32_t cp : DecodeUtf8Lenient(utf8Text)) {
    const FontGlyph* g = FindGlyph(cp);
    const std::size_t from = out.size();
    // Each glyph starts on a whole pixel, so a character looks the same
    // wherever it stands in the text.
    if (g) {
      LayoutGlyph(cp, *g, x + FontUnitsToPixelsX(pen, scale), y, scale, factor, out);
      pen += g->right - g->left;
    }
    if (inks) inks->push_back(InkOf(out, from));
  }
}

int LayoutTextInWidth(const std::string& utf8Text, int x, int y, const FontScale& scale, int width,
                      std::vector<StrokeSegment>& out, int& laidOut, int factor,
                      std::vector<InkBox>* inks) {
  laidOut = TextAdvancePixels(utf8Text, scale);
  if (inks) inks->clear();
  if (!ScaleUsable(scale) || factor < 1) return 0;
  // Each inked glyph: its code point and its index in the text, plain origin
  // and ink columns at factor 1.
  struct Placed {
    char32_t cp;
    std::size_t index;
    const FontGlyph* glyph;
    std::vector<StrokeSegment> strokes;
    int64_t origin;
    int inkLeft, inkRight;
  };
  std::vector<Placed> glyphs;
  int64_t pen = 0;
  const std::u32string text = DecodeUtf8Lenient(utf8Text);
  if (inks) inks->assign(text.size(), InkBox{});
  for (std::size_t index = 0; index < text.size(); ++index) {
    const char32_t cp = text[index];
    const FontGlyph* g = FindGlyph(cp);
    if (!g) continue;
    Placed p{cp, index, g, {}, FontUnitsToPixelsX(pen, scale), 0, -1};
    pen += g->right - g->left;
    LayoutGlyph(cp, *g, 0, y, scale, 1, p.strokes);
    if (p.strokes.empty()) continue;  // a blank: part of the gap around it
    p.inkLeft = std::min(p.strokes[0].x1, p.strokes[0].x2);
    p.inkRight = std::max(p.strokes[0].x1, p.strokes[0].x2);
    for (const StrokeSegment& s : p.strokes) {
      p.inkLeft = std::min({p.inkLeft, s.x1, s.x2});
      p.inkRight = std::max({p.inkRight, s.x1, s.x2});
    }
    glyphs.push_back(std::move(p));
  }
  // Gap k lies before glyph k; gap n after the last one. Inner gaps keep one column.
  const std::size_t n = glyphs.size();
  std::vector<int64_t> room(n + 1, 0), taken(n + 1, 0);
  for (std::size_t k = 0; k <= n; ++k) {
    const int64_t left = k == 0 ? 0 : glyphs[k - 1].origin + glyphs[k - 1].inkRight + 1;
    const int64_t right = k == n ? laidOut : glyphs[k].origin + glyphs[k].inkLeft;
    const int64_t keep = (k == 0 || k == n) ? 0 : 1;
    room[k] = std::max<int64_t>(0, right - left - keep);
  }
  // One column from each gap in turn, so the glyphs keep their relative
  // places: the two ends first, then the inner gaps from both ends inwards.
  std::vector<std::size_t> order{0, n};
  for (std::size_t lo = 1, hi = n - 1; n > 0 && lo <= hi; ++lo, --hi) {
    order.push_back(lo);
    if (hi != lo) order.push_back(hi);
  }
  int64_t excess = int64_t{laidOut} - width;
  for (bool tookAny = true; excess > 0 && tookAny;) {
    tookAny = false;
    for (std::size_t k : order) {
      if (excess == 0) break;
      if (taken[k] >= room[k]) continue;
      ++taken[k];
      --excess;
      tookAny = true;
    }
  }
  int64_t shift = 0;
  for (std::size_t k = 0; k < n; ++k) {
    shift += taken[k];
    const std::size_t from = out.size();
    LayoutGlyph(glyphs[k].cp, *glyphs[k].glyph, x + glyphs[k].origin - shift, y, scale, factor,
                out);
    if (inks) (*inks)[glyphs[k].index] = InkOf(out, from);
  }
  shift += taken[n];
  laidOut = static_cast<int>(laidOut - shift);
  return static_cast<int>(std::max<int64_t>(0, excess));
}
