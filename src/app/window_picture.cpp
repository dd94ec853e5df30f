// The window's picture: fit, change detection and scaling.
#include "app/window_picture.h"

#include <algorithm>
#include <cstring>

int ChooseResolutionFactor(int areaW, int areaH, int logicalW, int logicalH, int fixedK) {
  if (fixedK >= 1 && fixedK <= 4) return fixedK;
  int k = 1;
  if (logicalW <= 0 || logicalH <= 0) return k;
  while (k < 4 && logicalW * (k + 1) <= areaW && logicalH * (k + 1) <= areaH) k++;
  return k;
}

PixelRect FitPicture(int outW, int outH, int picW, int picH) {
  PixelRect r;
  if (outW <= 0 || outH <= 0 || picW <= 0 || picH <= 0) return r;
  // Width-bound when outW / picW <= outH / picH; rounded to the nearest pixel.
  if (static_cast<long long>(outW) * picH <= static_cast<long long>(outH) * picW) {
    r.w = outW;
    r.h = static_cast<int>((2LL * picH * outW + picW) / (2LL * picW));
  } else {
    r.h = outH;
    r.w = static_cast<int>((2LL * picW * outH + picH) / (2LL * picH));
  }
  r.w = std::clamp(r.w, 1, outW);
  r.h = std::clamp(r.h, 1, outH);
  r.x = (outW - r.w) / 2;
  r.y = (outH - r.h) / 2;
  return r;
}

int FillFactor(int areaW, int areaH, int logicalW, int logicalH) {
  PixelRect shown = FitPicture(areaW, areaH, logicalW, logicalH);
  int k = 1;
  while (k < 4 && (logicalW * k < shown.w || logicalH * k < shown.h)) k++;
  return k;
}

PictureFit FitToDesktop(int desktopW, int desktopH, int logicalW, int logicalH, int fixedK) {
  PictureFit fit;
  fit.k = ChooseResolutionFactor(desktopW, desktopH, logicalW, logicalH, fixedK);
  fit.dest = FitPicture(desktopW, desktopH, logicalW * fit.k, logicalH * fit.k);
  return fit;
}

bool FramePixelAt(const PixelRect& dest, int frameW, int frameH, int x, int y, int& fx, int& fy) {
  if (dest.w <= 0 || dest.h <= 0 || x < dest.x || y < dest.y || x >= dest.x + dest.w ||
      y >= dest.y + dest.h)
    return false;
  fx = static_cast<int>(static_cast<long long>(x - dest.x) * frameW / dest.w);
  fy = static_cast<int>(static_cast<long long>(y - dest.y) * frameH / dest.h);
  return true;
}

// First and last column where two rows differ; false when they are equal.
static bool RowDifference(const uint8_t* a, const uint8_t* b, int w, int& first, int& last) {
  if (std::memcmp(a, b, static_cast<std::size_t>(w)) == 0) return false;
  first = 0;
  while (a[first] == b[first]) first++;
  last = w - 1;
  while (a[last] == b[last]) last--;
  return true;
}

std::vector<PixelRect> ChangedRects(const uint8_t* before, const uint8_t* after, int w, int h) {
  // Rows this close together go into one rectangle: fewer, slightly larger updates.
  constexpr int JoinGap = 8;
  std::vector<PixelRect> rects;
  int top = -1, bottom = -1, left = 0, right = 0;
  for (int y = 0; y < h; y++) {
    std::size_t offset = static_cast<std::size_t>(y) * w;
    int first = 0, last = 0;
    if (!RowDifference(before + offset, after + offset, w, first, last)) continue;
    if (top >= 0 && y - bottom > JoinGap) {
      rects.push_back({left, top, right - left + 1, bottom - top + 1});
      top = -1;
    }
    if (top < 0) {
      top = y;
      left = first;
      right = last;
    }
    bottom = y;
    left = std::min(left, first);
    right = std::max(right, last);
  }
  if (top >= 0) rects.push_back({left, top, right - left + 1, bottom - top + 1});
  return rects;
}

std::vector<PictureScaler::Tap> PictureScaler::Taps(int srcN, int destN,
                                                    std::vector<int>& weights) {
  std::vector<Tap> taps(static_cast<std::size_t>(std::max(destN, 0)));
  weights.clear();
  for (int i = 0; i < destN; i++) {
    Tap& t = taps[static_cast<std::size_t>(i)];
    // The destination pixel covers [a, b) in units of 1/destN source pixels; each
    // source pixel weighs what of it is covered, the first taking the rounding.
    long long a = static_cast<long long>(i) * srcN, b = a + srcN;
    int first = static_cast<int>(a / destN), last = static_cast<int>((b - 1) / destN);
    t.first = first;
    t.at = static_cast<int>(weights.size());
    weights.push_back(0);
    int rest = 256;
    for (int j = first + 1; j <= last; j++) {
      long long covered =
          std::min(b, static_cast<long long>(j + 1) * destN) - static_cast<long long>(j) * destN;
      int w = static_cast<int>(covered * 256 / srcN);
      if (w == 0) break;
      weights.push_back(w);
      rest -= w;
    }
    weights[static_cast<std::size_t>(t.at)] = rest;
    t.count = static_cast<int>(weights.size()) - t.at;
  }
  return taps;
}

void PictureScaler::Prepare(int srcW, int srcH, int destW, int destH) {
  srcW_ = srcW;
  srcH_ = srcH;
  columns_ = Taps(srcW, destW, columnWeights_);
  rows_ = Taps(srcH, destH, rowWeights_);
  rowTaps_ = 1;
  for (const Tap& t : rows_) rowTaps_ = std::max(rowTaps_, t.count);
  identityColumns_ = srcW == destW;
}

// The destination range [from, to) whose pixels sample source pixels [first, first + n).
static void DestRange(int first, int n, int srcN, int destN, int& from, int& to) {
  long long lo = static_cast<long long>(first) * destN / srcN - 1;
  long long hi = (static_cast<long long>(first + n) * destN + srcN - 1) / srcN + 1;
  from = static_cast<int>(std::clamp<long long>(lo, 0, destN));
  to = static_cast<int>(std::clamp<long long>(hi, 0, destN));
}

PixelRect PictureScaler::Render(const uint8_t* src, const uint32_t* rgb,
                                const PixelPacking& packing, const PixelRect& changed,
                                uint32_t* out, int pitch) const {
  auto pack = [&](uint32_t r, uint32_t g, uint32_t b) {
    return (r << packing.redShift) | (g << packing.greenShift) | (b << packing.blueShift) |
           packing.opaque;
  };
  uint32_t native[256], red[256], green[256], blue[256];
  for (int i = 0; i < 256; i++) {
    uint32_t c = rgb[i & 15];
    red[i] = (c >> 16) & 0xFF;
    green[i] = (c >> 8) & 0xFF;
    blue[i] = c & 0xFF;
    native[i] = pack(red[i], green[i], blue[i]);
  }
  int x0 = 0, x1 = 0, y0 = 0, y1 = 0;
  DestRange(changed.x, changed.w, srcW_, DestWidth(), x0, x1);
  DestRange(changed.y, changed.h, srcH_, DestHeight(), y0, y1);
  const int n = x1 - x0;
  if (n <= 0 || y1 <= y0) return {x0, y0, 0, 0};

  // One source row scaled across to the destination's columns x0..x1.
  auto scaleRow = [&](int srcRow, uint32_t* to) {
    const uint8_t* from = src + static_cast<std::size_t>(srcRow) * srcW_;
    if (identityColumns_) {
      for (int x = x0; x < x1; x++) to[x - x0] = native[from[x]];
      return;
    }
    for (int x = x0; x < x1; x++) {
      const Tap& t = columns_[static_cast<std::size_t>(x)];
      const uint8_t* p = from + t.first;
      bool plain = true;
      for (int j = 1; j < t.count && plain; j++) plain = p[j] == p[0];
      if (plain) {
        to[x - x0] = native[p[0]];
        continue;
      }
      const int* w = columnWeights_.data() + t.at;
      uint32_t r = 128, g = 128, b = 128;
      for (int j = 0; j < t.count; j++) {
        const uint32_t wj = static_cast<uint32_t>(w[j]);
        r += red[p[j]] * wj;
        g += green[p[j]] * wj;
        b += blue[p[j]] * wj;
      }
      to[x - x0] = pack(r >> 8, g >> 8, b >> 8);
    }
  };
  // Rows covering several source rows blend their scaled rows; source row r is
  // kept in slot r % rowTaps_, so the rows of one destination row never collide.
  std::vector<uint32_t> rows;
  std::vector<int> rowOf;
  auto scaledRow = [&](int srcRow) -> const uint32_t* {
    if (rows.empty()) {
      rows.resize(static_cast<std::size_t>(rowTaps_) * n);
      rowOf.assign(static_cast<std::size_t>(rowTaps_), -1);
    }
    const std::size_t slot = static_cast<std::size_t>(srcRow % rowTaps_);
    uint32_t* to = rows.data() + slot * n;
    if (rowOf[slot] != srcRow) {
      rowOf[slot] = srcRow;
      scaleRow(srcRow, to);
    }
    return to;
  };
  std::vector<const uint8_t*> from(static_cast<std::size_t>(rowTaps_));
  std::vector<uint32_t> weight(static_cast<std::size_t>(rowTaps_));
  int pureRow = -1;
  const uint32_t* pureLine = nullptr;
  for (int y = y0; y < y1; y++) {
    const Tap& t = rows_[static_cast<std::size_t>(y)];
    uint32_t* line = out + static_cast<std::size_t>(y) * pitch + x0;
    if (t.count == 1) {
      // A row of one source row: copied from the row above when that shows the same,
      // else converted straight into place (same columns) or taken from the kept rows.
      if (t.first == pureRow) {
        std::memcpy(line, pureLine, static_cast<std::size_t>(n) * 4);
      } else if (identityColumns_) {
        scaleRow(t.first, line);
      } else {
        std::memcpy(line, scaledRow(t.first), static_cast<std::size_t>(n) * 4);
      }
      pureRow = t.first;
      pureLine = line;
      continue;
    }
    const int count = t.count;
    for (int j = 0; j < count; j++) {
      from[static_cast<std::size_t>(j)] = reinterpret_cast<const uint8_t*>(scaledRow(t.first + j));
      weight[static_cast<std::size_t>(j)] =
          static_cast<uint32_t>(rowWeights_[static_cast<std::size_t>(t.at + j)]);
    }
    auto* to = reinterpret_cast<uint8_t*>(line);
    for (int i = 0; i < 4 * n; i++) {
      uint32_t sum = 128;
      for (std::size_t j = 0; j < static_cast<std::size_t>(count); j++)
        sum += from[j][i] * weight[j];
      to[i] = static_cast<uint8_t>(sum >> 8);
    }
  }
  return {x0, y0, n, y1 - y0};
}
