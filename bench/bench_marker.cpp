// CPU time of the value marker against its 25 ms pause at 640 x 480: one
// slide step (two image puts, one get), one present conversion of the frame,
// and a step together with its present. Target: step + present under 2 % of
// the pause (0.5 ms); the "pause_share" counter shows the fraction.
#include <benchmark/benchmark.h>

#include <vector>

#include "diagram/blocks.h"
#include "diagram/marker.h"
#include "platform/console.h"
#include "platform/graphics.h"
#include "screen/graphics_setup.h"
#include "screen/windows.h"

namespace {

constexpr int StepsPerSlide = 100;  // SlideMarkerX from 0 to 505
constexpr double PauseSeconds = 0.025;

void StartStandardScreen() {
  ResetGraphics();
  ResetConsole();
  ResetGraphicsSetup();
  ResetWindows();
  SelectAdapter(Adapter::Vga);
  RegisterDrivers();
  int16_t driver = 0, mode = 0;
  StartGraphics(driver, mode, "");
  ClearWorkArea();
  DrawScreenFrame();
  DrawControlUnit(1, 15, 390);
  DrawAluBlock(5, 45, 102);
  DrawRegisterBlock(1, 235, 120);
  DrawDataPaths(1);
  DrawControlBus(1);
  DrawDataBus(1);
  DrawAddressBus(1);
}

// Presents like the window back end: the frame through the palette, on every pause.
struct ConvertingConsole : ConsoleBackend {
  std::vector<uint32_t> rgb;
  void Present() override { FrameToRgb(rgb.data()); }
  void WaitForInput(bool) override {}
  void Pause(int) override {}
};

void SetStepCounters(benchmark::State& state) {
  const double steps = static_cast<double>(state.iterations()) * StepsPerSlide;
  state.counters["per_step"] =
      benchmark::Counter(steps, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  state.counters["pause_share"] = benchmark::Counter(
      steps * PauseSeconds, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_SlideStep(benchmark::State& state) {
  StartStandardScreen();
  SetConsoleBackend(nullptr);
  for (auto _ : state) {
    SlideMarkerX(0, 200, 505, 0xA5);
    benchmark::ClobberMemory();
  }
  SetStepCounters(state);
}
BENCHMARK(BM_SlideStep);

void BM_FrameToRgb(benchmark::State& state) {
  StartStandardScreen();
  std::vector<uint32_t> rgb(static_cast<size_t>(FrameWidth()) * FrameHeight());
  for (auto _ : state) {
    FrameToRgb(rgb.data());
    benchmark::DoNotOptimize(rgb.data());
  }
  state.counters["pause_share"] = benchmark::Counter(
      static_cast<double>(state.iterations()) * PauseSeconds,
      benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_FrameToRgb);

void BM_SlideStepWithPresent(benchmark::State& state) {
  StartStandardScreen();
  ConvertingConsole console;
  console.rgb.resize(static_cast<size_t>(FrameWidth()) * FrameHeight());
  SetConsoleBackend(&console);
  for (auto _ : state) {
    SlideMarkerX(0, 200, 505, 0xA5);
    benchmark::DoNotOptimize(console.rgb.data());
  }
  SetConsoleBackend(nullptr);
  SetStepCounters(state);
}
BENCHMARK(BM_SlideStepWithPresent);

}  // namespace
