// Whole screens of the real program: the picture of a set of screens is
// fixed by a digest of its framebuffer.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "app/session.h"
#include "support/control_support.h"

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
      ProgramImage({0x43, 0x4B, 0x4B, 0x90, 0x45, 0x63, 0x05, 0x22, 0x13, 0x05},
                   {{0x90, 0x4B}, {0x91, 0x05}, {0x92, 0x06}, {0x93, 0x0D}, {0x94, 0x88},
                    {0x95, 0xB8}}));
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

const ScreenCase kScreens[] = {
    {"MainMenu", false, "ENTER ESC", 0x313d370d822d3e9cull},
    {"FileMenu", false, "ENTER ESC F2", 0xb4e3529e3c6e48d3ull},
    {"Editor", false, "ENTER ESC F2 F3", 0x2cc4af89c78204cdull},
    {"CommandMenuAfterSteps", false, "ENTER ESC F3 F3 F3 F3 F2 F2", 0x55455b28f9bd21ddull},
    {"RegisterWindow", false, "ENTER ESC F3 F3 F7", 0x49f9e4371234068eull},
    {"HelpTopic", false, "ENTER ESC F1 F2", 0x902454b470609e52ull},
    {"IntroPage", false, "ENTER ESC F4 PGDN PGDN", 0x912682bfbaa98121ull},
    {"Credits", false, "ENTER ESC CTRL+F1", 0x621c88e14dccd1ull},
    {"EgaMainMenu", true, "ENTER ESC", 0x82db01558c7ef78full},
    {"EgaCommandMenu", true, "ENTER ESC F3 F3 F3 F3 F2", 0x3aa12f27809fd1e9ull},
    {"EgaEditor", true, "ENTER ESC F2 F3", 0xb3e43486846ca23bull},
};

class ScreenDigestTest : public ::testing::TestWithParam<ScreenCase> {};

TEST_P(ScreenDigestTest, PictureAtFactorOneIsUnchanged) {
  const ScreenCase& c = GetParam();
  RunOptions options;
  options.ega = c.ega;
  options.program = DemoProgram();
  HeadlessSession s(options);
  s.Send(c.keys);
  const uint64_t digest = Digest(s.Width(), s.Height(), s.Frame());
  EXPECT_EQ(digest, c.digest) << std::hex << "0x" << digest;
  if (const char* dir = std::getenv("CPUSIM_SCREEN_DIR"))
    s.SaveScreenshot(std::string(dir) + "/" + c.name + ".png");
}

INSTANTIATE_TEST_SUITE_P(Screens, ScreenDigestTest, ::testing::ValuesIn(kScreens),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
