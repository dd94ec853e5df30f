// CPU time of the picture at resolution factors 1, 2 and 3: one value marker
// slide step (puts and gets of k-times images) and drawing the whole
// Befehlsbearbeitung picture (diagram and register values). The "pause_percent" counter shows the CPU
// time of one unit as a percentage of the marker's 25 ms pause. Fixed
// iteration counts, so the time of a whole run of one benchmark follows its work.
#include <benchmark/benchmark.h>

#include <ctime>
#include <vector>

#include "diagram/blocks.h"
#include "diagram/fields.h"
#include "diagram/marker.h"
#include "platform/console.h"
#include "platform/graphics.h"
#include "screen/graphics_setup.h"
#include "screen/windows.h"

namespace {

constexpr int StepsPerSlide = 100;  // SlideMarkerX from 0 to 505
constexpr double PauseSeconds = 0.025;

void StartScreen(int factor) {
  ResetGraphics();
  ResetConsole();
  ResetGraphicsSetup();
  ResetWindows();
  SelectAdapter(Adapter::Vga);
  SetResolutionFactor(factor);
  RegisterDrivers();
  int16_t driver = 0, mode = 0;
  StartGraphics(driver, mode, "");
}

void DrawPicture() {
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
  ShowOpcodeAndMnemonic(1, 0x43, "MOV A,4B");
}

double CpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

void SetCounters(benchmark::State& state, double cpu, double unitsPerIteration) {
  const double units = static_cast<double>(state.iterations()) * unitsPerIteration;
  state.counters["us_per_unit"] = cpu / units * 1e6;
  state.counters["pause_percent"] = cpu / units / PauseSeconds * 100.0;
}

void BM_SlideStepAtFactor(benchmark::State& state) {
  StartScreen(static_cast<int>(state.range(0)));
  DrawPicture();
  SetConsoleBackend(nullptr);
  const double start = CpuSeconds();
  for (auto _ : state) {
    SlideMarkerX(0, 200, 505, 0xA5);
    benchmark::ClobberMemory();
  }
  SetCounters(state, CpuSeconds() - start, StepsPerSlide);
}
BENCHMARK(BM_SlideStepAtFactor)->Arg(1)->Arg(2)->Arg(3)->Iterations(2000);

void BM_DrawPictureAtFactor(benchmark::State& state) {
  StartScreen(static_cast<int>(state.range(0)));
  const double start = CpuSeconds();
  for (auto _ : state) {
    DrawPicture();
    benchmark::DoNotOptimize(FramePixels());
  }
  SetCounters(state, CpuSeconds() - start, 1);
}
BENCHMARK(BM_DrawPictureAtFactor)->Arg(1)->Arg(2)->Arg(3)->Iterations(300);

}  // namespace
