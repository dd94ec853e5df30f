// Cost of presenting in the window back end, on SDL's dummy video driver, at
// resolution factors 1 to 3 (the argument): an unchanged frame (compared,
// nothing sent), a changed line, the whole frame, and a value-marker slide
// step with its present; then the scaling alone for frames of 1, 2 and 3
// times 640 x 480 at a whole and a 1.5 fill.
// Target: a slide step with its present, at every factor, under 2 % of the
// 25 ms pause; "pause_percent" shows the CPU time of one unit against it.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <ctime>
#include <vector>

#include "app/simulator.h"
#include "app/window.h"
#include "app/window_picture.h"
#include "bench_support.h"
#include "diagram/blocks.h"
#include "diagram/marker.h"
#include "platform/console.h"
#include "platform/graphics.h"
#include "screen/graphics_setup.h"
#include "screen/windows.h"

namespace {

constexpr int StepsPerSlide = 100;  // SlideMarkerX from 0 to 505

// A hidden window of the frame's size on the dummy driver; false (and the benchmark skipped)
// without one.
bool OpenScreen(benchmark::State& state, SdlScreen& screen) {
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  std::string error;
  SdlScreen::Failure failure = SdlScreen::Failure::None;
  if (screen.Open(FrameWidth(), FrameHeight(), true, 0, error, failure)) return true;
  state.SkipWithError(("no SDL window: " + error).c_str());
  return false;
}

enum class Change { None, Line, Whole };

void Present(benchmark::State& state, Change change) {
  ScopedSimulator fresh;  // the state the program starts in
  StartStandardScreen(static_cast<int>(state.range(0)));
  SdlScreen screen;
  if (!OpenScreen(state, screen)) return;
  screen.ShowFrame();
  int frame = 0;
  for (auto _ : state) {
    if (change == Change::Line) {
      SetColor(frame++ & 15);
      Line(0, 240, 639, 240);
    }
    if (change == Change::Whole) screen.MarkDirty();
    screen.ShowFrame();
  }
  screen.Close();
}

void BM_PresentUnchanged(benchmark::State& state) { Present(state, Change::None); }
void BM_PresentChangedLine(benchmark::State& state) { Present(state, Change::Line); }
void BM_PresentWholeFrame(benchmark::State& state) { Present(state, Change::Whole); }
BENCHMARK(BM_PresentUnchanged)->DenseRange(1, 3)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PresentChangedLine)->DenseRange(1, 3)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PresentWholeFrame)->DenseRange(1, 3)->Unit(benchmark::kMicrosecond);

// Presents in every pause and does not wait.
struct PresentingConsole : ConsoleBackend {
  explicit PresentingConsole(SdlScreen& s) : screen(s) {}
  void Present() override { screen.PresentIfChanged(); }
  void WaitForInput(bool) override {}
  void Pause(int) override {}
  SdlScreen& screen;
};

void BM_SlideStepWithPresent(benchmark::State& state) {
  ScopedSimulator fresh;  // the state the program starts in
  StartStandardScreen(static_cast<int>(state.range(0)));
  SdlScreen screen;
  if (!OpenScreen(state, screen)) return;
  PresentingConsole console(screen);
  SetConsoleBackend(&console);
  const double start = CpuSeconds();
  for (auto _ : state) SlideMarkerX(0, 200, 505, 0xA5);
  const double cpu = CpuSeconds() - start;
  SetConsoleBackend(nullptr);
  screen.Close();
  SetPauseCounters(state, cpu, StepsPerSlide);
}
BENCHMARK(BM_SlideStepWithPresent)->DenseRange(1, 3);

// The window's per-step work for a frame of k times 640 x 480 shown at `fill`
// (percent) of its size: finding the changed rectangles of a marker that
// moves by k pixels, and scaling them into the window's pixels.
void BM_ScaledMarkerStep(benchmark::State& state) {
  ScopedSimulator fresh;  // the state the program starts in
  const int k = static_cast<int>(state.range(0));
  const int fill = static_cast<int>(state.range(1));
  const int w = 640 * k, h = 480 * k;
  std::vector<uint8_t> shown(static_cast<std::size_t>(w) * h), frame;
  for (int y = 0; y < h; y++)
    for (int x = 0; x < w; x++)
      shown[static_cast<std::size_t>(y) * w + x] = ((x / (8 * k)) ^ (y / (8 * k))) & 7;
  frame = shown;
  PictureScaler scaler;
  const int dw = w * fill / 100, dh = h * fill / 100;
  scaler.Prepare(w, h, dw, dh);
  std::vector<uint32_t> out(static_cast<std::size_t>(dw) * dh);
  uint32_t palette[16];
  for (int i = 0; i < 16; i++) palette[i] = PaletteRgb(i);
  const int markerW = 24 * k, markerH = 12 * k;
  int x = 0;
  const double start = CpuSeconds();
  for (auto _ : state) {
    // The marker leaves its old place and appears k pixels further on.
    for (int yy = 0; yy < markerH; yy++) {
      uint8_t* row = frame.data() + static_cast<std::size_t>(200 * k + yy) * w;
      for (int xx = 0; xx < markerW + k; xx++)
        row[x + xx] = shown[static_cast<std::size_t>(200 * k + yy) * w + x + xx];
      for (int xx = k; xx < markerW + k; xx++) row[x + xx] = 14;
    }
    for (const PixelRect& r : ChangedRects(shown.data(), frame.data(), w, h)) {
      scaler.Render(frame.data(), palette, PixelPacking{}, r, out.data(), dw);
      for (int yy = r.y; yy < r.y + r.h; yy++)
        std::copy_n(frame.data() + static_cast<std::size_t>(yy) * w + r.x, r.w,
                    shown.data() + static_cast<std::size_t>(yy) * w + r.x);
    }
    x = (x + k) % (w - markerW - 2 * k);
    benchmark::DoNotOptimize(out.data());
  }
  SetPauseCounters(state, CpuSeconds() - start, 1);
}
BENCHMARK(BM_ScaledMarkerStep)->ArgsProduct({{1, 2, 3}, {100, 150}});

// Scaling a whole frame of k times 640 x 480 (a full redraw after a resize or a new screen).
void BM_ScaledWholeFrame(benchmark::State& state) {
  ScopedSimulator fresh;  // the state the program starts in
  const int k = static_cast<int>(state.range(0));
  const int fill = static_cast<int>(state.range(1));
  const int w = 640 * k, h = 480 * k;
  std::vector<uint8_t> frame(static_cast<std::size_t>(w) * h);
  for (std::size_t i = 0; i < frame.size(); i++) frame[i] = static_cast<uint8_t>((i / 7) & 15);
  PictureScaler scaler;
  const int dw = w * fill / 100, dh = h * fill / 100;
  scaler.Prepare(w, h, dw, dh);
  std::vector<uint32_t> out(static_cast<std::size_t>(dw) * dh);
  uint32_t palette[16];
  for (int i = 0; i < 16; i++) palette[i] = PaletteRgb(i);
  for (auto _ : state) {
    scaler.Render(frame.data(), palette, PixelPacking{}, {0, 0, w, h}, out.data(), dw);
    benchmark::DoNotOptimize(out.data());
  }
}
BENCHMARK(BM_ScaledWholeFrame)->ArgsProduct({{1, 2, 3}, {100, 150}})->Unit(benchmark::kMillisecond);

}  // namespace
