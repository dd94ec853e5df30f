// A screenshot PNG of the standard screen: the indexed 16-colour encoder of
// the program (the frame as it is, and scaled up k times as a larger
// resolution gives it) and, as the yardstick, stb's RGB encoder at its
// default level. Target: a few milliseconds for the 640 x 480 screen.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_WRITE_STATIC
#if defined(__clang__)
#pragma clang diagnostic push
#pragma clang diagnostic ignored "-Wmissing-field-initializers"
#pragma clang diagnostic ignored "-Wunused-function"
#elif defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wunused-function"
#endif
#include <stb_image_write.h>
#if defined(__clang__)
#pragma clang diagnostic pop
#elif defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

#include "app/frames.h"
#include "app/png.h"
#include "app/simulator.h"
#include "bench_support.h"
#include "platform/console.h"
#include "platform/graphics.h"
#include "screen/graphics_setup.h"
#include "screen/windows.h"

namespace {

// The block diagram screen, k times larger by repeating each pixel.
FrameSnapshot StandardScreen(int k) {
  StartStandardScreen();
  const FrameSnapshot one = CurrentFrame();
  FrameSnapshot frame = one;
  frame.width = one.width * k;
  frame.height = one.height * k;
  frame.pixels.resize(static_cast<std::size_t>(frame.width) * frame.height);
  for (int y = 0; y < frame.height; ++y)
    for (int x = 0; x < frame.width; ++x)
      frame.pixels[static_cast<std::size_t>(y) * frame.width + x] =
          one.pixels[static_cast<std::size_t>(y / k) * one.width + x / k];
  return frame;
}

void AppendToString(void* context, void* data, int size) {
  static_cast<std::string*>(context)->append(static_cast<const char*>(data),
                                             static_cast<std::size_t>(size));
}

// The frame through its palette as RGB, encoded by stb at its default level.
bool EncodeRgbWithStb(const FrameSnapshot& frame, std::string& png) {
  std::vector<uint8_t> rgb(frame.pixels.size() * 3);
  for (std::size_t i = 0; i < frame.pixels.size(); ++i) {
    const uint32_t c = frame.palette[frame.pixels[i] & 0x0F];
    rgb[3 * i] = static_cast<uint8_t>(c >> 16);
    rgb[3 * i + 1] = static_cast<uint8_t>(c >> 8);
    rgb[3 * i + 2] = static_cast<uint8_t>(c);
  }
  png.clear();
  return stbi_write_png_to_func(AppendToString, &png, frame.width, frame.height, 3, rgb.data(),
                                frame.width * 3) != 0;
}

void BM_ScreenshotPng(benchmark::State& state) {
  ScopedSimulator fresh;  // the state the program starts in
  const FrameSnapshot frame = StandardScreen(static_cast<int>(state.range(0)));
  std::string png;
  for (auto _ : state) {
    if (!EncodeFramePng(frame, png)) {
      state.SkipWithError("the frame was not encoded");
      break;
    }
    benchmark::DoNotOptimize(png.data());
  }
  state.counters["bytes"] = static_cast<double>(png.size());
}
BENCHMARK(BM_ScreenshotPng)->Arg(1)->Arg(2)->Arg(3)->Unit(benchmark::kMillisecond);

// Both encoders in turn on the same frame; ratio = indexed time / stb time.
void BM_ScreenshotPngAgainstStbRgb(benchmark::State& state) {
  ScopedSimulator fresh;  // the state the program starts in
  const FrameSnapshot frame = StandardScreen(1);
  std::string indexed, rgb;
  double indexedSeconds = 0, rgbSeconds = 0;
  using Clock = std::chrono::steady_clock;
  for (auto _ : state) {
    const Clock::time_point start = Clock::now();
    const bool a = EncodeFramePng(frame, indexed);
    const Clock::time_point middle = Clock::now();
    const bool b = EncodeRgbWithStb(frame, rgb);
    const Clock::time_point end = Clock::now();
    if (!a || !b) {
      state.SkipWithError("a frame was not encoded");
      break;
    }
    indexedSeconds += std::chrono::duration<double>(middle - start).count();
    rgbSeconds += std::chrono::duration<double>(end - middle).count();
  }
  const double runs = static_cast<double>(state.iterations());
  state.counters["indexed_ms"] = 1000 * indexedSeconds / runs;
  state.counters["stb_rgb_ms"] = 1000 * rgbSeconds / runs;
  state.counters["ratio_indexed_to_stb_rgb"] = indexedSeconds / rgbSeconds;
  state.counters["indexed_bytes"] = static_cast<double>(indexed.size());
  state.counters["stb_rgb_bytes"] = static_cast<double>(rgb.size());
}
BENCHMARK(BM_ScreenshotPngAgainstStbRgb)->Unit(benchmark::kMillisecond);

}  // namespace
