// Indexed 16-colour framebuffer with a palette, the BGI-style drawing state
// and its rasterizer: lines (Bresenham, 1 or 3 px), bars, filled polygons,
// stroked text and image save/restore. Every write is clipped to the frame.
#include "platform/graphics.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "core/utf8.h"
#include "platform/font.h"
#include "platform/key_places.h"
#include "platform/platform_state.h"

namespace {

struct ModeSize {
  int width, height;
};

// Modes per driver: VGA (9) 640x200, 640x350, 640x480; EGA (3) 640x200, 640x350;
// IBM 8514 (6) 640x480, 1024x768.
constexpr int kVgaDriver = 9, kEgaDriver = 3, kIbm8514Driver = 6;
constexpr ModeSize kVgaModes[] = {{640, 200}, {640, 350}, {640, 480}};
constexpr ModeSize kIbm8514Modes[] = {{640, 480}, {1024, 768}};

// BGI error values left in the driver variable when InitGraph fails.
constexpr int kNotDetected = -2, kInvalidMode = -10;

// The standard 16 EGA/VGA colours.
constexpr uint32_t kStandardRgb[16] = {0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA,
                                       0xAA5500, 0xAAAAAA, 0x555555, 0x5555FF, 0x55FF55, 0x55FFFF,
                                       0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF};

// Key names kept at most; older ones go first.
constexpr std::size_t MaxDrawnKeys = 64;

}  // namespace

// The framebuffer of the simulator bound on this thread.
static GraphicsScreen& Scr() { return PlatformRecord().screen; }

static void Touch() { ++Scr().frameVersion; }

static int MaxModeOf(int driver) { return driver == kVgaDriver ? 2 : 1; }

static ModeSize ModeSizeOf(int driver, int mode) {
  return driver == kIbm8514Driver ? kIbm8514Modes[mode] : kVgaModes[mode];
}

static int DetectedDriver() {
  switch (Scr().adapter) {
    case Adapter::Ega: return kEgaDriver;
    case Adapter::Ibm8514: return kIbm8514Driver;
    default: return kVgaDriver;
  }
}

// The drivers the adapter can run: each adapter runs its own and the older ones.
static bool DriverPresent(int driver) {
  int detected = DetectedDriver();
  if (driver == kEgaDriver) return true;
  if (driver == kVgaDriver) return detected != kEgaDriver;
  return driver == kIbm8514Driver && detected == kIbm8514Driver;
}

// Ink tracking: `count` frame pixels from `at` drawn by what is being drawn now.
static void MarkOwner(std::size_t at, std::size_t count) {
  std::fill_n(Scr().owners.begin() + static_cast<std::ptrdiff_t>(at), count, Scr().drawing);
  if (Scr().drawing > 0)
    for (std::size_t i = 0; i < count; ++i)
      Scr().textPixels[static_cast<std::size_t>(Scr().drawing) - 1].push_back(at + i);
}

// Fills the frame pixels x1..x2, y1..y2 (inclusive, x1 <= x2, y1 <= y2), clipped.
static void FillFrame(int64_t x1, int64_t y1, int64_t x2, int64_t y2, uint8_t c) {
  x1 = std::max<int64_t>(x1, 0);
  y1 = std::max<int64_t>(y1, 0);
  x2 = std::min<int64_t>(x2, Scr().frameWidth - 1);
  y2 = std::min<int64_t>(y2, Scr().frameHeight - 1);
  if (x1 > x2 || y1 > y2) return;
  for (int64_t y = y1; y <= y2; ++y) {
    const std::size_t at = static_cast<std::size_t>(y) * Scr().frameWidth + x1;
    std::memset(&Scr().pixels[at], c, static_cast<std::size_t>(x2 - x1 + 1));
    if (Scr().tracking) MarkOwner(at, static_cast<std::size_t>(x2 - x1 + 1));
  }
}

namespace {

// Marks what the drawing operations draw until the end of the scope (ink tracking).
class DrawingAs {
 public:
  explicit DrawingAs(int owner) : before_(Scr().drawing) { Scr().drawing = owner; }
  ~DrawingAs() { Scr().drawing = before_; }
  DrawingAs(const DrawingAs&) = delete;
  DrawingAs& operator=(const DrawingAs&) = delete;

 private:
  int before_;
};

}  // namespace

// The owner of a line about to be drawn: after the texts drawn so far.
static int LineOwner() { return -1 - static_cast<int>(Scr().trackedTexts.size()); }

// The owner of a text about to be drawn: its number among the tracked texts.
static int TextOwner(const std::string& utf8Text) {
  if (!Scr().tracking) return kInkOfFill;
  Scr().trackedTexts.push_back(utf8Text);
  Scr().textPixels.emplace_back();
  return static_cast<int>(Scr().trackedTexts.size());
}

// One program pixel: its k x k frame pixels.
static void Plot(int64_t x, int64_t y, uint8_t c) {
  const int64_t k = Scr().factor;
  FillFrame(x * k, y * k, x * k + k - 1, y * k + k - 1, c);
}

// Sets the frame to a mode's size, all colour 0, and the drawing state to the defaults.
static void EnterMode(int mode) {
  Scr().mode = mode;
  Scr().width = ModeSizeOf(Scr().driver, mode).width;
  Scr().height = ModeSizeOf(Scr().driver, mode).height;
  Scr().factor = Scr().requestedFactor;
  Scr().frameWidth = Scr().width * Scr().factor;
  Scr().frameHeight = Scr().height * Scr().factor;
  Scr().pixels.assign(static_cast<std::size_t>(Scr().frameWidth) * Scr().frameHeight, 0);
  if (Scr().tracking) Scr().owners.assign(Scr().pixels.size(), kInkOfFill);
  Scr().state = DrawState();
  Scr().keys.clear();
  Touch();
}

// Line in frame pixels with endpoints included. Points are chosen along the
// major axis by exact rounding (Bresenham); at each a square pen of `pen`
// pixels is set (top-left corner on the point), widened by `extra` pixels to
// both sides across the major axis. Only the part of the major axis on the
// frame is walked.
static void FrameLine(int64_t x1, int64_t y1, int64_t x2, int64_t y2, uint8_t c, int pen,
                      int extra) {
  int64_t dx = x2 - x1, dy = y2 - y1;
  bool xMajor = std::llabs(dx) >= std::llabs(dy);
  // Walk from the smaller major coordinate, so Line(a, b) equals Line(b, a).
  if ((xMajor && dx < 0) || (!xMajor && dy < 0)) {
    std::swap(x1, x2);
    std::swap(y1, y2);
    dx = -dx;
    dy = -dy;
  }
  int64_t major0 = xMajor ? x1 : y1, minor0 = xMajor ? y1 : x1;
  int64_t steps = xMajor ? dx : dy;
  int64_t minorDelta = xMajor ? dy : dx;
  int64_t minorSign = minorDelta < 0 ? -1 : 1, minorAbs = std::llabs(minorDelta);
  int64_t limit = xMajor ? Scr().frameWidth : Scr().frameHeight;
  int64_t first = std::max<int64_t>(0, -(pen - 1) - major0);
  int64_t last = std::min<int64_t>(steps, limit - 1 - major0);
  if (minorAbs == 0) {  // straight along the major axis: the pens make one block
    if (first > last) return;
    const int64_t a1 = major0 + first, a2 = major0 + last + pen - 1;
    const int64_t b1 = minor0 - extra, b2 = minor0 + pen - 1 + extra;
    if (xMajor)
      FillFrame(a1, b1, a2, b2, c);
    else
      FillFrame(b1, a1, b2, a2, c);
    return;
  }
  // Lines of screen size round in 64 bits; only far-off ones need 128.
  const bool narrow = steps < (int64_t{1} << 30) && minorAbs < (int64_t{1} << 30);
  for (int64_t i = first; i <= last; ++i) {
    int64_t minor = minor0;
    if (narrow) {
      minor += minorSign * ((2 * i * minorAbs + steps) / (2 * steps));
    } else {
      __int128 num = static_cast<__int128>(2) * i * minorAbs + steps;
      minor += minorSign * static_cast<int64_t>(num / (2 * static_cast<__int128>(steps)));
    }
    int64_t major = major0 + i;
    if (pen == 1 && extra == 0) {  // the common one-pixel line
      const int64_t x = xMajor ? major : minor, y = xMajor ? minor : major;
      if (x >= 0 && y >= 0 && x < Scr().frameWidth && y < Scr().frameHeight) {
        const std::size_t at =
            static_cast<std::size_t>(y) * Scr().frameWidth + static_cast<std::size_t>(x);
        Scr().pixels[at] = c;
        if (Scr().tracking) MarkOwner(at, 1);
      }
    } else if (xMajor) {
      FillFrame(major, minor - extra, major + pen - 1, minor + pen - 1 + extra, c);
    } else {
      FillFrame(minor - extra, major, minor + pen - 1 + extra, major + pen - 1, c);
    }
  }
}

// Line in program pixels: k pixels wide per program pixel, 3 program pixels
// across when thick.
static void RasterLine(int x1, int y1, int x2, int y2, uint8_t c, bool thick) {
  const int k = Scr().factor;
  FrameLine(int64_t{x1} * k, int64_t{y1} * k, int64_t{x2} * k, int64_t{y2} * k, c, k,
            thick ? k : 0);
}

static void DrawLine(int x1, int y1, int x2, int y2) {
  RasterLine(x1, y1, x2, y2, Scr().state.color, Scr().state.thickness == ThickWidth);
}

static uint8_t FillColour() {
  return Scr().state.fillPattern == EmptyFill ? 0 : Scr().state.fillColor;
}

// Fills the program pixels x1..x2, y1..y2 (inclusive, any order), clipped.
static void FillRect(int64_t x1, int64_t y1, int64_t x2, int64_t y2, uint8_t c) {
  if (x1 > x2) std::swap(x1, x2);
  if (y1 > y2) std::swap(y1, y2);
  const int64_t k = Scr().factor;
  FillFrame(x1 * k, y1 * k, x2 * k + k - 1, y2 * k + k - 1, c);
}

// Scanline fill of a polygon (nonzero winding), sampled at the centres of the
// frame pixels; a program pixel's centre is its integer coordinate, so at
// factor 1 pixels exactly on an edge are filled.
static void FillPolygonInterior(int n, const int* pts, uint8_t c) {
  const int k = Scr().factor;
  const double half = (k - 1) / 2.0;  // frame pixel of a program coordinate's centre
  auto fx = [&](int i) { return static_cast<double>(pts[2 * i]) * k + half; };
  auto fy = [&](int i) { return static_cast<double>(pts[2 * i + 1]) * k + half; };
  double minYd = fy(0), maxYd = fy(0);
  for (int i = 1; i < n; ++i) {
    minYd = std::min(minYd, fy(i));
    maxYd = std::max(maxYd, fy(i));
  }
  const int64_t minY = std::max<int64_t>(static_cast<int64_t>(std::ceil(minYd - 1e-9)), 0);
  const int64_t maxY =
      std::min<int64_t>(static_cast<int64_t>(std::floor(maxYd + 1e-9)), Scr().frameHeight - 1);
  struct Crossing {
    double x;
    int winding;
  };
  std::vector<Crossing> crossings;
  for (int64_t y = minY; y <= maxY; ++y) {
    crossings.clear();
    for (int i = 0; i < n; ++i) {
      int j = (i + 1) % n;
      double xa = fx(i), ya = fy(i), xb = fx(j), yb = fy(j);
      if (ya == yb) continue;  // horizontal edges are covered by their end rows
      int winding = ya < yb ? 1 : -1;
      if (ya > yb) {
        std::swap(xa, xb);
        std::swap(ya, yb);
      }
      // Half-open in y so a shared vertex counts once; the closed boundary is
      // added back below by also filling along the edges themselves.
      const double row = static_cast<double>(y);
      if (row < ya || row >= yb) continue;
      crossings.push_back({xa + (row - ya) * (xb - xa) / (yb - ya), winding});
    }
    std::sort(crossings.begin(), crossings.end(),
              [](const Crossing& a, const Crossing& b) { return a.x < b.x; });
    int winding = 0;
    for (std::size_t m = 0; m + 1 < crossings.size(); ++m) {
      winding += crossings[m].winding;
      if (winding == 0) continue;
      double left = std::ceil(crossings[m].x - 1e-9);
      double right = std::floor(crossings[m + 1].x + 1e-9);
      if (left > right) continue;
      FillFrame(static_cast<int64_t>(std::max(left, -1.0)), y,
                static_cast<int64_t>(std::min(right, static_cast<double>(Scr().frameWidth))), y, c);
    }
  }
  // Boundary pixels: the edges themselves in the fill (the outline follows).
  for (int i = 0; i < n; ++i) {
    int j = (i + 1) % n;
    RasterLine(pts[2 * i], pts[2 * i + 1], pts[2 * j], pts[2 * j + 1], c, false);
  }
}

void SelectAdapter(Adapter adapter) { Scr().adapter = adapter; }

void SetResolutionFactor(int k) {
  if (k >= 1 && k <= 4) Scr().requestedFactor = k;
}

int ResolutionFactor() { return Scr().active ? Scr().factor : Scr().requestedFactor; }

void InitGraph(int& driver, int& mode, const std::string& /*path: drivers are built in*/) {
  if (driver == 0) {
    driver = DetectedDriver();
    mode = MaxModeOf(driver);
  } else if (!DriverPresent(driver)) {
    driver = kNotDetected;  // that adapter is not present
    return;
  } else if (mode < 0 || mode > MaxModeOf(driver)) {
    driver = kInvalidMode;
    return;
  }
  Scr().driver = driver;
  Scr().active = true;
  EnterMode(mode);
}

int GetMaxMode() { return MaxModeOf(Scr().active ? Scr().driver : DetectedDriver()); }

void SetGraphMode(int mode) {
  if (!Scr().active || mode < 0 || mode > MaxModeOf(Scr().driver)) return;
  EnterMode(mode);
}

int GetGraphMode() { return Scr().mode; }
int GetMaxX() { return Scr().width - 1; }
int GetMaxY() { return Scr().height - 1; }

void SetPalette(int entry, int color) {
  if (entry < 0 || entry > 15 || color < 0 || color > 15) return;
  Scr().state.palette[entry] = static_cast<uint8_t>(color);
  Touch();
}

void SetBkColor(int color) { SetPalette(0, color); }

void SetColor(int color) { Scr().state.color = static_cast<uint8_t>(color & 15); }

void SetWriteMode(int /*mode: only copy exists*/) {}

void SetTextJustify(int horiz, int vert) {
  if (horiz < LeftText || horiz > RightText || vert < BottomText || vert > TopText) return;
  Scr().state.horizJustify = horiz;
  Scr().state.vertJustify = vert;
}

void SetTextStyle(int font, int direction, int charSize) {
  Scr().state.font = font;
  Scr().state.direction = direction;
  Scr().state.charSize = charSize;
  if (charSize > 0) Scr().state.charScale = {charSize, 4, charSize, 4};  // 4 is natural size
}

void SetUserCharSize(int multx, int divx, int multy, int divy) {
  if (multx < 0 || multy < 0 || divx <= 0 || divy <= 0) return;  // no division by zero
  Scr().state.charScale = {multx, divx, multy, divy};
}

void SetLineStyle(int /*style: solid only*/, unsigned /*pattern*/, int thickness) {
  if (thickness != NormWidth && thickness != ThickWidth) return;
  Scr().state.thickness = thickness;
}

void SetFillStyle(int pattern, int color) {
  Scr().state.fillPattern = pattern == EmptyFill ? EmptyFill : SolidFill;
  Scr().state.fillColor = static_cast<uint8_t>(color & 15);
}

void Line(int x1, int y1, int x2, int y2) {
  DrawingAs line(LineOwner());
  DrawLine(x1, y1, x2, y2);
  Touch();
}

void MoveTo(int x, int y) {
  Scr().state.curX = x;
  Scr().state.curY = y;
}

void LineTo(int x, int y) {
  DrawingAs line(LineOwner());
  DrawLine(Scr().state.curX, Scr().state.curY, x, y);
  MoveTo(x, y);
  Touch();
}

void Rectangle(int x1, int y1, int x2, int y2) {
  DrawingAs line(LineOwner());
  DrawLine(x1, y1, x2, y1);
  DrawLine(x2, y1, x2, y2);
  DrawLine(x2, y2, x1, y2);
  DrawLine(x1, y2, x1, y1);
  if (Scr().state.thickness == ThickWidth) {
    // Each side widens across itself only: fill the outer corners square.
    int64_t left = std::min(x1, x2) - int64_t{1}, right = std::max(x1, x2) + int64_t{1};
    int64_t top = std::min(y1, y2) - int64_t{1}, bottom = std::max(y1, y2) + int64_t{1};
    for (int64_t x : {left, right})
      for (int64_t y : {top, bottom}) Plot(x, y, Scr().state.color);
  }
  Touch();
}

void Bar(int x1, int y1, int x2, int y2) {
  FillRect(x1, y1, x2, y2, FillColour());
  Touch();
}

void FillPoly(int n, const int* points) {
  if (n <= 0 || points == nullptr) return;
  if (n >= 3) FillPolygonInterior(n, points, FillColour());
  DrawingAs line(LineOwner());  // the outline: the edge of a bus or an arrowhead
  for (int i = 0; i < n; ++i) {
    int j = (i + 1) % n;
    DrawLine(points[2 * i], points[2 * i + 1], points[2 * j], points[2 * j + 1]);
  }
  Touch();
}

void ClearDevice() {
  std::fill(Scr().pixels.begin(), Scr().pixels.end(), uint8_t{0});
  std::fill(Scr().owners.begin(), Scr().owners.end(), kInkOfFill);
  MoveTo(0, 0);
  Touch();
}

// Left end of the baseline of a text `width` pixels wide drawn at (x, y).
static void TextOrigin(int x, int y, int width, int64_t& startX, int64_t& baseY) {
  const DrawState& st = Scr().state;
  startX = x;
  if (st.horizJustify != LeftText) startX -= st.horizJustify == CenterText ? width / 2 : width;
  baseY = y;
  if (st.vertJustify == TopText) {
    baseY += FontUnitsToPixelsY(kFontBaseline - kFontCapTop, st.charScale);
  } else if (st.vertJustify != BottomText) {  // vertical centre: middle of the capitals
    baseY += FontUnitsToPixelsY((kFontBaseline - kFontCapTop) / 2, st.charScale);
  }
}

// The frame's pixels in a box (inside the frame).
static std::vector<uint8_t> PixelsIn(const InkBox& box) {
  std::vector<uint8_t> out;
  out.reserve(static_cast<std::size_t>(box.x2 - box.x1 + 1) * (box.y2 - box.y1 + 1));
  for (int y = box.y1; y <= box.y2; ++y) {
    const uint8_t* row = &Scr().pixels[static_cast<std::size_t>(y) * Scr().frameWidth];
    out.insert(out.end(), row + box.x1, row + box.x2 + 1);
  }
  return out;
}

// True while the frame shows the key name as it was drawn (compared row by row
// in place: this runs for every kept name whenever a key name is drawn).
static bool StillShown(const DrawnKey& drawn) {
  const InkBox& box = drawn.box;
  const std::size_t width = static_cast<std::size_t>(box.x2 - box.x1 + 1);
  auto kept = drawn.pixels.begin();
  for (int y = box.y1; y <= box.y2; ++y, kept += width) {
    const uint8_t* row = &Scr().pixels[static_cast<std::size_t>(y) * Scr().frameWidth];
    if (!std::equal(row + box.x1, row + box.x2 + 1, kept)) return false;
  }
  return true;
}

// Keeps the key names of a text just drawn (one ink box per code point), and
// forgets those the frame no longer shows.
static void NoteKeyNames(const std::string& utf8Text, const std::vector<InkBox>& inks) {
  std::vector<DrawnKey>& keys = Scr().keys;
  keys.erase(
      std::remove_if(keys.begin(), keys.end(), [](const DrawnKey& d) { return !StillShown(d); }),
      keys.end());
  for (const KeyLabel& label : KeyLabelsOf(DecodeUtf8Lenient(utf8Text), inks)) {
    InkBox box{std::max(label.box.x1, 0), std::max(label.box.y1, 0),
               std::min(label.box.x2, Scr().frameWidth - 1),
               std::min(label.box.y2, Scr().frameHeight - 1)};
    if (box.Empty() || box.y2 < box.y1) continue;  // outside the frame
    keys.erase(std::remove_if(keys.begin(), keys.end(),
                              [&box](const DrawnKey& d) { return d.box == box; }),
               keys.end());
    std::vector<uint8_t> pixels = PixelsIn(box);
    // A name in the colour of its background cannot be seen, nor clicked.
    if (std::all_of(pixels.begin(), pixels.end(), [&pixels](uint8_t c) { return c == pixels[0]; }))
      continue;
    if (keys.size() == MaxDrawnKeys) keys.erase(keys.begin());
    keys.push_back({label.key, box, std::move(pixels)});
  }
}

static void DrawStrokes(const std::vector<StrokeSegment>& strokes) {
  for (const StrokeSegment& s : strokes)
    FrameLine(s.x1, s.y1, s.x2, s.y2, Scr().state.color, s.pen, 0);
  Touch();
}

void OutTextXY(int x, int y, const std::string& utf8Text) {
  const DrawState& st = Scr().state;
  int64_t startX, baseY;
  TextOrigin(x, y, TextAdvancePixels(utf8Text, st.charScale), startX, baseY);
  std::vector<StrokeSegment>& strokes = Scr().strokes;
  std::vector<InkBox>& inks = Scr().inks;
  const bool named = utf8Text.find('<') != std::string::npos;
  strokes.clear();
  DrawingAs text(TextOwner(utf8Text));
  LayoutText(utf8Text, static_cast<int>(startX), static_cast<int>(baseY), st.charScale, strokes,
             Scr().factor, named ? &inks : nullptr);
  DrawStrokes(strokes);
  if (named) NoteKeyNames(utf8Text, inks);
}

void OutTextNarrowed(int x, int y, const std::string& utf8Text, int width) {
  const FontScale plain = Scr().state.charScale;
  FontScale scale = plain;
  std::vector<StrokeSegment>& strokes = Scr().strokes;
  int laidOut = 0;
  // Laid out at the char size, then, while the gaps are not enough, at a
  // char size narrowed in steps of a hundredth.
  const int full = std::max(1, TextAdvancePixels(utf8Text, plain));
  for (;;) {
    strokes.clear();
    const int left = LayoutTextInWidth(utf8Text, 0, 0, scale, width, strokes, laidOut);
    if (left == 0 || scale.multx <= 1) break;
    if (scale.divx == plain.divx)
      scale = {plain.multx * full, plain.divx * full, plain.multy, plain.divy};
    scale.multx -= std::max(1, scale.multx / 100);
  }
  int64_t startX, baseY;
  TextOrigin(x, y, laidOut, startX, baseY);
  std::vector<InkBox>& inks = Scr().inks;
  const bool named = utf8Text.find('<') != std::string::npos;
  strokes.clear();
  DrawingAs text(TextOwner(utf8Text));
  LayoutTextInWidth(utf8Text, static_cast<int>(startX), static_cast<int>(baseY), scale, width,
                    strokes, laidOut, Scr().factor, named ? &inks : nullptr);
  DrawStrokes(strokes);
  if (named) NoteKeyNames(utf8Text, inks);
}

std::vector<KeyPlace> ShownKeyPlaces() {
  std::vector<KeyPlace> places;
  for (auto d = Scr().keys.rbegin(); d != Scr().keys.rend(); ++d)
    if (StillShown(*d))
      places.push_back(
          {d->key, d->box.x1, d->box.y1, d->box.x2 - d->box.x1 + 1, d->box.y2 - d->box.y1 + 1});
  return places;
}

KeyId KeyAtFramePixel(int x, int y, int reach) {
  KeyId best = KeyId::None;
  int64_t bestDistance = int64_t{reach} * reach;
  for (const KeyPlace& p : ShownKeyPlaces()) {
    const int64_t dx = x < p.x ? p.x - x : x >= p.x + p.w ? x - (p.x + p.w - 1) : 0;
    const int64_t dy = y < p.y ? p.y - y : y >= p.y + p.h ? y - (p.y + p.h - 1) : 0;
    const int64_t distance = dx * dx + dy * dy;
    if (distance < bestDistance || (distance == 0 && best == KeyId::None)) {
      best = p.key;
      bestDistance = distance;
      if (distance == 0) break;  // the newest name under the point
    }
  }
  return best;
}

int TextWidth(const std::string& utf8Text) {
  return TextAdvancePixels(utf8Text, Scr().state.charScale);
}

int GetPixel(int x, int y) {
  if (x < 0 || y < 0 || x >= Scr().width || y >= Scr().height) return 0;
  const int k = Scr().factor;
  const uint8_t* block = &Scr().pixels[static_cast<std::size_t>(y) * k * Scr().frameWidth +
                                       static_cast<std::size_t>(x) * k];
  if (k == 1) return block[0];
  // The colour most of the block's pixels have; on a tie the first of them.
  int count[16] = {};
  for (int r = 0; r < k; ++r)
    for (int c = 0; c < k; ++c)
      ++count[block[static_cast<std::size_t>(r) * Scr().frameWidth + c] & 15];
  int best = block[0] & 15;
  for (int i = 0; i < 16; ++i)
    if (count[i] > count[best]) best = i;
  return best;
}

// Width and height in frame pixels of a rectangle's image, false when one of
// them does not fit the header.
static bool ImageExtent(int x1, int y1, int x2, int y2, int64_t& w, int64_t& h) {
  w = (std::llabs(int64_t{x2} - x1) + 1) * Scr().factor;
  h = (std::llabs(int64_t{y2} - y1) + 1) * Scr().factor;
  return w <= 0xFFFF && h <= 0xFFFF;
}

std::size_t ImageSize(int x1, int y1, int x2, int y2) {
  int64_t w, h;
  if (!ImageExtent(x1, y1, x2, y2, w, h)) return 0;  // cannot be held in one image
  return static_cast<std::size_t>(4 + w * h);
}

void GetImage(int x1, int y1, int x2, int y2, void* buffer) {
  int64_t w, h;
  if (buffer == nullptr || !ImageExtent(x1, y1, x2, y2, w, h)) return;
  const int64_t k = Scr().factor;
  int64_t left = std::min(x1, x2) * k, top = std::min(y1, y2) * k;
  auto* out = static_cast<uint8_t*>(buffer);
  out[0] = static_cast<uint8_t>(w & 0xFF);
  out[1] = static_cast<uint8_t>(w >> 8);
  out[2] = static_cast<uint8_t>(h & 0xFF);
  out[3] = static_cast<uint8_t>(h >> 8);
  uint8_t* row = out + 4;
  int64_t from = std::max<int64_t>(left, 0), to = std::min<int64_t>(left + w, Scr().frameWidth);
  for (int64_t r = 0; r < h; ++r, row += w) {
    std::memset(row, 0, static_cast<std::size_t>(w));
    int64_t y = top + r;
    if (y < 0 || y >= Scr().frameHeight || from >= to) continue;
    std::memcpy(row + (from - left),
                &Scr().pixels[static_cast<std::size_t>(y) * Scr().frameWidth + from],
                static_cast<std::size_t>(to - from));
  }
}

void PutImage(int x, int y, const void* buffer, int op) {
  if (buffer == nullptr) return;
  const auto* in = static_cast<const uint8_t*>(buffer);
  int64_t w = in[0] | (in[1] << 8), h = in[2] | (in[3] << 8);
  const uint8_t* row = in + 4;
  const int64_t left = int64_t{x} * Scr().factor, top = int64_t{y} * Scr().factor;
  int64_t from = std::max<int64_t>(left, 0), to = std::min<int64_t>(left + w, Scr().frameWidth);
  for (int64_t r = 0; r < h; ++r, row += w) {
    int64_t ty = top + r;
    if (ty < 0 || ty >= Scr().frameHeight || from >= to) continue;
    const std::size_t rowStart = static_cast<std::size_t>(ty) * Scr().frameWidth;
    uint8_t* dst = &Scr().pixels[rowStart];
    if (Scr().tracking)
      std::fill(Scr().owners.begin() + rowStart + from, Scr().owners.begin() + rowStart + to,
                kInkOfFill);
    for (int64_t tx = from; tx < to; ++tx) {
      uint8_t src = row[tx - left] & 15;
      uint8_t& d = dst[tx];
      switch (op) {
        case 1: d = (d ^ src) & 15; break;  // XOR
        case 2: d = (d | src) & 15; break;  // OR
        case 3: d = d & src; break;         // AND
        case 4: d = ~src & 15; break;       // NOT (inverted copy)
        default: d = src; break;            // copy
      }
    }
  }
  Touch();
}

void CloseGraph() {
  Scr().active = false;
  Scr().width = Scr().height = 0;
  Scr().frameWidth = Scr().frameHeight = 0;
  Scr().pixels.clear();
  Scr().pixels.shrink_to_fit();
  Touch();
}

int FrameWidth() { return Scr().frameWidth; }
int FrameHeight() { return Scr().frameHeight; }
const uint8_t* FramePixels() { return Scr().pixels.empty() ? nullptr : Scr().pixels.data(); }

uint32_t PaletteRgb(int entry) { return kStandardRgb[Scr().state.palette[entry & 15] & 15]; }

uint64_t FrameVersion() { return Scr().frameVersion; }

void FrameToRgb(uint32_t* out) {
  if (out == nullptr) return;
  uint32_t rgb[16];
  for (int i = 0; i < 16; ++i) rgb[i] = PaletteRgb(i);
  const uint8_t* p = Scr().pixels.data();
  std::size_t n = Scr().pixels.size();
  for (std::size_t i = 0; i < n; ++i) out[i] = rgb[p[i] & 15];
}

void TrackInk(bool on) {
  Scr().tracking = on;
  Scr().trackedTexts.clear();
  Scr().textPixels.clear();
  Scr().owners.assign(on ? Scr().pixels.size() : 0, kInkOfFill);
}

int InkOwner(int frameX, int frameY) {
  if (!Scr().tracking || frameX < 0 || frameY < 0 || frameX >= Scr().frameWidth ||
      frameY >= Scr().frameHeight)
    return kInkOfFill;
  return Scr().owners[static_cast<std::size_t>(frameY) * Scr().frameWidth + frameX];
}

std::string TrackedText(int owner) {
  if (owner < 1 || owner > static_cast<int>(Scr().trackedTexts.size())) return {};
  return Scr().trackedTexts[static_cast<std::size_t>(owner) - 1];
}

int TrackedTextCount() { return static_cast<int>(Scr().trackedTexts.size()); }

bool TrackedTextWhole(int owner) {
  if (owner < 1 || owner > static_cast<int>(Scr().textPixels.size())) return false;
  for (std::size_t at : Scr().textPixels[static_cast<std::size_t>(owner) - 1])
    if (at >= Scr().owners.size() || (Scr().owners[at] != owner && Scr().owners[at] >= 0))
      return false;
  return true;
}

std::vector<uint8_t> EnlargedImage(const std::vector<uint8_t>& image, int k) {
  if (image.size() < 4 || k <= 1) return image;
  const int w = image[0] | (image[1] << 8), h = image[2] | (image[3] << 8);
  if (image.size() < 4 + static_cast<std::size_t>(w) * h || w * k > 0xFFFF || h * k > 0xFFFF)
    return image;
  const int kw = w * k, kh = h * k;
  std::vector<uint8_t> out{static_cast<uint8_t>(kw & 0xFF), static_cast<uint8_t>(kw >> 8),
                           static_cast<uint8_t>(kh & 0xFF), static_cast<uint8_t>(kh >> 8)};
  out.reserve(4 + static_cast<std::size_t>(kw) * kh);
  for (int y = 0; y < kh; ++y)
    for (int x = 0; x < kw; ++x)
      out.push_back(image[4 + static_cast<std::size_t>(y / k) * w + x / k]);
  return out;
}
