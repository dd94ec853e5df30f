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

std::vector<PictureScaler::Tap> PictureScaler::Taps(int srcN, int destN) {
  std::vector<Tap> taps(static_cast<std::size_t>(std::max(destN, 0)));
  for (int i = 0; i < destN; i++) {
    Tap& t = taps[static_cast<std::size_t>(i)];
    long long a = static_cast<long long>(i) * srcN, b = a + srcN;
    if (destN >= srcN) {
      // Enlarging: the source pixels the destination pixel covers (at most two),
      // the second weighted by how much of it is covered.
      int left = static_cast<int>(a / destN), right = static_cast<int>((b - 1) / destN);
      t.first = left;
      t.second = right;
      t.weight = left == right ? 0 : static_cast<int>((b - static_cast<long long>(right) * destN) * 256 / srcN);
    } else {
      // Shrinking: linear between the two source pixels around the centre.
      long long centre = 2 * a + srcN - destN;  // (centre of i in source pixels - 0.5) * 2 destN
      int first = static_cast<int>(centre / (2LL * destN));
      t.first = std::min(first, srcN - 1);
      t.second = std::min(first + 1, srcN - 1);
      t.weight = static_cast<int>((centre - 2LL * destN * first) * 256 / (2LL * destN));
    }
  }
  return taps;
}

void PictureScaler::Prepare(int srcW, int srcH, int destW, int destH) {
  srcW_ = srcW;
  srcH_ = srcH;
  columns_ = Taps(srcW, destW);
  rows_ = Taps(srcH, destH);
  identityColumns_ = srcW == destW;
}

// The destination range [from, to) whose pixels sample source pixels [first, first + n).
static void DestRange(int first, int n, int srcN, int destN, int& from, int& to) {
  long long lo = static_cast<long long>(first) * destN / srcN - 1;
  long long hi = (static_cast<long long>(first + n) * destN + srcN - 1) / srcN + 1;
  from = static_cast<int>(std::clamp<long long>(lo, 0, destN));
  to = static_cast<int>(std::clamp<long long>(hi, 0, destN));
}

PixelRect PictureScaler::Render(const uint8_t* src, const uint32_t* rgb, const PixelPacking& packing,
                                const PixelRect& changed, uint32_t* out, int pitch) const {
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
      uint8_t a = from[t.first], b = from[t.second];
      if (a == b || t.weight == 0) {
        to[x - x0] = native[a];
        continue;
      }
      const uint32_t wb = static_cast<uint32_t>(t.weight), wa = 256 - wb;
      to[x - x0] = pack((red[a] * wa + red[b] * wb + 128) >> 8, (green[a] * wa + green[b] * wb + 128) >> 8,
                        (blue[a] * wa + blue[b] * wb + 128) >> 8);
    }
  };
  // Rows between two source rows blend two scaled rows; the two most recent are kept.
  std::vector<uint32_t> rows;
  int rowOf[2] = {-1, -1};
  auto scaledRow = [&](int srcRow, int keep) -> const uint32_t* {
    if (rows.empty()) rows.resize(2 * static_cast<std::size_t>(n));
    for (int slot = 0; slot < 2; slot++)
      if (rowOf[slot] == srcRow) return rows.data() + static_cast<std::size_t>(slot) * n;
    int slot = rowOf[0] == keep ? 1 : 0;
    rowOf[slot] = srcRow;
    uint32_t* to = rows.data() + static_cast<std::size_t>(slot) * n;
    scaleRow(srcRow, to);
    return to;
  };
  int pureRow = -1;
  const uint32_t* pureLine = nullptr;
  for (int y = y0; y < y1; y++) {
    const Tap& t = rows_[static_cast<std::size_t>(y)];
    uint32_t* line = out + static_cast<std::size_t>(y) * pitch + x0;
    if (t.weight == 0 || t.first == t.second) {
      // A row of one source row: copied from the row above when that shows the same,
      // else converted straight into place (same columns) or taken from the kept rows.
      if (t.first == pureRow) {
        std::memcpy(line, pureLine, static_cast<std::size_t>(n) * 4);
      } else if (identityColumns_) {
        scaleRow(t.first, line);
      } else {
        std::memcpy(line, scaledRow(t.first, -1), static_cast<std::size_t>(n) * 4);
      }
      pureRow = t.first;
      pureLine = line;
      continue;
    }
    const uint32_t* lower = scaledRow(t.second, t.first);
    const uint32_t* upper = scaledRow(t.first, t.second);
    const uint32_t wb = static_cast<uint32_t>(t.weight), wa = 256 - wb;
    const auto* a = reinterpret_cast<const uint8_t*>(upper);
    const auto* b = reinterpret_cast<const uint8_t*>(lower);
    auto* to = reinterpret_cast<uint8_t*>(line);
    for (int i = 0; i < 4 * n; i++) to[i] = static_cast<uint8_t>((a[i] * wa + b[i] * wb + 128) >> 8);
  }
  return {x0, y0, n, y1 - y0};
}
