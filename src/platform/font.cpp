// Stroked font: UTF-8 decoding, glyph lookup and text layout into pixel strokes.
#include "platform/font.h"

#include <algorithm>
#include <limits>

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

std::u32string DecodeUtf8(const std::string& text) {
  std::u32string out;
  std::size_t i = 0, n = text.size();
  while (i < n) {
    unsigned char b = static_cast<unsigned char>(text[i]);
    int len = 0;
    char32_t cp = 0, min = 0;
    if (b < 0x80) {
      out.push_back(b);
      ++i;
      continue;
    } else if ((b & 0xE0) == 0xC0) {
      len = 2, cp = b & 0x1F, min = 0x80;
    } else if ((b & 0xF0) == 0xE0) {
      len = 3, cp = b & 0x0F, min = 0x800;
    } else if ((b & 0xF8) == 0xF0) {
      len = 4, cp = b & 0x07, min = 0x10000;
    } else {
      ++i;  // stray continuation byte or invalid lead byte
      continue;
    }
    bool ok = i + len <= n;
    for (int k = 1; ok && k < len; ++k) {
      unsigned char c = static_cast<unsigned char>(text[i + k]);
      if ((c & 0xC0) != 0x80) ok = false;
      else cp = (cp << 6) | (c & 0x3F);
    }
    if (!ok || cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
      ++i;  // skip the lead byte only; the rest is looked at again
      continue;
    }
    out.push_back(cp);
    i += len;
  }
  return out;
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
  for (char32_t cp : DecodeUtf8(utf8Text)) {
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

void LayoutText(const std::string& utf8Text, int x, int y, const FontScale& scale,
                std::vector<StrokeSegment>& out) {
  if (!ScaleUsable(scale)) return;
  int64_t pen = 0;  // half units from the start of the text
  for (char32_t cp : DecodeUtf8(utf8Text)) {
    const FontGlyph* g = FindGlyph(cp);
    if (!g) continue;
    // Each glyph starts on a whole pixel, so a character looks the same
    // wherever it stands in the text.
    const int64_t origin = x + FontUnitsToPixelsX(pen, scale);
    pen += g->right - g->left;
    if (const std::vector<FittedRun>* runs = FindFittedGlyph(cp, scale)) {
      for (const FittedRun& r : *runs) {
        int x1 = ClampCoord(origin + r.x), row = ClampCoord(int64_t{y} + r.y);
        out.push_back({x1, row, ClampCoord(origin + r.x + r.length - 1), row});
      }
      continue;
    }
    bool down = false;
    int lastX = 0, lastY = 0;
    bool single = false;  // a stroke of one vertex so far
    for (uint32_t k = 0; k < g->count; ++k) {
      const FontVertex& v = kFontVertices[g->first + k];
      if (v.x == kFontPenUp && v.y == kFontPenUp) {
        if (down && single) out.push_back({lastX, lastY, lastX, lastY});
        down = false;
        continue;
      }
      int px = ClampCoord(origin + FontUnitsToPixelsX(v.x - g->left, scale));
      int py = ClampCoord(y + FontUnitsToPixelsY(v.y - kFontBaseline, scale));
      if (down) {
        out.push_back({lastX, lastY, px, py});
        single = false;
      } else {
        single = true;
      }
      down = true;
      lastX = px;
      lastY = py;
    }
    if (down && single) out.push_back({lastX, lastY, lastX, lastY});
  }
}
