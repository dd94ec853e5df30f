// Graphics start-up and shut-down, scaling of the virtual 640 x 480 plane,
// text sizes, the screen frame, the menu lines, the file-name box and the
// byte texts.
#include "screen/graphics_setup.h"

#include <algorithm>
#include <string_view>

#include "core/utf8.h"
#include "platform/graphics.h"
#include "screen/images.h"
#include "screen/screen_state.h"
#include "screen/windows.h"
#include "text/texts.h"

GraphicsState& Graphics() { return ScreenRecord().graphics; }

std::array<std::string, 22>& MenuLineTexts() { return ScreenRecord().menuLineTexts; }

// Blank columns a menu line narrowed to its band keeps at each end.
static constexpr int32_t kNarrowedLineMargin = 2;

void RegisterDrivers() {
  // The drivers and the font are part of our platform layer; only the images
  // need to be looked up.
  for (int i = 0; i < RegisteredImageCount; ++i)
    ScreenRecord().imagePointers[i] = &BuiltInImage(i + 1);
}

const std::vector<uint8_t>& RegisteredImage(int number) {
  static const std::vector<uint8_t> none;
  if (number < 1 || number > RegisteredImageCount) return none;
  ScreenState& s = ScreenRecord();
  const std::vector<uint8_t>* image = s.imagePointers[number - 1];
  const std::vector<uint8_t>& plain = image ? *image : BuiltInImage(number);
  // The images are of program pixels; a frame at a resolution factor above 1
  // takes them enlarged, made once per factor.
  const int k = ResolutionFactor();
  if (k == 1) return plain;
  const std::size_t i = static_cast<std::size_t>(number - 1);
  if (s.enlargedAt[i] != k || s.enlargedImages[i].empty()) {
    s.enlargedImages[i] = EnlargedImage(plain, k);
    s.enlargedAt[i] = k;
  }
  return s.enlargedImages[i];
}

// Most device pixels that `units` consecutive virtual units cover, wherever
// they start: truncation can add one pixel to the plain ratio.
static int32_t WidestSpan(int32_t units, int32_t size, int32_t divisor) {
  return ((units - 1) * size + divisor - 1) / divisor + 1;
}

// Image size of an area of virtual units at the present scale, at the
// position where it covers the most pixels.
static std::size_t AreaImageSize(int32_t width, int32_t height) {
  const int32_t w = WidestSpan(width, Graphics().deviceWidth, Graphics().zoom.x * 64);
  const int32_t h = WidestSpan(height, Graphics().deviceHeight, Graphics().zoom.y * 48);
  return ImageSize(0, 0, w - 1, h - 1);
}

void StartGraphics(int16_t& driver, int16_t& mode, const std::string& driverPath) {
  int d = driver, m = mode;
  InitGraph(d, m, driverPath);
  SetGraphMode(GetMaxMode());
  if (GetMaxX() > 720) SetGraphMode(GetMaxMode() - 1);
  driver = static_cast<int16_t>(d);
  mode = static_cast<int16_t>(GetGraphMode());
  Graphics().deviceWidth = static_cast<int16_t>(GetMaxX() + 1);
  Graphics().deviceHeight = static_cast<int16_t>(GetMaxY() + 1);

  SetPalette(5, 0);
  SetBkColor(15);
  SetColor(5);
  SetWriteMode(CopyPut);
  SetTextJustify(CenterText, BottomText);
  SetTextStyle(2, 0, 0);

  Graphics().textSizeDivisor = 5;
  Graphics().zoom = ZoomState{};

  // The value marker's buffer, then the six background strips, each big
  // enough for either strip shape.
  Graphics().valueBuffers[0].assign(AreaImageSize(20, 20), 0);
  const std::size_t strip = std::max(AreaImageSize(5, 16), AreaImageSize(20, 4));
  for (int i = 1; i <= 6; ++i) Graphics().valueBuffers[i].assign(strip, 0);
}

void StopGraphics() {
  for (auto& buffer : Graphics().valueBuffers) {
    buffer.clear();
    buffer.shrink_to_fit();
  }
  CloseGraph();
}

// v * size div divisor in 32 bits (formed wider so no input can overflow).
static int32_t ScaleBy(int32_t v, int32_t size, int32_t divisor) {
  if (divisor == 0) divisor = 1;
  return static_cast<int32_t>(static_cast<int64_t>(v) * size / divisor);
}

int32_t ScaleX(int32_t v) {
  return ScaleBy(v, Graphics().deviceWidth, Graphics().zoom.x * 64) + Graphics().zoom.originX;
}

int32_t ScaleY(int32_t v) {
  return ScaleBy(v, Graphics().deviceHeight, Graphics().zoom.y * 48) + Graphics().zoom.originY;
}

int32_t ScreenX(int32_t v) { return ScaleBy(v, Graphics().deviceWidth, 640); }

int32_t ScreenY(int32_t v) { return ScaleBy(v, Graphics().deviceHeight, 480); }

CharSize TextSizeFor(uint8_t n) {
  CharSize size;
  size.multX = ScaleBy(n, Graphics().deviceWidth, Graphics().zoom.x * 64);
  size.multY = ScaleBy(n, Graphics().deviceHeight, Graphics().zoom.y * 48);
  size.divX = size.divY = Graphics().textSizeDivisor ? Graphics().textSizeDivisor : 5;
  return size;
}

void SetTextSize(uint8_t n) {
  const CharSize size = TextSizeFor(n);
  SetUserCharSize(size.multX, size.divX, size.multY, size.divY);
}

bool ZoomWindowActive() {
  const uint8_t slot = Graphics().zoom.window;
  return slot < WindowSlotCount && WindowSlots()[slot].open;
}

std::string FitTextEnd(const std::string& text, int width) {
  if (TextWidth(text) <= width) return text;
  // Padding blanks at the end go first: they carry no ink, and dropping them
  // keeps a padded heading whole.
  std::string trimmed = text;
  while (!trimmed.empty() && trimmed.back() == ' ') {
    trimmed.pop_back();
    if (TextWidth(trimmed) <= width) return trimmed;
  }
  for (std::size_t start = 1; start < trimmed.size(); ++start) {
    if (IsUtf8Continuation(trimmed[start])) continue;
    std::string tail = trimmed.substr(start);
    if (TextWidth(tail) <= width) return tail;
  }
  return "";
}

// Line thickness of the header rules and frame areas for this mode.
static int16_t FrameLineThickness() {
  return static_cast<int16_t>((Graphics().deviceHeight / 400) * 2 + 1);
}

// Fill for menu bands: white, or yellow inside an open zoom window.
static void SetBandFill() {
  if (ZoomWindowActive())
    SetFillStyle(SolidFill, 14);
  else
    SetFillStyle(EmptyFill, 0);
}

// Drops padding blanks until the text fits: trailing ones first, down to
// the number of leading ones, then one from each end in turn, so a heading
// padded on both sides stays centred and an indented one keeps its indent
// as long as it can.
static std::string DropPadding(const std::string& text, int width) {
  std::string shown = text;
  while (TextWidth(shown) > width) {
    const std::size_t lead = shown.find_first_not_of(' ');
    if (lead == std::string::npos) return "";
    const std::size_t trail = shown.size() - 1 - shown.find_last_not_of(' ');
    if (trail > lead) {
      shown.pop_back();
    } else if (lead > 0) {
      shown.erase(0, 1);
      if (trail > 0) shown.pop_back();
    } else {
      break;
    }
  }
  return shown;
}

void OutTextFitted(int32_t centre, int32_t baseline, int32_t width, const std::string& text,
                   const CharSize& size) {
  SetUserCharSize(size.multX, size.divX, size.multY, size.divY);
  width = std::max<int32_t>(0, width);
  const std::string shown = DropPadding(text, width);
  const int full = TextWidth(shown);
  if (full > width && width > 0 && full * 4 <= width * 5) {
    // Our font runs a little wider than the texts were laid out for: narrow
    // the text rather than lose its start (a menu line's first key).
    OutTextNarrowed(centre, baseline, shown, width);
    return;
  }
  OutTextXY(centre, baseline, FitTextEnd(shown, width));
}

// Writes text centred at device x `centre` at size n, kept within device
// columns left..right; a text too wide for them is narrowed to `margin`
// blank columns less at each end.
static void OutTextInBand(int32_t centre, int32_t baseline, int32_t left, int32_t right, uint8_t n,
                          const std::string& text, int32_t margin = 0) {
  int32_t half = std::min(centre - left, right - centre);
  if (TextWidth(text) > 2 * half) half -= margin;
  OutTextFitted(centre, baseline, 2 * half, text, TextSizeFor(n));
}

void ClearWorkArea() {
  if (ZoomWindowActive()) {
    const WindowSlot& w = WindowSlots()[Graphics().zoom.window];
    SetFillStyle(SolidFill, 14);
    Bar(ScreenX(w.x1) + 2, ScreenY(w.y1) + 2, ScreenX(w.x2) - 2, ScreenY(w.y2) - 2);
  } else {
    ClearDevice();
    MenuLineTexts().fill("");
  }
  Graphics().lineThickness = FrameLineThickness();
  SetLineStyle(SolidLine, 0, Graphics().lineThickness);
  Line(ScaleX(0), ScaleY(55), ScaleX(639), ScaleY(55));
  Line(ScaleX(150), ScaleY(0), ScaleX(150), ScaleY(55));
  SetLineStyle(SolidLine, 0, NormWidth);
}

void DrawScreenFrame() {
  Graphics().lineThickness = FrameLineThickness();
  SetLineStyle(SolidLine, 0, Graphics().lineThickness);
  SetFillStyle(SolidFill, 7);
  Rectangle(ScaleX(6), ScaleY(64), ScaleX(400), ScaleY(473));
  Bar(ScaleX(6) + 2, ScaleY(64) + 2, ScaleX(400) - 2, ScaleY(473) - 2);
  Rectangle(ScaleX(455), ScaleY(64), ScaleX(633), ScaleY(473));
  Bar(ScaleX(455) + 2, ScaleY(64) + 2, ScaleX(633) - 2, ScaleY(473) - 2);
  SetLineStyle(SolidLine, 0, NormWidth);
  SetTextSize(12);
  OutTextXY(ScaleX(350), ScaleY(85), "CPU");
  OutTextXY(ScaleX(550), ScaleY(85), Tx("frame.memory"));
}

// A menu line; a text narrowed to the band keeps `margin` blank columns at
// each end.
static void WriteMenuText(uint8_t line, uint8_t size, const std::string& text, int32_t margin) {
  const int32_t top = 22 * line;
  SetBandFill();
  const int32_t left = ScaleX(150) + 2, right = ScaleX(639);
  Bar(left, ScaleY(top + 3), right, ScaleY(top + 25));
  SetTextSize(size);
  OutTextInBand(ScaleX(400), ScaleY(top + 20), left, right, size, text, margin);
  if (line < MenuLineTexts().size()) MenuLineTexts()[line] = text;
}

void WriteMenuLine(uint8_t line, uint8_t size, const std::string& text) {
  // The German lines keep their layout to the pixel; the lines of another
  // edition, narrowed, keep clear of the screen's edge (the window's frame).
  const bool german = std::string_view(LanguageCode()) == Languages()[0].code;
  WriteMenuText(line, size, text, german ? 0 : kNarrowedLineMargin);
}

void WriteMenuNotice(uint8_t line, uint8_t size, const std::string& text) {
  WriteMenuText(line, size, text, kNarrowedLineMargin);
}

void ShowFileName(const std::string& text) {
  SetBandFill();
  int32_t left = ScaleX(0), top = ScaleY(0);
  const int32_t right = ScaleX(150) - 2;
  if (ZoomWindowActive()) {
    // Zoomed, the box would begin on the window's double frame: keep it.
    const WindowSlot& w = WindowSlots()[Graphics().zoom.window];
    left = std::max(left, ScreenX(w.x1) + 2);
    top = std::max(top, ScreenY(w.y1) + 2);
  }
  Bar(left, top, right, ScaleY(55) - 2);
  SetTextSize(10);
  OutTextInBand(ScaleX(75), ScaleY(30), left, right, 10, text);
}
