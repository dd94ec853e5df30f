// Graphics start-up, scaling, text sizes, frame, menu lines, file-name box, byte texts.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/console.h"
#include "platform/graphics.h"
#include "screen/graphics_setup.h"
#include "screen/windows.h"
#include "support/simulator_test.h"

namespace {

constexpr int White = 0, Black = 5, Grey = 7, Yellow = 14;

struct ScreenTest : ::testing::Test {
  void SetUp() override { StartScreen(Adapter::Vga); }
};

// Counts pixels of `color` in the device rectangle (inclusive).
int CountColor(int x1, int y1, int x2, int y2, int color) {
  int n = 0;
  for (int y = y1; y <= y2; ++y)
    for (int x = x1; x <= x2; ++x) n += GetPixel(x, y) == color;
  return n;
}

bool AllColor(int x1, int y1, int x2, int y2, int color) {
  return CountColor(x1, y1, x2, y2, color) == (x2 - x1 + 1) * (y2 - y1 + 1);
}

TEST(StartGraphicsTest, ChoosesModeColoursAndState) {
  struct Case {
    Adapter adapter;
    int16_t driver, mode, width, height, thickness;
  } cases[] = {{Adapter::Vga, 9, 2, 640, 480, 3}, {Adapter::Ega, 3, 1, 640, 350, 1}};
  for (const Case& c : cases) {
    FreshSimulator();
    SelectAdapter(c.adapter);
    int16_t driver = 0, mode = 0;
    StartGraphics(driver, mode, "");
    EXPECT_EQ(driver, c.driver);
    EXPECT_EQ(mode, c.mode);
    EXPECT_EQ(Graphics().deviceWidth, c.width);
    EXPECT_EQ(Graphics().deviceHeight, c.height);
    EXPECT_EQ(Graphics().zoom.x, 10);
    EXPECT_EQ(Graphics().zoom.window, 10);
    EXPECT_EQ(PaletteRgb(0), 0xFFFFFFu);
    EXPECT_EQ(PaletteRgb(5), 0x000000u);
    for (const auto& buffer : Graphics().valueBuffers) EXPECT_FALSE(buffer.empty());
    ClearWorkArea();
    EXPECT_EQ(Graphics().lineThickness, c.thickness);
    StopGraphics();
    for (const auto& buffer : Graphics().valueBuffers) EXPECT_TRUE(buffer.empty());
  }
}

// The value buffers must hold the marker and every strip wherever a slide puts it.
TEST(StartGraphicsTest, ValueBuffersHoldMarkerAndStripsAnywhere) {
  for (Adapter adapter : {Adapter::Vga, Adapter::Ega}) {
    StartScreen(adapter);
    const std::size_t marker = Graphics().valueBuffers[0].size();
    const std::size_t strip = Graphics().valueBuffers[1].size();
    for (int p = 0; p < 620; ++p) {
      const int q = p * 460 / 620;  // y positions over the height as well
      ASSERT_LE(ImageSize(ScaleX(p), ScaleY(q), ScaleX(p + 19), ScaleY(q + 15)), marker) << p;
      ASSERT_LE(ImageSize(ScaleX(p), ScaleY(q), ScaleX(p + 4), ScaleY(q + 15)), strip) << p;
      ASSERT_LE(ImageSize(ScaleX(p), ScaleY(q), ScaleX(p + 19), ScaleY(q + 3)), strip) << p;
    }
    StopGraphics();
  }
}

TEST_F(ScreenTest, ScalingIsIdentityOn640x480) {
  for (int32_t v : {0, 1, 55, 150, 473, 479, 639}) {
    EXPECT_EQ(ScaleX(v), v);
    EXPECT_EQ(ScaleY(v), v);
    EXPECT_EQ(ScreenX(v), v);
    EXPECT_EQ(ScreenY(v), v);
  }
}

TEST(ScalingTest, TruncatesOn640x350) {
  StartScreen(Adapter::Ega);
  struct Case {
    int32_t v, y;
  } cases[] = {{55, 40}, {473, 344}, {479, 349}, {0, 0}, {-1, 0}, {-2, -1}};
  for (const Case& c : cases) {
    EXPECT_EQ(ScaleY(c.v), c.y) << c.v;
    EXPECT_EQ(ScreenY(c.v), c.y) << c.v;
  }
  EXPECT_EQ(ScaleX(639), 639);
}

TEST_F(ScreenTest, ZoomWindowRedirectsScaledDrawingOnly) {
  OpenZoomWindow(150, 80, ZoomSlot);
  struct Case {
    int32_t (*scale)(int32_t);
    int32_t v, expected;
  } cases[] = {{ScaleX, 0, 150},   {ScaleX, 639, 549},  {ScaleY, 0, 81},
               {ScaleY, 479, 380}, {ScreenX, 639, 639}, {ScreenY, 479, 479}};
  for (const Case& c : cases) EXPECT_EQ(c.scale(c.v), c.expected) << c.v;
  CloseWindow(ZoomSlot);
  EXPECT_EQ(ScaleX(639), 639);
  EXPECT_EQ(ScaleY(0), 0);
}

TEST_F(ScreenTest, TextSizeFollowsDeviceAndZoom) {
  CharSize normal = TextSizeFor(10);
  EXPECT_EQ(normal.multX, 10);
  EXPECT_EQ(normal.divX, 5);
  EXPECT_EQ(normal.multY, 10);
  EXPECT_EQ(normal.divY, 5);
  OpenZoomWindow(150, 80, ZoomSlot);
  CharSize zoomed = TextSizeFor(10);
  EXPECT_EQ(zoomed.multX, 6);
  EXPECT_EQ(zoomed.multY, 6);
  EXPECT_EQ(zoomed.divX, 5);
  CloseWindow(ZoomSlot);

  StartScreen(Adapter::Ega);
  EXPECT_EQ(TextSizeFor(10).multX, 10);
  EXPECT_EQ(TextSizeFor(10).multY, 7);
}

TEST_F(ScreenTest, ClearWorkAreaDrawsHeaderRulesOnWhite) {
  SetFillStyle(SolidFill, 3);
  Bar(0, 0, 639, 479);
  WriteMenuLine(0, 8, "ALT");
  ClearWorkArea();
  EXPECT_EQ(MenuLineTexts()[0], "");
  // Thick rules on 480 rows: y 54..56 across, x 149..151 down to the rule.
  for (int y : {54, 55, 56}) EXPECT_EQ(GetPixel(320, y), Black) << y;
  for (int x : {149, 150, 151}) EXPECT_EQ(GetPixel(x, 20), Black) << x;
  EXPECT_EQ(GetPixel(320, 58), White);
  EXPECT_EQ(GetPixel(100, 300), White);
  EXPECT_EQ(GetPixel(639, 479), White);
}

TEST_F(ScreenTest, ScreenFrameHasGreyAreasAndTitles) {
  ClearWorkArea();
  DrawScreenFrame();
  struct Probe {
    int x, y, color;
  } probes[] = {{100, 300, Grey},  {500, 300, Grey},  {6, 300, Black},   {400, 300, Black},
                {455, 300, Black}, {633, 300, Black}, {430, 300, White}, {100, 476, White}};
  for (const Probe& p : probes) EXPECT_EQ(GetPixel(p.x, p.y), p.color) << p.x << "," << p.y;
  EXPECT_GT(CountColor(330, 70, 370, 86, Black), 0);  // "CPU"
  EXPECT_GT(CountColor(510, 70, 590, 86, Black), 0);  // "SPEICHER"
}

TEST_F(ScreenTest, MenuLineClearsItsBandAndRecordsText) {
  ClearWorkArea();
  WriteMenuLine(0, 8, "OBEN");
  WriteMenuLine(1, 8, "UNTEN");
  const int line0 = CountColor(152, 3, 639, 24, Black);
  EXPECT_GT(line0, 0);
  EXPECT_GT(CountColor(152, 26, 639, 47, Black), 0);
  EXPECT_EQ(MenuLineTexts()[1], "UNTEN");

  WriteMenuLine(1, 8, "");
  EXPECT_TRUE(AllColor(152, 25, 639, 47, White));
  EXPECT_EQ(CountColor(152, 3, 639, 24, Black), line0);
  EXPECT_EQ(MenuLineTexts()[1], "");
  EXPECT_EQ(MenuLineTexts()[0], "OBEN");
}

// A typed path wider than its place shows its end, cut at the left.
TEST_F(ScreenTest, WideTextsShowTheirEnd) {
  ClearWorkArea();
  const std::string path = "/HOME/ANNA/SCHULE/INFORMATIK/PROGRAMME/KLASSE10/AUFGABEN/" +
                           std::string(30, 'X') + "/TEST.CPU_";
  WriteMenuLine(1, 8, path);
  EXPECT_EQ(MenuLineTexts()[1], path);
  EXPECT_TRUE(AllColor(140, 25, 148, 47, White));  // file-name box untouched
  EXPECT_GT(CountColor(560, 26, 639, 47, Black), 0);

  SetTextSize(8);
  const std::string shown = FitTextEnd(path, 2 * 239);
  EXPECT_LT(shown.size(), path.size());
  EXPECT_EQ(path.substr(path.size() - shown.size()), shown);
  EXPECT_LE(TextWidth(shown), 2 * 239);
  EXPECT_EQ(FitTextEnd("TEST.CPU", 2 * 239), "TEST.CPU");
  EXPECT_EQ(FitTextEnd("GRÖSSE", 0), "");
  // A heading padded on both sides loses padding from both ends and stays centred.
  {
    const std::string centred = std::string(40, ' ') + "Das Register A" + std::string(40, ' ');
    const int width = TextWidth("Das Register A") + 40;
    ClearWorkArea();
    OutTextFitted(400, 100, width, centred, TextSizeFor(8));
    int minX = 640, maxX = -1;
    for (int y = 80; y <= 104; ++y)
      for (int x = 0; x < 640; ++x)
        if (GetPixel(x, y) == Black) minX = std::min(minX, x), maxX = std::max(maxX, x);
    EXPECT_NEAR((minX + maxX) / 2, 400, 4);
  }
  // A heading padded with blanks loses its padding, not its letters.
  const std::string heading = "Programmbenutzung:" + std::string(60, ' ');
  EXPECT_EQ(FitTextEnd(heading, 2 * 239).substr(0, 18), "Programmbenutzung:");
  // Cutting never splits a character: the tail of an umlaut text is valid.
  SetTextSize(10);
  const std::string umlauts = "ÄÖÜÄÖÜÄÖÜÄÖÜÄÖÜÄÖÜÄÖÜÄÖÜÄÖÜÄÖÜ";
  const std::string tail = FitTextEnd(umlauts, 60);
  EXPECT_EQ(tail.size() % 2, 0u);

  ShowFileName("SEHRLANGERNAME_MIT_VIELEN_ZEICHEN.CPU");
  EXPECT_TRUE(AllColor(152, 0, 160, 53, White));  // nothing spilled past the rule
  EXPECT_GT(CountColor(0, 0, 148, 53, Black), 0);
}

// A text a little too wide for menu line 1 is narrowed and keeps its first
// letter (the descender of "y"); a much wider one loses its start.
TEST_F(ScreenTest, SlightlyTooWideTextIsNarrowedAndMuchTooWideIsCut) {
  struct Case {
    int percent;  // width of the text against the band's 478 pixels
    bool firstLetterShown;
  } cases[] = {{110, true}, {124, true}, {150, false}};
  for (const Case& c : cases) {
    ClearWorkArea();
    SetTextSize(8);
    std::string text = "y";
    while (TextWidth(text + "M") * 100 <= 478 * c.percent) text += "M";
    WriteMenuLine(1, 8, text);
    EXPECT_EQ(CountColor(152, 43, 639, 47, Black) > 0, c.firstLetterShown) << c.percent;
    EXPECT_EQ(CountColor(152, 26, 160, 47, Black), 0) << c.percent;  // inside the band
    EXPECT_GT(CountColor(600, 26, 639, 42, Black), 0) << c.percent;  // the end shows
  }
}

TEST_F(ScreenTest, ZoomWindowBandsAreYellowAndEndWithTheWindow) {
  ClearWorkArea();
  OpenZoomWindow(150, 80, ZoomSlot);
  ASSERT_TRUE(ZoomWindowActive());
  WriteMenuLine(0, 8, "");
  EXPECT_TRUE(AllColor(245, 82, 549, 96, Yellow));
  EXPECT_EQ(GetPixel(244, 90), Yellow);  // interior left of the band
  ShowFileName("ZOOM");
  EXPECT_GT(CountColor(150, 81, 243, 114, Black), 0);
  // The box begins on the window's double frame, which stays whole.
  for (int y : {82, 100, 113}) {
    EXPECT_EQ(GetPixel(150, y), Black) << y;
    EXPECT_EQ(GetPixel(151, y), Black) << y;
  }
  EXPECT_EQ(GetPixel(200, 81), Black);
  EXPECT_TRUE(AllColor(0, 0, 140, 50, White));  // main screen's box stays

  CloseWindow(ZoomSlot);
  EXPECT_FALSE(ZoomWindowActive());
  WriteMenuLine(0, 8, "");
  EXPECT_TRUE(AllColor(152, 3, 639, 25, White));
  ShowFileName("MAIN");
  EXPECT_GT(CountColor(0, 0, 148, 53, Black), 0);
}

TEST_F(ScreenTest, ClearWorkAreaInsideZoomWindowFillsOnlyItsInterior) {
  ClearWorkArea();
  WriteMenuLine(0, 8, "HAUPT");
  OpenZoomWindow(150, 80, ZoomSlot);
  SetFillStyle(SolidFill, 3);
  Bar(160, 90, 550, 370);
  ClearWorkArea();
  EXPECT_EQ(MenuLineTexts()[0], "HAUPT");
  EXPECT_EQ(GetPixel(300, 300), Yellow);
  EXPECT_EQ(GetPixel(152, 82), Yellow);
  EXPECT_EQ(GetPixel(150, 80), Black);   // the window frame stays
  EXPECT_EQ(GetPixel(100, 300), White);  // outside the window
  // The zoomed header rule lies at ScaleY(55) = 81 + 34.
  EXPECT_EQ(GetPixel(300, 115), Black);
}

}  // namespace
