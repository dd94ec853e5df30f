// Whole screens of the real program: at factor 1 the picture of a set of
// screens is fixed by a digest of its framebuffer; at factors 2 and 3 the same
// screens, reduced to one pixel per program pixel, agree with it, while the
// large picture holds finer detail than enlarged pixels would.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/session.h"
#include "diagram/blocks.h"
#include "diagram/fields.h"
#include "diagram/marker.h"
#include "platform/console.h"
#include "platform/graphics.h"
#include "screen/graphics_setup.h"
#include "screen/windows.h"
#include "support/program_files.h"
#include "support/screen_pictures.h"
#include "support/simulator_test.h"

namespace {

struct ScreenCase {
  const char* name;
  bool ega;
  const char* keys;
  uint64_t digest;  // of the picture at factor 1
};

std::ostream& operator<<(std::ostream& out, const ScreenCase& c) { return out << c.name; }

// Program shown on every screen: loads, moves, a store into the Datensegment,
// an addition, a loop; data bytes with the easily confused digits.
std::string DemoProgram() {
  static const std::string path = WriteBytesFile(
      MakeTempDir(), "DEMO.CPU",
      ProgramImage(
          {0x43, 0x4B, 0x4B, 0x90, 0x45, 0x63, 0x05, 0x22, 0x13, 0x05},
          {{0x90, 0x4B}, {0x91, 0x05}, {0x92, 0x06}, {0x93, 0x0D}, {0x94, 0x88}, {0x95, 0xB8}}));
  return path;
}

// FNV-1a over the size and the colour numbers.
uint64_t Digest(int width, int height, const std::vector<uint8_t>& pixels) {
  uint64_t h = 1469598103934665603ull;
  auto mix = [&h](uint8_t b) { h = (h ^ b) * 1099511628211ull; };
  for (int v : {width, height})
    for (int i = 0; i < 4; ++i) mix(static_cast<uint8_t>(v >> (8 * i)));
  for (uint8_t p : pixels) mix(p);
  return h;
}

std::string HexDigest(uint64_t h) {
  char text[17];
  std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(h));
  return text;
}

const ScreenCase kScreens[] = {
    {"MainMenu", false, "ENTER ESC", 0x313d370d822d3e9cull},
    {"FileMenu", false, "ENTER ESC F2", 0xb4e3529e3c6e48d3ull},
    {"Editor", false, "ENTER ESC F2 F3", 0x2cc4af89c78204cdull},
    {"CommandMenuAfterSteps", false, "ENTER ESC F3 F3 F3 F3 F2 F2", 0x55455b28f9bd21ddull},
    {"RegisterWindow", false, "ENTER ESC F3 F3 F7", 0x49f9e4371234068eull},
    {"HelpTopic", false, "ENTER ESC F1 F2", 0x902454b470609e52ull},
    {"IntroPage", false, "ENTER ESC F4 PGDN PGDN", 0x968fa9fdf4fd5bfull},
    {"Credits", false, "ENTER ESC CTRL+F1", 0x621c88e14dccd1ull},
    {"EgaMainMenu", true, "ENTER ESC", 0xa87eeb2f1570f507ull},
    {"EgaCommandMenu", true, "ENTER ESC F3 F3 F3 F3 F2", 0x1bb5e0303c9558fdull},
    {"EgaEditor", true, "ENTER ESC F2 F3", 0xeed7023811f0b388ull},
};

struct Picture {
  int width = 0, height = 0;
  std::vector<uint8_t> pixels;
  int At(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
};

Picture Shoot(const ScreenCase& c, int factor) {
  RunOptions options;
  options.ega = c.ega;
  options.program = DemoProgram();
  options.scale = factor;
  HeadlessSession s(options);
  s.Send(c.keys);
  return {s.Width(), s.Height(), s.Frame()};
}

class ScreenDigestTest : public ::testing::TestWithParam<ScreenCase> {};

TEST_P(ScreenDigestTest, PictureAtFactorOneIsUnchanged) {
  const ScreenCase& c = GetParam();
  RunOptions options;
  options.ega = c.ega;
  options.program = DemoProgram();
  HeadlessSession s(options);
  s.Send(c.keys);
  const uint64_t digest = Digest(s.Width(), s.Height(), s.Frame());
  const std::string expected = HexDigest(c.digest);
  if (digest == c.digest)
    KeepScreenPicture(s, c.name, expected);
  else
    ADD_FAILURE() << "digest 0x" << HexDigest(digest) << ", recorded 0x" << expected << "; "
                  << WriteFailedScreen(s, c.name, expected);
  if (const char* dir = std::getenv("CPUSIM_SCREEN_DIR"))
    s.SaveScreenshot(std::string(dir) + "/" + c.name + ".png");
}

INSTANTIATE_TEST_SUITE_P(Screens, ScreenDigestTest, ::testing::ValuesIn(kScreens),
                         [](const auto& info) { return std::string(info.param.name); });

struct FactorCase {
  ScreenCase screen;
  int factor;
};

std::vector<FactorCase> FactorCases() {
  std::vector<FactorCase> cases;
  for (int k : {2, 3})
    for (const ScreenCase& c : kScreens) cases.push_back({c, k});
  return cases;
}

class LargePictureTest : public ::testing::TestWithParam<FactorCase> {};

// Cells of 8 x 8 program pixels: a cell agrees when at most 6 of its 64
// pixels' worth of colour differ between the pictures; one cell in 400 may not.
TEST_P(LargePictureTest, ReducedPictureAgreesOnNearlyEveryCellAndHoldsFinerDetail) {
  const int k = GetParam().factor;
  const Picture plain = Shoot(GetParam().screen, 1);
  const Picture large = Shoot(GetParam().screen, k);
  ASSERT_EQ(large.width, plain.width * k);
  ASSERT_EQ(large.height, plain.height * k);
  int cells = 0, differing = 0;
  for (int cy = 0; cy < plain.height; cy += 8)
    for (int cx = 0; cx < plain.width; cx += 8) {
      double moved = 0;
      int histogram[2][16] = {};
      for (int y = cy; y < std::min(cy + 8, plain.height); ++y)
        for (int x = cx; x < std::min(cx + 8, plain.width); ++x) {
          ++histogram[0][plain.At(x, y)];
          for (int j = 0; j < k; ++j)
            for (int i = 0; i < k; ++i) ++histogram[1][large.At(x * k + i, y * k + j)];
        }
      for (int c = 0; c < 16; ++c)
        moved += std::abs(histogram[0][c] - histogram[1][c] / double(k * k));
      ++cells;
      if (moved / 2 > 6) ++differing;
    }
  EXPECT_LE(differing * 400, cells) << differing << " of " << cells << " cells differ";
  // Finer detail: where the plain picture has an edge, the large one often
  // has a block of mixed colours (enlarged pixels never would).
  int edges = 0, mixed = 0;
  for (int y = 1; y + 1 < plain.height; ++y)
    for (int x = 1; x + 1 < plain.width; ++x) {
      const int c = plain.At(x, y);
      if (c == plain.At(x + 1, y) && c == plain.At(x, y + 1) && c == plain.At(x - 1, y) &&
          c == plain.At(x, y - 1))
        continue;
      ++edges;
      const int first = large.At(x * k, y * k);
      bool uniform = true;
      for (int j = 0; j < k && uniform; ++j)
        for (int i = 0; i < k && uniform; ++i) uniform = large.At(x * k + i, y * k + j) == first;
      if (!uniform) ++mixed;
    }
  EXPECT_GE(mixed * 20, edges) << mixed << " mixed blocks at " << edges << " edge pixels";
}

INSTANTIATE_TEST_SUITE_P(Screens, LargePictureTest, ::testing::ValuesIn(FactorCases()),
                         [](const auto& info) {
                           return std::string(info.param.screen.name) + "AtFactor" +
                                  std::to_string(info.param.factor);
                         });

// ---- windows and the value marker at every factor ----

std::vector<uint8_t> FrameNow() {
  return {FramePixels(), FramePixels() + static_cast<std::size_t>(FrameWidth()) * FrameHeight()};
}

struct RestoreCase {
  Adapter adapter;
  int factor;
};

class RestoreTest : public ::testing::TestWithParam<RestoreCase> {
 protected:
  void SetUp() override {
    StartScreen(GetParam().adapter, GetParam().factor);
    ClearWorkArea();
    DrawScreenFrame();
    DrawControlUnit(1, 15, 390);
    DrawAluBlock(5, 45, 102);
    DrawRegisterBlock(1, 235, 120);
    DrawDataPaths(1);
    DrawControlBus(1);
    DrawDataBus(1);
    DrawAddressBus(1);
    for (uint8_t slot = 0; slot <= 6; ++slot) ShowRegister(slot, static_cast<uint8_t>(0x3C * slot));
    ShowOpcodeAndMnemonic(1, 0x43, "MOV A,c");
  }
};

TEST_P(RestoreTest, FrameHasFactorTimesThePixelsOfTheMode) {
  const int k = GetParam().factor;
  EXPECT_EQ(ResolutionFactor(), k);
  EXPECT_EQ(FrameWidth(), (GetMaxX() + 1) * k);
  EXPECT_EQ(FrameHeight(), (GetMaxY() + 1) * k);
  EXPECT_EQ(GetMaxX(), 639);
}

TEST_P(RestoreTest, WindowsCloseBackToTheScreenExactly) {
  const std::vector<uint8_t> before = FrameNow();
  OpenWindow(100, 80, 540, 300, 1);
  WriteWindowLine(1, 8, 1, "Fenster mit Text 4B 90,05:");
  OpenWindow(140, 300, 490, 420, 2);
  PutMarker(2);
  WriteWindowLine(2, 6, 2, "B8 0D [B],A");
  CloseWindow(2);
  CloseWindow(1);
  EXPECT_TRUE(FrameNow() == before);
}

TEST_P(RestoreTest, MarkerSlidesLeaveNoTrace) {
  const std::vector<uint8_t> before = FrameNow();
  SetSlidePause(0);
  SlideMarkerX(100, 200, 400, 0x4B);
  SlideMarkerX(400, 200, 100, 0x4B);
  SlideMarkerY(300, 60, 400, 0xB8);
  SlideMarkerY(300, 400, 60, 0xB8);
  EXPECT_TRUE(FrameNow() == before);
}

INSTANTIATE_TEST_SUITE_P(
    Factors, RestoreTest,
    ::testing::Values(RestoreCase{Adapter::Vga, 1}, RestoreCase{Adapter::Vga, 2},
                      RestoreCase{Adapter::Vga, 3}, RestoreCase{Adapter::Vga, 4},
                      RestoreCase{Adapter::Ega, 2}, RestoreCase{Adapter::Ega, 3}),
    [](const auto& info) {
      return std::string(info.param.adapter == Adapter::Ega ? "Ega" : "Vga") + "AtFactor" +
             std::to_string(info.param.factor);
    });

TEST(ScaleOption, HeadlessScreenshotHasFactorTimesThePixels) {
  const std::string dir = MakeTempDir();
  for (int k : {1, 2, 4}) {
    const std::string png = dir + "/k" + std::to_string(k) + ".png";
    const std::string command = std::string(CPUSIM_BINARY) + " --headless --scale " +
                                std::to_string(k) + " --keys ESC --screenshot " + png;
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    FILE* f = std::fopen(png.c_str(), "rb");
    ASSERT_NE(f, nullptr);
    unsigned char header[24] = {};
    ASSERT_EQ(std::fread(header, 1, sizeof header, f), sizeof header);
    std::fclose(f);
    auto word = [&header](int at) {
      return (header[at] << 24) | (header[at + 1] << 16) | (header[at + 2] << 8) | header[at + 3];
    };
    EXPECT_EQ(word(16), 640 * k);  // the PNG header's width and height
    EXPECT_EQ(word(20), 480 * k);
  }
  for (const char* bad : {"0", "5", "x"}) {
    const std::string command =
        std::string(CPUSIM_BINARY) + " --headless --scale " + bad + " --keys ESC 2>/dev/null";
    EXPECT_NE(std::system(command.c_str()), 0) << bad;
  }
}

}  // namespace
