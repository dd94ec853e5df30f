// The window's picture without SDL: resolution factor and place on a desktop,
// changed rectangles, scaling, and the pause deadlines of real-time back ends.
#include "app/window_picture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "app/sdl_library.h"
#include "platform/pause_clock.h"

namespace {

struct DesktopCase {
  int desktopW, desktopH, logicalW, logicalH, fixedK;
  int k;
  PixelRect dest;
};

TEST(WindowFit, FactorAndPlaceOnCommonDesktops) {
  const DesktopCase cases[] = {
      // clang-format off
      {1024, 768, 640, 480, 0, 1, {0, 0, 1024, 768}},
      {1366, 768, 640, 480, 0, 1, {171, 0, 1024, 768}},
      {1920, 1080, 640, 480, 0, 2, {240, 0, 1440, 1080}},
      {3840, 2160, 640, 480, 0, 4, {480, 0, 2880, 2160}},
      {1024, 768, 640, 350, 0, 1, {0, 104, 1024, 560}},
      {1366, 768, 640, 350, 0, 2, {0, 10, 1366, 747}},
      {1920, 1080, 640, 350, 0, 3, {0, 15, 1920, 1050}},
      {3840, 2160, 640, 350, 0, 4, {0, 30, 3840, 2100}},
      {640, 480, 640, 480, 0, 1, {0, 0, 640, 480}},
      {320, 200, 640, 480, 0, 1, {26, 0, 267, 200}},  // smaller than the picture: shrunk
      {1024, 768, 640, 480, 3, 3, {0, 0, 1024, 768}},  // a fixed factor is kept
      {3840, 2160, 640, 480, 1, 1, {480, 0, 2880, 2160}},
      // clang-format on
  };
  for (const DesktopCase& c : cases) {
    PictureFit fit = FitToDesktop(c.desktopW, c.desktopH, c.logicalW, c.logicalH, c.fixedK);
    SCOPED_TRACE(testing::Message() << c.desktopW << "x" << c.desktopH << " picture " << c.logicalW
                                    << "x" << c.logicalH << " fixed " << c.fixedK);
    EXPECT_EQ(fit.k, c.k);
    EXPECT_EQ(fit.dest, c.dest) << fit.dest.x << "," << fit.dest.y << " " << fit.dest.w << "x"
                                << fit.dest.h;
  }
}

struct FillCase {
  int areaW, areaH, logicalW, logicalH;
  int k;
};

TEST(WindowFit, FillFactorIsTheShownSizesWholeFactorOrTheOneAbove) {
  const FillCase cases[] = {
      // clang-format off
      {1024, 768, 640, 480, 2},   // shown 1.6 times: drawn at 2, reduced
      {1366, 768, 640, 480, 2},   // height-bound, the same 1.6
      {1280, 960, 640, 480, 2},   // exactly 2: drawn at 2, shown as drawn
      {1280, 1024, 640, 480, 2},
      {640, 480, 640, 480, 1},
      {1920, 1080, 640, 480, 3},  // 2.25
      {1920, 1440, 640, 480, 3},
      {3840, 2160, 640, 480, 4},  // 4.5: at most 4
      {320, 240, 640, 480, 1},    // smaller than the picture
      {1366, 768, 640, 350, 3},   // 2.13 times the EGA picture
      {1024, 768, 640, 350, 2},
      // clang-format on
  };
  for (const FillCase& c : cases)
    EXPECT_EQ(FillFactor(c.areaW, c.areaH, c.logicalW, c.logicalH), c.k)
        << c.areaW << "x" << c.areaH << " picture " << c.logicalW << "x" << c.logicalH;
}

struct RectsCase {
  const char* name;
  std::vector<std::pair<int, int>> changedPixels;  // (x, y) in a 40 x 60 frame
  std::vector<PixelRect> rects;
};

TEST(WindowFit, AClickFindsTheFramePixelUnderIt) {
  // A 1280 x 960 frame (factor 2) shown 1.6 times as large in a window with bars beside it.
  const PixelRect dest = FitPicture(2148, 1536, 1280, 960);
  ASSERT_EQ(dest, (PixelRect{50, 0, 2048, 1536}));
  struct Case {
    int x, y;
    bool inside;
    int fx, fy;
  };
  const Case cases[] = {{50, 0, true, 0, 0},         {2097, 1535, true, 1279, 959},
                        {1074, 768, true, 640, 480}, {49, 100, false, 0, 0},
                        {2098, 100, false, 0, 0},    {100, 1536, false, 0, 0},
                        {66, 15, true, 10, 9}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y));
    int fx = 0, fy = 0;
    EXPECT_EQ(FramePixelAt(dest, 1280, 960, c.x, c.y, fx, fy), c.inside);
    if (c.inside) EXPECT_EQ(std::make_pair(fx, fy), std::make_pair(c.fx, c.fy));
  }
}

TEST(ChangedRects, CoverEveryChangeAndNothingFarAway) {
  const RectsCase cases[] = {
      {"equal frames", {}, {}},
      {"one pixel", {{7, 9}}, {{7, 9, 1, 1}}},
      {"a corner and its opposite", {{0, 0}, {39, 59}}, {{0, 0, 1, 1}, {39, 59, 1, 1}}},
      {"rows close together share one", {{5, 10}, {20, 14}}, {{5, 10, 16, 5}}},
      {"last column of a row", {{39, 30}}, {{39, 30, 1, 1}}},
  };
  constexpr int W = 40, H = 60;
  for (const RectsCase& c : cases) {
    std::vector<uint8_t> before(W * H, 3), after = before;
    for (auto [x, y] : c.changedPixels) after[y * W + x] = 12;
    EXPECT_EQ(ChangedRects(before.data(), after.data(), W, H), c.rects) << c.name;
  }
}

constexpr uint32_t Grey16[16] = {0x000000, 0x111111, 0x222222, 0x333333, 0x444444, 0x555555,
                                 0x666666, 0x777777, 0x888888, 0x999999, 0xAAAAAA, 0xBBBBBB,
                                 0xCCCCCC, 0xDDDDDD, 0xEEEEEE, 0xFFFFFF};

std::vector<uint32_t> RenderWhole(const std::vector<uint8_t>& src, int w, int h, int dw, int dh) {
  PictureScaler scaler;
  scaler.Prepare(w, h, dw, dh);
  std::vector<uint32_t> out(static_cast<std::size_t>(dw) * dh, 0xDEADBEEF);
  scaler.Render(src.data(), Grey16, PixelPacking{}, {0, 0, w, h}, out.data(), dw);
  return out;
}

TEST(PictureScaler, WholeFactorsRepeatPixelsExactly) {
  const std::vector<uint8_t> src = {0, 15, 7, 3, 9, 12};  // 3 x 2
  for (int f : {1, 2, 3}) {
    std::vector<uint32_t> out = RenderWhole(src, 3, 2, 3 * f, 2 * f);
    for (int y = 0; y < 2 * f; y++)
      for (int x = 0; x < 3 * f; x++)
        ASSERT_EQ(out[y * 3 * f + x], Grey16[src[(y / f) * 3 + x / f]])
            << f << " " << x << "," << y;
  }
}

TEST(PictureScaler, ARemainderBlendsOnlyWhereSourcePixelsMeet) {
  // Black then white, enlarged 1.5 times: the middle pixel covers half of each.
  const std::vector<uint8_t> src = {0, 15};
  EXPECT_EQ(RenderWhole(src, 2, 1, 3, 1), (std::vector<uint32_t>{0x000000, 0x808080, 0xFFFFFF}));
  // 2.5 times: two pure pixels on each side of one blended pixel.
  EXPECT_EQ(RenderWhole(src, 2, 1, 5, 1),
            (std::vector<uint32_t>{0x000000, 0x000000, 0x808080, 0xFFFFFF, 0xFFFFFF}));
  // Packing puts the channels where the surface wants them.
  PictureScaler scaler;
  scaler.Prepare(1, 1, 1, 1);
  const uint8_t red = 4;
  const uint32_t palette[16] = {0, 0, 0, 0, 0xFF2010};
  uint32_t pixel = 0;
  scaler.Render(&red, palette, PixelPacking{0, 8, 16, 0xFF000000u}, {0, 0, 1, 1}, &pixel, 1);
  EXPECT_EQ(pixel, 0xFF1020FFu);
}

TEST(PictureScaler, ReducingAveragesTheAreaEachPixelCovers) {
  // Black, black, white, white reduced to three: the middle pixel covers half of each.
  EXPECT_EQ(RenderWhole({0, 0, 15, 15}, 4, 1, 3, 1),
            (std::vector<uint32_t>{0x000000, 0x808080, 0xFFFFFF}));
  // Halving averages 2 x 2 blocks exactly: one-pixel lines of a doubled picture turn grey.
  const std::vector<uint8_t> stripes = {0,  15, 0,  15, 0,  15, 0,  15,  //
                                        15, 0,  15, 0,  15, 0,  15, 0};  // 4 x 4
  EXPECT_EQ(RenderWhole(stripes, 4, 4, 2, 2), std::vector<uint32_t>(4, 0x808080));
  // A picture drawn at 2 shown 1.6 times: a 5-pixel run of one colour stays pure where
  // it covers whole output pixels; edges take the share they cover.
  EXPECT_EQ(RenderWhole({0, 0, 0, 0, 0, 15, 15, 15, 15, 15}, 10, 1, 8, 1),
            (std::vector<uint32_t>{0x000000, 0x000000, 0x000000, 0x000000, 0xFFFFFF, 0xFFFFFF,
                                   0xFFFFFF, 0xFFFFFF}));
  EXPECT_EQ(RenderWhole({0, 0, 0, 15, 15, 15, 15, 15, 15, 15}, 10, 1, 8, 1),
            (std::vector<uint32_t>{0x000000, 0x000000, 0x989898, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF,
                                   0xFFFFFF, 0xFFFFFF}));
  // Far below the picture (a small window at factor 4): every pixel still averages its area.
  std::vector<uint8_t> half(16 * 16, 0);
  for (int y = 0; y < 16; y++)
    for (int x = 8; x < 16; x++) half[y * 16 + x] = 15;
  EXPECT_EQ(RenderWhole(half, 16, 16, 2, 2),
            (std::vector<uint32_t>{0x000000, 0xFFFFFF, 0x000000, 0xFFFFFF}));
  EXPECT_EQ(RenderWhole(half, 16, 16, 1, 1), std::vector<uint32_t>(1, 0x808080));
  // A one-pixel line far from the middle still counts for its share.
  EXPECT_EQ(RenderWhole({0, 0, 0, 0, 0, 0, 0, 15}, 8, 1, 1, 1), std::vector<uint32_t>(1, 0x202020));
}

TEST(PictureScaler, RedrawingTheChangedRectanglesGivesTheWholePicture) {
  constexpr int W = 64, H = 48;
  std::vector<uint8_t> first(W * H), second;
  for (int i = 0; i < W * H; i++) first[i] = static_cast<uint8_t>((i * 7 + i / W) % 16);
  second = first;
  for (int y = 20; y < 26; y++)
    for (int x = 30; x < 41; x++) second[y * W + x] = static_cast<uint8_t>((x + y) % 16);
  second[0] = 15;
  second[W * H - 1] = 1;
  const std::pair<int, int> sizes[] = {{64, 48}, {128, 96}, {100, 75}, {163, 122},
                                       {40, 30}, {51, 38},  {15, 11}};
  for (auto [dw, dh] : sizes) {
    PictureScaler scaler;
    scaler.Prepare(W, H, dw, dh);
    std::vector<uint32_t> picture = RenderWhole(first, W, H, dw, dh);
    for (const PixelRect& r : ChangedRects(first.data(), second.data(), W, H))
      scaler.Render(second.data(), Grey16, PixelPacking{}, r, picture.data(), dw);
    EXPECT_EQ(picture, RenderWhole(second, W, H, dw, dh)) << dw << "x" << dh;
  }
}

struct PauseCall {
  int64_t now;  // microseconds when the pause is called
  int ms;
  bool restartBefore;
  int64_t deadline;
};

TEST(PauseClock, PausesEndAtChainedDeadlines) {
  const std::vector<PauseCall> calls = {
      // clang-format off
      {1'000'000, 25, false, 1'025'000},  // the first pause starts when called
      {1'027'000, 25, false, 1'050'000},  // 2 ms of drawing do not add up
      {1'050'500, 25, false, 1'075'000},
      {1'076'000, 0, false, 1'075'000},   // a zero pause keeps the chain
      {1'080'000, 25, false, 1'100'000},
      {1'500'000, 25, false, 1'525'000},  // far behind: a new chain
      {1'530'000, 25, true, 1'555'000},   // after a key wait: from the call
      {1'556'000, -5, false, 1'555'000},  // negative as zero
      // clang-format on
  };
  PauseClock clock;
  for (const PauseCall& c : calls) {
    if (c.restartBefore) clock.Restart();
    EXPECT_EQ(clock.Deadline(c.now, c.ms), c.deadline) << "called at " << c.now;
  }
}

TEST(SdlLibrary, AMissingLibraryIsReportedInOneLine) {
  SdlLibrary table;
  std::string error;
  EXPECT_FALSE(OpenSdlLibrary("libcpusim-absent-sdl.so.0", table, error));
  EXPECT_NE(error.find("libcpusim-absent-sdl.so.0"), std::string::npos) << error;
  EXPECT_EQ(table.CreateWindow, nullptr);
  std::string line = SdlMissingLine(error);
  EXPECT_EQ(line.rfind("cpusim: ", 0), 0u);
  EXPECT_EQ(line.find('\n'), std::string::npos);
  EXPECT_NE(line.find("--headless"), std::string::npos);
}

TEST(SdlLibrary, TheInstalledLibraryGivesEveryFunction) {
  SdlLibrary table;
  std::string error;
  ASSERT_TRUE(OpenSdlLibrary(SdlLibraryName, table, error)) << error;
#define CPUSIM_EXPECT_LOADED(Name) EXPECT_NE(table.Name, nullptr) << "SDL_" #Name;
  CPUSIM_SDL_FUNCTIONS(CPUSIM_EXPECT_LOADED)
  CPUSIM_EXPECT_LOADED(GetWindowWMInfo)
#undef CPUSIM_EXPECT_LOADED
}

}  // namespace
