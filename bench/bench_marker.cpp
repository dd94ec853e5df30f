// CPU time of the value marker against its 25 ms pause at 640 x 480: one
// slide step (two image puts, one get), one present conversion of the frame,
// and a step together with its present. Target: step + present under 2 % of
// the pause (0.5 ms); the "pause_percent" counter shows the CPU time of one
// step (or one conversion) as a percentage of the pause.
#include <benchmark/benchmark.h>

#include <chrono>
#include <ctime>
#include <thread>
#include <vector>

#include "app/simulator.h"
#include "bench_support.h"
#include "diagram/blocks.h"
#include "diagram/marker.h"
#include "platform/console.h"
#include "platform/graphics.h"
#include "screen/graphics_setup.h"
#include "screen/windows.h"

namespace {

constexpr int StepsPerSlide = 100;  // SlideMarkerX from 0 to 505

// Presents like the window back end: the frame through the palette, on every pause.
struct ConvertingConsole : ConsoleBackend {
  std::vector<uint32_t> rgb;
  void Present() override { FrameToRgb(rgb.data()); }
  void WaitForInput(bool) override {}
  void Pause(int) override {}
};

void BM_SlideStep(benchmark::State& state) {
  ScopedSimulator fresh;  // the state the program starts in
  StartStandardScreen();
  SetConsoleBackend(nullptr);
  const double start = CpuSeconds();
  for (auto _ : state) {
    SlideMarkerX(0, 200, 505, 0xA5);
    benchmark::ClobberMemory();
  }
  SetPauseCounters(state, CpuSeconds() - start, StepsPerSlide);
}
BENCHMARK(BM_SlideStep);

void BM_FrameToRgb(benchmark::State& state) {
  ScopedSimulator fresh;  // the state the program starts in
  StartStandardScreen();
  std::vector<uint32_t> rgb(static_cast<size_t>(FrameWidth()) * FrameHeight());
  const double start = CpuSeconds();
  for (auto _ : state) {
    FrameToRgb(rgb.data());
    benchmark::DoNotOptimize(rgb.data());
  }
  SetPauseCounters(state, CpuSeconds() - start, 1);
}
BENCHMARK(BM_FrameToRgb);

void BM_SlideStepWithPresent(benchmark::State& state) {
  ScopedSimulator fresh;  // the state the program starts in
  StartStandardScreen();
  ConvertingConsole console;
  console.rgb.resize(static_cast<size_t>(FrameWidth()) * FrameHeight());
  SetConsoleBackend(&console);
  const double start = CpuSeconds();
  for (auto _ : state) {
    SlideMarkerX(0, 200, 505, 0xA5);
    benchmark::DoNotOptimize(console.rgb.data());
  }
  const double cpu = CpuSeconds() - start;
  SetConsoleBackend(nullptr);
  SetPauseCounters(state, cpu, StepsPerSlide);
}
BENCHMARK(BM_SlideStepWithPresent);

// Presents like the window and sleeps like a --realtime headless run.
struct RealtimeConsole : ConvertingConsole {
  void Pause(int ms) override { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }
};

// Wall time of a whole route (IP to the address bus, then the fetch to the
// instruction register) against its steps x 25 ms. Target: within 2 %; the
// "overhead_percent" counter shows how far it is above.
void BM_RealtimeRoute(benchmark::State& state) {
  ScopedSimulator fresh;  // the state the program starts in
  StartStandardScreen();
  RealtimeConsole console;
  console.rgb.resize(static_cast<size_t>(FrameWidth()) * FrameHeight());
  SetConsoleBackend(&console);
  const long before = GetDelayStats().totalMs;
  const auto start = std::chrono::steady_clock::now();
  for (auto _ : state) {
    AnimateToAddressBus(5, 0, 0x01);
    AnimateFetchToInstructionRegister(0x43);
  }
  const double wall =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  const double paused = static_cast<double>(GetDelayStats().totalMs - before) / 1000.0;
  SetConsoleBackend(nullptr);
  state.counters["overhead_percent"] = (wall / paused - 1.0) * 100.0;
}
BENCHMARK(BM_RealtimeRoute)->Iterations(2)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
