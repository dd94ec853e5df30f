// Cost of presenting one 640 x 480 frame in the window back end: palette
// conversion, texture upload and render, on SDL's dummy video driver with the
// software renderer. Target: under 0.5 ms per call.
#include <benchmark/benchmark.h>

#include <cstdlib>

#include "app/window.h"
#include "platform/graphics.h"

static void PresentFrame(benchmark::State& state, bool changeEveryFrame) {
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  setenv("SDL_RENDER_DRIVER", "software", 1);
  ResetGraphics();
  SelectAdapter(Adapter::Vga);
  int driver = 0, mode = 0;
  InitGraph(driver, mode, "");
  // A busy picture: stripes in every colour.
  for (int i = 0; i < 16; i++) {
    SetFillStyle(SolidFill, i);
    Bar(i * 40, 0, i * 40 + 39, GetMaxY());
  }
  SdlScreen screen;
  std::string error;
  SdlScreen::Failure failure = SdlScreen::Failure::None;
  if (!screen.Open(FrameWidth(), FrameHeight(), true, 0, error, failure)) {
    state.SkipWithError(("no SDL window: " + error).c_str());
    return;
  }
  int frame = 0;
  for (auto _ : state) {
    if (changeEveryFrame) {
      SetColor(frame++ & 15);
      Line(0, 240, 639, 240);
    }
    screen.ShowFrame();
  }
  state.counters["frames/s"] = benchmark::Counter(static_cast<double>(state.iterations()),
                                                  benchmark::Counter::kIsRate);
  screen.Close();
  CloseGraph();
  ResetGraphics();
}

static void BM_PresentFrame(benchmark::State& state) { PresentFrame(state, false); }
static void BM_PresentChangedFrame(benchmark::State& state) { PresentFrame(state, true); }

BENCHMARK(BM_PresentFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PresentChangedFrame)->Unit(benchmark::kMicrosecond);
