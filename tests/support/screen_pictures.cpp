#include "support/screen_pictures.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include "app/frames.h"
#include "app/png.h"
#include "app/session.h"
#include "support/stb_image_decoder.h"

namespace fs = std::filesystem;

namespace {

constexpr int kGreys = 8;         // palette entries 0..7: the got picture in greys
constexpr uint8_t kChanged = 15;  // palette entry of a pixel that differs
constexpr uint32_t kRed = 0xFF0000;

// The build tree's folder for the pictures of the screen tests.
fs::path PictureRoot() { return fs::path(CPUSIM_TEST_OUTPUT_DIR) / "screens"; }
fs::path KeptFolder() { return PictureRoot() / "kept"; }
fs::path FailedFolder() {
  if (const char* named = std::getenv("CPUSIM_FAILED_SCREENS")) return named;
  return PictureRoot() / "failed";
}

// A picture read back from PNG as 0xRRGGBB pixels.
struct Rgb {
  int width = 0, height = 0;
  std::vector<uint32_t> pixels;
  uint32_t At(int x, int y) const {
    return x < width && y < height ? pixels[static_cast<std::size_t>(y) * width + x] : ~0u;
  }
};

bool ReadRgb(const fs::path& path, Rgb& out) {
  int w = 0, h = 0, channels = 0;
  unsigned char* data = stbi_load(path.c_str(), &w, &h, &channels, 3);
  if (data == nullptr) return false;
  out.width = w, out.height = h;
  out.pixels.resize(static_cast<std::size_t>(w) * h);
  for (std::size_t i = 0; i < out.pixels.size(); ++i)
    out.pixels[i] = (data[3 * i] << 16) | (data[3 * i + 1] << 8) | data[3 * i + 2];
  stbi_image_free(data);
  return true;
}

// The differences of two pictures over the larger of their sizes: pixels that
// differ (or lie outside one of them) in red, the others as the got picture in
// greys. Counts the differing pixels into `changed`.
FrameSnapshot Difference(const Rgb& got, const Rgb& expected, std::size_t& changed) {
  FrameSnapshot d;
  d.width = std::max(got.width, expected.width);
  d.height = std::max(got.height, expected.height);
  for (int i = 0; i < kGreys; ++i) d.palette[i] = 0x1F1F1F * i + 0x101010 * (i > 0);
  d.palette[kChanged] = kRed;
  d.pixels.resize(static_cast<std::size_t>(d.width) * d.height);
  changed = 0;
  for (int y = 0; y < d.height; ++y)
    for (int x = 0; x < d.width; ++x) {
      const uint32_t a = got.At(x, y), b = expected.At(x, y);
      uint8_t& p = d.pixels[static_cast<std::size_t>(y) * d.width + x];
      if (a != b || a == ~0u) {
        p = kChanged;
        ++changed;
      } else {
        const int grey = (((a >> 16) & 0xFF) * 3 + ((a >> 8) & 0xFF) * 6 + (a & 0xFF)) / 10;
        p = static_cast<uint8_t>(grey * kGreys / 256);
      }
    }
  return d;
}

}  // namespace

void KeepScreenPicture(const HeadlessSession& s, const std::string& name,
                       const std::string& digest) {
  std::error_code ignored;
  for (const char* part : {"-got.png", "-expected.png", "-diff.png", "-state.json"})
    fs::remove(FailedFolder() / (name + part), ignored);
  const fs::path kept = KeptFolder() / (digest + ".png");
  if (fs::exists(kept)) return;
  fs::create_directories(KeptFolder(), ignored);
  s.SaveScreenshot(kept.string());
}

std::string WriteFailedScreen(const HeadlessSession& s, const std::string& name,
                              const std::string& expectedDigest) {
  std::error_code ignored;
  fs::create_directories(FailedFolder(), ignored);
  const fs::path got = FailedFolder() / (name + "-got.png");
  std::ostringstream text;
  if (!s.SaveScreenshot(got.string()))
    return "(the picture got could not be written to " + got.string() + ")";
  text << "picture got: " << got.string();
  const fs::path kept = KeptFolder() / (expectedDigest + ".png");
  Rgb gotRgb, expectedRgb;
  if (!ReadRgb(kept, expectedRgb) || !ReadRgb(got, gotRgb)) {
    text << "; no picture of digest " << expectedDigest << " is kept in " << KeptFolder().string()
         << " (a run where it was as recorded keeps it)";
    return text.str();
  }
  const fs::path expected = FailedFolder() / (name + "-expected.png");
  fs::copy_file(kept, expected, fs::copy_options::overwrite_existing, ignored);
  std::size_t changed = 0;
  const FrameSnapshot diff = Difference(gotRgb, expectedRgb, changed);
  const fs::path diffPath = FailedFolder() / (name + "-diff.png");
  WriteFramePng(diff, diffPath.string());
  text << "; expected: " << expected.string() << "; " << changed
       << " pixels differ, in red in: " << diffPath.string();
  if (changed == 0) text << " (the picture is as expected; the rest of the digest differs)";
  return text.str();
}

std::string WriteFailedState(const HeadlessSession& s, const std::string& name) {
  std::error_code ignored;
  fs::create_directories(FailedFolder(), ignored);
  const fs::path path = FailedFolder() / (name + "-state.json");
  std::ofstream(path) << s.State().dump(1) << '\n';
  return path.string();
}
