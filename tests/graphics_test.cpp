// Framebuffer, palette and rasterizer: modes, bars, lines, polygons, clipping,
// images and the back-end access.
#include "platform/graphics.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <vector>

#include "platform/platform_state.h"

namespace {

class Frame : public ::testing::Test {
 protected:
  void SetUp() override {
    int driver = 0, mode = 0;
    InitGraph(driver, mode, "");
    SetColor(5);
  }
  // Pixels of colour c as (x, y) pairs, row by row.
  static std::vector<std::pair<int, int>> PixelsOf(int c) {
    std::vector<std::pair<int, int>> out;
    for (int y = 0; y < FrameHeight(); ++y)
      for (int x = 0; x < FrameWidth(); ++x)
        if (GetPixel(x, y) == c) out.push_back({x, y});
    return out;
  }
  static std::vector<uint8_t> Snapshot() {
    return std::vector<uint8_t>(FramePixels(), FramePixels() + FrameWidth() * FrameHeight());
  }
  // Every pixel inside the inclusive box has colour c and every other pixel colour 0.
  static void ExpectOnlyBox(int x1, int y1, int x2, int y2, int c) {
    for (int y = 0; y < FrameHeight(); ++y)
      for (int x = 0; x < FrameWidth(); ++x) {
        bool in = x >= x1 && x <= x2 && y >= y1 && y <= y2;
        ASSERT_EQ(GetPixel(x, y), in ? c : 0) << "at " << x << "," << y;
      }
  }
};

struct ModeCase {
  Adapter adapter;
  int driverIn, modeIn;
  int driverOut, modeOut, width, height, maxMode;
};

TEST(GraphicsModes, InitGraphDetectsAndSetsModes) {
  const ModeCase cases[] = {
      // clang-format off
      {Adapter::Vga, 0, 0, 9, 2, 640, 480, 2},  {Adapter::Ega, 0, 0, 3, 1, 640, 350, 1},
      {Adapter::Vga, 9, 0, 9, 0, 640, 200, 2},  {Adapter::Vga, 9, 1, 9, 1, 640, 350, 2},
      {Adapter::Ega, 3, 0, 3, 0, 640, 200, 1},  {Adapter::Vga, 3, 1, 3, 1, 640, 350, 1},
      {Adapter::Ega, 9, 2, -2, 2, 0, 0, 1},     {Adapter::Vga, 9, 3, -10, 3, 0, 0, 2},
      {Adapter::Vga, 6, 0, -2, 0, 0, 0, 2},
      {Adapter::Ibm8514, 0, 0, 6, 1, 1024, 768, 1}, {Adapter::Ibm8514, 6, 0, 6, 0, 640, 480, 1},
      {Adapter::Ibm8514, 9, 2, 9, 2, 640, 480, 2},  {Adapter::Ibm8514, 6, 2, -10, 2, 0, 0, 1},
      // clang-format on
  };
  for (const ModeCase& c : cases) {
    PlatformRecord().screen = GraphicsScreen{};
    SelectAdapter(c.adapter);
    int driver = c.driverIn, mode = c.modeIn;
    InitGraph(driver, mode, "");
    SCOPED_TRACE(testing::Message() << "driver " << c.driverIn << " mode " << c.modeIn);
    EXPECT_EQ(driver, c.driverOut);
    EXPECT_EQ(mode, c.modeOut);
    EXPECT_EQ(FrameWidth(), c.width);
    EXPECT_EQ(FrameHeight(), c.height);
    EXPECT_EQ(GetMaxMode(), c.maxMode);
    if (c.width > 0) {
      EXPECT_EQ(GetGraphMode(), c.modeOut);
      EXPECT_EQ(GetMaxX(), c.width - 1);
      EXPECT_EQ(GetMaxY(), c.height - 1);
    }
  }
}

TEST_F(Frame, SetGraphModeSwitchesClearsAndRefusesUnknownModes) {
  SetFillStyle(SolidFill, 4);
  Bar(0, 0, 10, 10);
  SetGraphMode(1);
  EXPECT_EQ(GetGraphMode(), 1);
  EXPECT_EQ(GetMaxY(), 349);
  EXPECT_EQ(GetPixel(5, 5), 0);
  SetGraphMode(3);  // VGA has modes 0..2 only
  EXPECT_EQ(GetGraphMode(), 1);
  EXPECT_EQ(GetMaxY(), 349);
  SetGraphMode(GetMaxMode());
  EXPECT_EQ(GetMaxY(), 479);
}

TEST_F(Frame, PaletteDefaultsAndRedefinitionKeepColourNumbers) {
  const uint32_t standard[16] = {0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA,
                                 0xAA5500, 0xAAAAAA, 0x555555, 0x5555FF, 0x55FF55, 0x55FFFF,
                                 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF};
  for (int i = 0; i < 16; ++i) EXPECT_EQ(PaletteRgb(i), standard[i]) << "entry " << i;

  SetFillStyle(SolidFill, 5);
  Bar(0, 0, 0, 0);
  SetPalette(5, 0);
  SetBkColor(15);
  SetPalette(16, 3);  // no such entry
  SetPalette(2, 99);  // no such colour
  EXPECT_EQ(PaletteRgb(5), 0x000000u);
  EXPECT_EQ(PaletteRgb(0), 0xFFFFFFu);
  EXPECT_EQ(PaletteRgb(2), 0x00AA00u);
  EXPECT_EQ(GetPixel(0, 0), 5);
  EXPECT_EQ(GetPixel(1, 0), 0);

  std::vector<uint32_t> rgb(FrameWidth() * FrameHeight());
  FrameToRgb(rgb.data());
  EXPECT_EQ(rgb[0], 0x000000u);
  EXPECT_EQ(rgb[1], 0xFFFFFFu);
}

TEST_F(Frame, BarIsInclusiveUnoutlinedInAnyCornerOrder) {
  SetLineStyle(SolidLine, 0, ThickWidth);
  SetFillStyle(SolidFill, 14);
  Bar(30, 20, 10, 40);
  ExpectOnlyBox(10, 20, 30, 40, 14);
  SetFillStyle(EmptyFill, 14);  // the empty fill is colour 0 whatever the colour
  Bar(10, 20, 30, 40);
  ExpectOnlyBox(0, 0, -1, -1, 0);
}

TEST_F(Frame, DrawingIsClippedAtEveryEdge) {
  struct BarCase {
    int x1, y1, x2, y2;      // bar asked for
    int ex1, ey1, ex2, ey2;  // part on the screen
  };
  const BarCase cases[] = {
      // clang-format off
      {-20, 100, 5, 110, 0, 100, 5, 110},       {630, 100, 700, 110, 630, 100, 639, 110},
      {100, -50, 110, 3, 100, 0, 110, 3},       {100, 470, 110, 9999, 100, 470, 110, 479},
      {INT_MIN, INT_MIN, INT_MAX, INT_MAX, 0, 0, 639, 479},
      {-30, -30, -1, -1, 0, 0, -1, -1},         {640, 480, 700, 500, 0, 0, -1, -1},
      // clang-format on
  };
  SetFillStyle(SolidFill, 9);
  for (const BarCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x1 << "," << c.y1 << " " << c.x2 << "," << c.y2);
    ClearDevice();
    Bar(c.x1, c.y1, c.x2, c.y2);
    ExpectOnlyBox(c.ex1, c.ey1, c.ex2, c.ey2, 9);
  }
}

TEST_F(Frame, LinesIncludeEndpointsAndAreTheSameBothWays) {
  Line(2, 3, 12, 7);
  std::vector<std::pair<int, int>> forward = PixelsOf(5);
  ASSERT_EQ(forward.size(), 11u);  // one pixel per column
  ClearDevice();
  Line(12, 7, 2, 3);
  EXPECT_EQ(PixelsOf(5), forward);
  EXPECT_EQ(GetPixel(2, 3), 5);
  EXPECT_EQ(GetPixel(12, 7), 5);
  for (auto [x, y] : forward) {
    // Each pixel lies within half a pixel of the ideal line y = 3 + (x - 2) * 0.4.
    EXPECT_LE(std::abs((y - 3) * 10 - (x - 2) * 4), 5) << x << "," << y;
  }
}

TEST_F(Frame, ThickLinesAreThreePixelsAcross) {
  SetLineStyle(SolidLine, 0, ThickWidth);
  Line(10, 55, 100, 55);  // mostly horizontal: rows 54..56
  ExpectOnlyBox(10, 54, 100, 56, 5);
  ClearDevice();
  Line(150, 0, 150, 55);  // mostly vertical: columns 149..151, clipped at the top
  ExpectOnlyBox(149, 0, 151, 55, 5);
  ClearDevice();
  Line(0, 5, 40, 15);  // sloped, mostly horizontal: three stacked pixels in each column
  for (int x = 0; x <= 41; ++x) {
    std::vector<int> rows;
    for (int y = 0; y < 30; ++y)
      if (GetPixel(x, y) == 5) rows.push_back(y);
    if (x == 41) {
      EXPECT_TRUE(rows.empty());
    } else {
      ASSERT_EQ(rows.size(), 3u) << "column " << x;
      EXPECT_EQ(rows[2] - rows[0], 2) << "column " << x;
    }
  }
  ClearDevice();
  SetLineStyle(SolidLine, 0, 2);  // not a BGI thickness: ignored
  Line(10, 10, 20, 10);
  ExpectOnlyBox(10, 9, 20, 11, 5);
}

TEST_F(Frame, LinesFarOffScreenDrawOnlyTheirVisiblePart) {
  Line(INT_MIN, 100, INT_MAX, 100);
  ExpectOnlyBox(0, 100, 639, 100, 5);
  ClearDevice();
  Line(-100, -100, 700, 700);
  std::vector<std::pair<int, int>> px = PixelsOf(5);
  ASSERT_EQ(px.size(), 480u);
  for (auto [x, y] : px) EXPECT_EQ(x, y);
  ClearDevice();
  Line(-5, 600, 700, 600);  // wholly below the screen
  Line(INT_MIN, INT_MIN, INT_MIN + 1, INT_MAX);
  EXPECT_TRUE(PixelsOf(5).empty());
}

TEST_F(Frame, LineToMovesTheCurrentPositionAndClearDeviceResetsIt) {
  MoveTo(10, 10);
  LineTo(20, 10);
  LineTo(20, 15);
  EXPECT_EQ(GetPixel(15, 10), 5);
  EXPECT_EQ(GetPixel(20, 13), 5);
  ClearDevice();
  LineTo(3, 0);
  ExpectOnlyBox(0, 0, 3, 0, 5);
}

TEST_F(Frame, RectangleOutlinesWithTheLineThickness) {
  Rectangle(10, 10, 20, 30);
  EXPECT_EQ(PixelsOf(5).size(), 2u * 11 + 2u * 19);
  EXPECT_EQ(GetPixel(15, 20), 0);
  ClearDevice();
  SetLineStyle(SolidLine, 0, ThickWidth);
  Rectangle(10, 10, 20, 30);
  for (int y = 8; y <= 32; ++y)
    for (int x = 8; x <= 22; ++x) {
      bool band =
          (x >= 9 && x <= 21 && y >= 9 && y <= 31) && !(x >= 12 && x <= 18 && y >= 12 && y <= 28);
      ASSERT_EQ(GetPixel(x, y), band ? 5 : 0) << x << "," << y;
    }
}

// Ray casting at pixel centres: true when (x, y) lies strictly inside.
bool StrictlyInside(const std::vector<int>& p, double x, double y) {
  bool in = false;
  std::size_t n = p.size() / 2;
  for (std::size_t i = 0, j = n - 1; i < n; j = i++) {
    double xi = p[2 * i], yi = p[2 * i + 1], xj = p[2 * j], yj = p[2 * j + 1];
    if ((yi > y) != (yj > y) && x < (xj - xi) * (y - yi) / (yj - yi) + xi) in = !in;
  }
  return in;
}

TEST_F(Frame, FillPolyFillsTheInsideThenOutlinesIt) {
  // The Adressbus band: a concave shape with an arrowhead.
  const std::vector<int> band = {42,  390, 42,  338, 445, 338, 445, 335, 454,
                                 347, 445, 359, 445, 356, 62,  356, 62,  390};
  SetFillStyle(SolidFill, 14);
  FillPoly(static_cast<int>(band.size() / 2), band.data());
  EXPECT_EQ(GetPixel(50, 370), 14);   // inside the leg
  EXPECT_EQ(GetPixel(300, 347), 14);  // inside the horizontal band
  EXPECT_EQ(GetPixel(450, 347), 14);  // inside the arrowhead
  EXPECT_EQ(GetPixel(100, 370), 0);   // in the notch between leg and band: outside
  EXPECT_EQ(GetPixel(42, 390), 5);    // corners and edges in the drawing colour
  EXPECT_EQ(GetPixel(454, 347), 5);
  EXPECT_EQ(GetPixel(200, 338), 5);
  EXPECT_EQ(GetPixel(62, 370), 5);
  for (int y = 330; y <= 395; ++y)
    for (int x = 35; x <= 460; ++x) {
      int c = GetPixel(x, y);
      if (StrictlyInside(band, x, y)) {
        ASSERT_NE(c, 0) << "hole at " << x << "," << y;
      }
      if (c == 14) {
        ASSERT_TRUE(StrictlyInside(band, x, y)) << "spill at " << x << "," << y;
      }
    }
}

TEST_F(Frame, FillPolyOutlineStaysVisibleOnThinBandsAndEmptyFillIsColourZero) {
  const int thin[] = {10, 10, 100, 10, 100, 11, 10, 11};  // two rows high
  SetFillStyle(SolidFill, 11);
  FillPoly(4, thin);
  ExpectOnlyBox(10, 10, 100, 11, 5);
  ClearDevice();
  SetFillStyle(SolidFill, 3);
  Bar(0, 0, 200, 200);
  const int square[] = {20, 20, 60, 20, 60, 60, 20, 60};
  SetFillStyle(EmptyFill, 3);
  SetLineStyle(SolidLine, 0, ThickWidth);
  FillPoly(4, square);
  EXPECT_EQ(GetPixel(40, 40), 0);
  EXPECT_EQ(GetPixel(40, 19), 5);  // thick outline: one pixel outside the edge
  EXPECT_EQ(GetPixel(40, 21), 5);  // and one inside
  EXPECT_EQ(GetPixel(40, 17), 3);
  FillPoly(0, square);  // nothing to draw
  FillPoly(3, nullptr);
}

TEST_F(Frame, FillPolyClipsPolygonsReachingOffScreen) {
  const int big[] = {-1000, -1000, 5000, -1000, 5000, 5000, -1000, 5000};
  SetFillStyle(SolidFill, 2);
  FillPoly(4, big);
  ExpectOnlyBox(0, 0, 639, 479, 2);
}

TEST_F(Frame, ImageSizeIsTheRealSize) {
  EXPECT_EQ(ImageSize(0, 0, 0, 0), 5u);
  EXPECT_EQ(ImageSize(10, 20, 19, 24), 4u + 10 * 5);
  EXPECT_EQ(ImageSize(19, 24, 10, 20), 4u + 10 * 5);
  EXPECT_EQ(ImageSize(150, 80, 560, 380), 4u + 411 * 301);  // more than 64 KB
  EXPECT_EQ(ImageSize(0, 0, 639, 479), 4u + 640 * 480);
  EXPECT_EQ(ImageSize(0, 0, 70000, 0), 0u);  // the width does not fit the header
}

TEST_F(Frame, GetImageWritesHeaderAndPixelsWithinItsSize) {
  SetFillStyle(SolidFill, 12);
  Bar(0, 0, 299, 0);
  std::vector<uint8_t> buffer(ImageSize(0, 0, 299, 1) + 8, 0xEE);
  GetImage(0, 0, 299, 1, buffer.data());
  EXPECT_EQ(buffer[0], 0x2C);  // 300 = 0x012C, little endian
  EXPECT_EQ(buffer[1], 0x01);
  EXPECT_EQ(buffer[2], 2);
  EXPECT_EQ(buffer[3], 0);
  EXPECT_EQ(buffer[4], 12);
  EXPECT_EQ(buffer[4 + 300], 0);
  for (std::size_t i = buffer.size() - 8; i < buffer.size(); ++i) EXPECT_EQ(buffer[i], 0xEE);
}

// Draws something in every colour so that a wrong restore shows.
void DrawPattern() {
  for (int i = 0; i < 16; ++i) {
    SetFillStyle(SolidFill, i);
    Bar(i * 40, 0, i * 40 + 39, 479);
  }
  SetColor(5);
  Line(0, 0, 639, 479);
  Line(639, 0, 0, 479);
}

TEST_F(Frame, ImageRoundTripRestoresTheScreenAlsoPartlyOffScreen) {
  DrawPattern();
  const std::vector<uint8_t> before = Snapshot();
  struct Rect {
    int x1, y1, x2, y2;
  };
  const Rect rects[] = {{100, 100, 300, 200}, {-50, 10, 30, 40},  {600, 10, 700, 40},
                        {10, -20, 60, 5},     {10, 470, 60, 500}, {-10, -10, 650, 490}};
  for (const Rect& r : rects) {
    SCOPED_TRACE(testing::Message() << r.x1 << "," << r.y1 << " " << r.x2 << "," << r.y2);
    std::vector<uint8_t> image(ImageSize(r.x1, r.y1, r.x2, r.y2));
    GetImage(r.x1, r.y1, r.x2, r.y2, image.data());
    SetFillStyle(SolidFill, 7);
    Bar(r.x1, r.y1, r.x2, r.y2);
    PutImage(r.x1, r.y1, image.data(), CopyPut);
    ASSERT_EQ(Snapshot(), before);
  }
}

TEST_F(Frame, OffScreenPartsOfAnImageReadAsZeroAndPutImageClips) {
  SetFillStyle(SolidFill, 9);
  Bar(0, 0, 639, 479);
  std::vector<uint8_t> image(ImageSize(-2, -2, 1, 1), 0xEE);
  GetImage(-2, -2, 1, 1, image.data());
  const uint8_t expected[16] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 9, 9, 0, 0, 9, 9};
  for (int i = 0; i < 16; ++i) EXPECT_EQ(image[4 + i], expected[i]) << i;

  ClearDevice();
  PutImage(637, 477, image.data(), CopyPut);  // mostly off the right and bottom edges
  PutImage(-3, -3, image.data(), CopyPut);    // the 9s land at (-1..0, -1..0)
  EXPECT_EQ(GetPixel(0, 0), 9);
  EXPECT_EQ(GetPixel(1, 0), 0);
  EXPECT_EQ(GetPixel(639, 479), 9);
  EXPECT_EQ(GetPixel(637, 477), 0);
  EXPECT_EQ(PixelsOf(9).size(), 2u);
}

TEST_F(Frame, BuiltImagesWithBadColourNumbersStayInTheSixteenColours) {
  const uint8_t image[] = {2, 0, 1, 0, 0xFF, 0x15};
  PutImage(0, 0, image, CopyPut);
  EXPECT_EQ(GetPixel(0, 0), 15);
  EXPECT_EQ(GetPixel(1, 0), 5);
  std::vector<uint32_t> rgb(FrameWidth() * FrameHeight());
  FrameToRgb(rgb.data());
  EXPECT_EQ(rgb[0], 0xFFFFFFu);
}

constexpr int kTriangle[] = {0, 0, 5, 0, 0, 5};

TEST_F(Frame, FrameVersionMovesWithEveryDrawingOperation) {
  std::vector<uint8_t> image(ImageSize(0, 0, 1, 1));
  GetImage(0, 0, 1, 1, image.data());
  const std::pair<const char*, void (*)()> ops[] = {
      {"Line", [] { Line(0, 0, 1, 1); }},
      {"LineTo", [] { LineTo(3, 3); }},
      {"Rectangle", [] { Rectangle(0, 0, 4, 4); }},
      {"Bar", [] { Bar(0, 0, 4, 4); }},
      {"FillPoly", [] { FillPoly(3, kTriangle); }},
      {"ClearDevice", [] { ClearDevice(); }},
      {"OutTextXY", [] { OutTextXY(20, 20, "A"); }},
      {"SetPalette", [] { SetPalette(5, 0); }},
      {"SetBkColor", [] { SetBkColor(15); }},
      {"off-screen Bar", [] { Bar(-10, -10, -5, -5); }},
  };
  for (const auto& [name, op] : ops) {
    uint64_t v = FrameVersion();
    op();
    EXPECT_NE(FrameVersion(), v) << name;
  }
  uint64_t v = FrameVersion();
  PutImage(0, 0, image.data(), CopyPut);
  EXPECT_NE(FrameVersion(), v);
}

TEST_F(Frame, CloseAndAFreshScreenLeaveNoFrameAndDrawingStaysHarmless) {
  SetPalette(5, 0);
  CloseGraph();
  EXPECT_EQ(FrameWidth(), 0);
  EXPECT_EQ(FramePixels(), nullptr);
  PlatformRecord().screen = GraphicsScreen{};
  SelectAdapter(Adapter::Ega);
  EXPECT_EQ(FrameWidth(), 0);
  EXPECT_EQ(PaletteRgb(5), 0xAA00AAu);
  Bar(0, 0, 10, 10);
  Line(0, 0, 10, 10);
  OutTextXY(5, 5, "AB");
  FillPoly(3, kTriangle);
  EXPECT_EQ(GetPixel(0, 0), 0);
  int driver = 0, mode = 0;
  InitGraph(driver, mode, "");  // on the adapter chosen
  EXPECT_EQ(driver, 3);
  EXPECT_EQ(FrameHeight(), 350);
}

}  // namespace

// ---- resolution factor ----

namespace {

class FactorFrame : public ::testing::TestWithParam<int> {
 protected:
  void SetUp() override {
    SetResolutionFactor(GetParam());
    int driver = 0, mode = 0;
    InitGraph(driver, mode, "");
    SetColor(5);
  }
  static int At(int x, int y) { return FramePixels()[y * FrameWidth() + x]; }
  // Every frame pixel inside the inclusive frame box has colour c, every other one 0.
  static void ExpectOnlyFrameBox(int x1, int y1, int x2, int y2, int c) {
    for (int y = 0; y < FrameHeight(); ++y)
      for (int x = 0; x < FrameWidth(); ++x) {
        bool in = x >= x1 && x <= x2 && y >= y1 && y <= y2;
        ASSERT_EQ(At(x, y), in ? c : 0) << "at " << x << "," << y;
      }
  }
};

TEST_P(FactorFrame, ProgramCoordinatesStayAndTheFrameHasKTimesThePixels) {
  const int k = GetParam();
  EXPECT_EQ(ResolutionFactor(), k);
  EXPECT_EQ(GetMaxX(), 639);
  EXPECT_EQ(GetMaxY(), 479);
  EXPECT_EQ(FrameWidth(), 640 * k);
  EXPECT_EQ(FrameHeight(), 480 * k);
  SetResolutionFactor(0);  // outside 1..4: ignored
  SetResolutionFactor(5);
  EXPECT_EQ(ResolutionFactor(), k);
}

TEST_P(FactorFrame, BarsAndLinesCoverWholeBlocksOfFramePixels) {
  const int k = GetParam();
  SetFillStyle(SolidFill, 4);
  Bar(20, 10, 10, 12);
  ExpectOnlyFrameBox(10 * k, 10 * k, 21 * k - 1, 13 * k - 1, 4);
  EXPECT_EQ(GetPixel(15, 11), 4);
  EXPECT_EQ(GetPixel(15, 13), 0);
  ClearDevice();
  Line(3, 7, 30, 7);
  ExpectOnlyFrameBox(3 * k, 7 * k, 31 * k - 1, 8 * k - 1, 5);
  ClearDevice();
  SetLineStyle(SolidLine, 0, ThickWidth);
  Line(40, 5, 40, 60);
  ExpectOnlyFrameBox(39 * k, 5 * k, 42 * k - 1, 61 * k - 1, 5);
}

TEST_P(FactorFrame, ImagesHoldFramePixelsAndPutBackWhereTaken) {
  const int k = GetParam();
  EXPECT_EQ(ImageSize(0, 0, 9, 4), static_cast<std::size_t>(4 + 10 * k * 5 * k));
  SetFillStyle(SolidFill, 9);
  Bar(100, 100, 109, 104);
  Line(100, 100, 109, 104);
  std::vector<uint8_t> image(ImageSize(100, 100, 109, 104));
  GetImage(100, 100, 109, 104, image.data());
  EXPECT_EQ(image[0] | (image[1] << 8), 10 * k);
  EXPECT_EQ(image[2] | (image[3] << 8), 5 * k);
  const std::vector<uint8_t> before(FramePixels(), FramePixels() + FrameWidth() * FrameHeight());
  PutImage(300, 200, image.data(), CopyPut);
  for (int y = 0; y < 5 * k; ++y)
    for (int x = 0; x < 10 * k; ++x)
      ASSERT_EQ(At(300 * k + x, 200 * k + y), At(100 * k + x, 100 * k + y)) << x << "," << y;
  SetFillStyle(EmptyFill, 0);
  Bar(300, 200, 309, 204);
  EXPECT_TRUE(std::equal(before.begin(), before.end(), FramePixels()));
}

TEST_P(FactorFrame, EnlargedImagesPutEveryPixelAsABlock) {
  const int k = GetParam();
  const std::vector<uint8_t> plain{2, 0, 1, 0, 3, 12};  // 2 x 1: colours 3 and 12
  const std::vector<uint8_t> large = EnlargedImage(plain, k);
  ASSERT_EQ(large.size(), static_cast<std::size_t>(4 + 2 * k * k));
  PutImage(50, 60, large.data(), CopyPut);
  EXPECT_EQ(GetPixel(50, 60), 3);
  EXPECT_EQ(GetPixel(51, 60), 12);
  EXPECT_EQ(At(51 * k + k - 1, 60 * k + k - 1), 12);
  EXPECT_EQ(GetPixel(52, 60), 0);
}

TEST_P(FactorFrame, GetPixelIsTheColourMostOfTheBlockHas) {
  const int k = GetParam();
  SetFillStyle(SolidFill, 6);
  Bar(10, 10, 10, 10);
  if (k > 1) {  // one frame pixel of another colour does not change the block's colour
    const std::vector<uint8_t> one{1, 0, 1, 0, 2};
    PutImage(10, 10, one.data(), CopyPut);
    EXPECT_EQ(At(10 * k, 10 * k), 2);
  }
  EXPECT_EQ(GetPixel(10, 10), 6);
}

INSTANTIATE_TEST_SUITE_P(Factors, FactorFrame, ::testing::Values(1, 2, 3, 4),
                         [](const auto& info) { return "Factor" + std::to_string(info.param); });

}  // namespace
