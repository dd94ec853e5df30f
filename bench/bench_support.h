// What the picture benchmarks share: the standard screen (graphics started afresh at
// resolution factor k, the frame and the block diagram in its active look), the
// process CPU clock, and counters that relate a unit of work to the marker's pause.
#pragma once
#include <benchmark/benchmark.h>

#include <cstdint>
#include <ctime>

#include "app/simulator.h"
#include "diagram/blocks.h"
#include "platform/console.h"
#include "platform/graphics.h"
#include "screen/graphics_setup.h"
#include "screen/windows.h"

// The value marker's pause per slide step at the start tempo.
constexpr double PauseSeconds = 0.025;

// Graphics started afresh on VGA at resolution factor k, nothing drawn.
inline void StartGraphicsAtFactor(int k) {
  CurrentSimulator() = Simulator{};
  SetResolutionFactor(k);
  RegisterDrivers();
  int16_t driver = 0, mode = 0;
  StartGraphics(driver, mode, "");
}

// The screen frame and the block diagram of the command menu, without values.
inline void DrawStandardDiagram() {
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

inline void StartStandardScreen(int k = 1) {
  StartGraphicsAtFactor(k);
  DrawStandardDiagram();
}

// CPU time of this process in seconds.
inline double CpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// Counters for `unitsPerIteration` timed units (steps, frames) per iteration that took `cpu`
// seconds.
inline void SetPauseCounters(benchmark::State& state, double cpu, double unitsPerIteration) {
  const double units = static_cast<double>(state.iterations()) * unitsPerIteration;
  state.counters["us_per_unit"] = cpu / units * 1e6;
  state.counters["pause_percent"] = cpu / units / PauseSeconds * 100.0;
}
