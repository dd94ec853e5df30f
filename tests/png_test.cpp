// Screenshot PNGs: a 16-colour indexed image at 4 bits a pixel that a
// general decoder (stb_image) reads back to the same RGB at every pixel.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "support/stb_image_decoder.h"

#include "app/png.h"
#include "support/case_names.h"

namespace {

// The VGA start palette and one with every entry different in each channel.
const std::array<uint32_t, 16> kVga = {0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA,
                                       0xAA5500, 0xAAAAAA, 0x555555, 0x5555FF, 0x55FF55, 0x55FFFF,
                                       0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF};
const std::array<uint32_t, 16> kOdd = {0x010203, 0x112233, 0x213243, 0x314253, 0x415263, 0x516273,
                                       0x617283, 0x718293, 0x8192A3, 0x91A2B3, 0xA1B2C3, 0xB1C2D3,
                                       0xC1D2E3, 0xD1E2F3, 0xE1F203, 0xF10213};

struct PngCase {
  const char* name;
  int width, height;
  const std::array<uint32_t, 16>* palette;
  uint8_t highBits;  // set in every colour number: only the low four bits count
};

void PrintTo(const PngCase& c, std::ostream* os) { *os << c.name; }

// Every colour somewhere, in diagonal stripes and a block pattern.
FrameSnapshot Frame(const PngCase& c) {
  FrameSnapshot f;
  f.width = c.width;
  f.height = c.height;
  f.palette = *c.palette;
  for (int y = 0; y < c.height; ++y)
    for (int x = 0; x < c.width; ++x)
      f.pixels.push_back(
          static_cast<uint8_t>(c.highBits | (((x + y) / 3 + (x / 8) * (y / 8)) & 15)));
  return f;
}

class PngTest : public ::testing::TestWithParam<PngCase> {};

TEST_P(PngTest, DecodesToTheSameColourAtEveryPixel) {
  const FrameSnapshot frame = Frame(GetParam());
  std::string png;
  ASSERT_TRUE(EncodeFramePng(frame, png));
  // IHDR: width, height, bit depth 4, colour type 3 (palette).
  ASSERT_GT(png.size(), 33u);
  EXPECT_EQ(png.substr(12, 4), "IHDR");
  EXPECT_EQ(static_cast<uint8_t>(png[24]), 4);
  EXPECT_EQ(static_cast<uint8_t>(png[25]), 3);
  int w = 0, h = 0, channels = 0;
  unsigned char* rgb = stbi_load_from_memory(reinterpret_cast<const unsigned char*>(png.data()),
                                             static_cast<int>(png.size()), &w, &h, &channels, 3);
  ASSERT_NE(rgb, nullptr) << stbi_failure_reason();
  EXPECT_EQ(w, frame.width);
  EXPECT_EQ(h, frame.height);
  std::size_t wrong = 0, firstWrong = 0;
  for (std::size_t i = 0; i < frame.pixels.size() && w == frame.width && h == frame.height; ++i) {
    const uint32_t want = frame.palette[frame.pixels[i] & 0x0F];
    const uint32_t got =
        uint32_t(rgb[3 * i]) << 16 | uint32_t(rgb[3 * i + 1]) << 8 | rgb[3 * i + 2];
    if (got != want && wrong++ == 0) firstWrong = i;
  }
  stbi_image_free(rgb);
  EXPECT_EQ(wrong, 0u) << "first at x=" << firstWrong % frame.width
                       << " y=" << firstWrong / frame.width;
}

INSTANTIATE_TEST_SUITE_P(Frames, PngTest,
                         ::testing::Values(PngCase{"OnePixel", 1, 1, &kVga, 0},
                                           PngCase{"OddWidth", 7, 3, &kOdd, 0},
                                           PngCase{"Screen", 640, 480, &kVga, 0},
                                           PngCase{"ScreenHighBitsIgnored", 640, 480, &kOdd, 0xF0},
                                           PngCase{"TwiceTheScreen", 1280, 960, &kOdd, 0},
                                           PngCase{"OddTallFrame", 641, 3, &kVga, 0x10}),
                         [](const auto& info) { return CaseName(info.index, info.param.name); });

TEST(Png, EmptyOrInconsistentFramesAreRefused) {
  FrameSnapshot none;
  std::string png;
  EXPECT_FALSE(EncodeFramePng(none, png));
  FrameSnapshot shortPixels;
  shortPixels.width = 4;
  shortPixels.height = 2;
  shortPixels.pixels.assign(7, 0);
  EXPECT_FALSE(EncodeFramePng(shortPixels, png));
}

}  // namespace
