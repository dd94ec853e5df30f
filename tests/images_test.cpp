// The five built-in images.
#include <gtest/gtest.h>

#include <set>

#include "platform/graphics.h"
#include "screen/graphics_setup.h"
#include "screen/images.h"
#include "support/simulator_test.h"

namespace {

// Checks the built-in images as put-image buffers: four header bytes with width and height, low
// byte first, then one colour byte per pixel, row by row. Pixel and Colours skip that header, and
// the tests use them to compare sizes, palettes and single pixels. The last test restarts the
// screen with changing factors, holds the registered images against the plain ones, and ends with
// the default screen so that its last factor does not stay in force.
int Pixel(const std::vector<uint8_t>& image, int x, int y) { return image[4 + y * ImageWidth + x]; }

std::set<int> Colours(const std::vector<uint8_t>& image) {
  return std::set<int>(image.begin() + 4, image.end());
}

TEST(BuiltInImages, PutImageBuffersOf80By49OnYellow) {
  for (int n = 1; n <= 5; ++n) {
    const std::vector<uint8_t>& image = BuiltInImage(n);
    // 4 + 80 * 49 = 3924 bytes. A wrong size must stop the test here, because the header and pixel
    // reads below index without a bounds check.
    ASSERT_EQ(image.size(), 4u + ImageWidth * ImageHeight) << n;
    EXPECT_EQ(image[0] | image[1] << 8, ImageWidth);
    EXPECT_EQ(image[2] | image[3] << 8, ImageHeight);
    // The set is sorted, so its last element is the highest colour number in the image.
    EXPECT_LE(*Colours(image).rbegin(), 15) << n;
    EXPECT_EQ(Pixel(image, 0, 0), 14) << n;
    EXPECT_EQ(Pixel(image, ImageWidth - 1, 0), 14) << n;
  }
  EXPECT_TRUE(BuiltInImage(0).empty());
  EXPECT_TRUE(BuiltInImage(6).empty());
}

TEST(BuiltInImages, ColoursOfTheirParts) {
  // Black is colour 5 with this program's palette; 0 would show white.
  struct Case {
    int image;
    std::set<int> colours;
  } cases[] = {
      {1, {5, 6, 9, 11, 12, 14, 15}}, {2, {5, 6, 9, 11, 12, 14, 15}},
      {3, {5, 6, 9, 11, 12, 14, 15}}, {4, {5, 6, 9, 11, 12, 14, 15}},
      {5, {5, 6, 12, 14, 15}},
  };
  for (const Case& c : cases) {
    std::set<int> present = Colours(BuiltInImage(c.image));
    for (int colour : c.colours) EXPECT_TRUE(present.count(colour)) << c.image << ": " << colour;
    EXPECT_FALSE(present.count(0)) << c.image;
  }
}

TEST(BuiltInImages, TheHandMovesAndImageFourOnlyLosesThePupils) {
  const std::vector<uint8_t>&left = BuiltInImage(1), &upright = BuiltInImage(2),
        &right = BuiltInImage(3), &blink = BuiltInImage(4);
  EXPECT_NE(left, upright);
  EXPECT_NE(right, upright);
  EXPECT_NE(left, right);
  int pupils = 0;
  for (int y = 0; y < ImageHeight; ++y)
    for (int x = 0; x < ImageWidth; ++x) {
      if (Pixel(blink, x, y) == Pixel(upright, x, y)) continue;
      EXPECT_EQ(Pixel(upright, x, y), 5) << x << "," << y;
      EXPECT_EQ(Pixel(blink, x, y), 9) << x << "," << y;
      ++pupils;
    }
  EXPECT_GT(pupils, 0);
}

// The images a frame takes follow the resolution factor, also when it changes
// within one run: each program pixel of the plain image as a k x k block.
TEST(RegisteredImages, FollowAChangeOfTheResolutionFactorWithinOneRun) {
  // The factors rise, fall and repeat, so an image kept from an earlier factor would show up with
  // a wrong size.
  for (int k : {1, 2, 3, 2, 4, 1, 3}) {
    StartScreen(Adapter::Vga, k);
    for (int n = 1; n <= 5; ++n) {
      const std::vector<uint8_t>& image = RegisteredImage(n);
      const std::vector<uint8_t>& plain = BuiltInImage(n);
      const int width = ImageWidth * k, height = ImageHeight * k;
      ASSERT_EQ(image.size(), 4u + static_cast<std::size_t>(width * height))
          << "factor " << k << ", image " << n;
      EXPECT_EQ(image[0] | image[1] << 8, width);
      EXPECT_EQ(image[2] | image[3] << 8, height);
      int wrong = 0;
      // Dividing by k leads back to the plain pixel: with k = 3, x = 7 belongs to column 2.
      // Mismatches are counted so that a bad image gives one message, not thousands.
      for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
          wrong += image[4 + y * width + x] != Pixel(plain, x / k, y / k);
      EXPECT_EQ(wrong, 0) << "factor " << k << ", image " << n;
    }
  }
  StartScreen();
}

}  // namespace
