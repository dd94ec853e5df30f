// Wall time of animations with real pauses against the sum of their pauses:
// a fetch's routes in the window (SDL's dummy video driver) and the long
// Schritt of a --realtime headless run. Target: within 2 %; "overhead_percent" shows how far above.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "app/session.h"
#include "app/simulator.h"
#include "app/window.h"
#include "bench_support.h"
#include "diagram/blocks.h"
#include "diagram/marker.h"
#include "platform/console.h"
#include "platform/graphics.h"
#include "screen/graphics_setup.h"
#include "screen/windows.h"

namespace {

// MOV A,05 / INC B / DEC A / JNZ 03: the third Schritt is the long fetch route.
std::string ProgramFile() {
  static std::string path;
  if (path.empty()) {
    path = "/tmp/cpusim_bench_pauses_" + std::to_string(getpid()) + ".CPU";
    std::vector<char> bytes(256, 0);
    const char code[] = {0x07, 0x43, 0x05, 0x22, 0x28, 0x13, 0x03};
    for (std::size_t i = 0; i < sizeof code; i++) bytes[i] = code[i];
    std::ofstream(path, std::ios::binary)
        .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  }
  return path;
}

double Seconds(std::chrono::steady_clock::time_point since) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

void SetOverhead(benchmark::State& state, double wall, double pausedMs) {
  state.counters["paused_s"] = pausedMs / 1000.0;
  state.counters["overhead_percent"] =
      pausedMs > 0 ? (wall / (pausedMs / 1000.0) - 1.0) * 100.0 : 0;
}

// The routes of a fetch (IP to the address bus, the byte to the instruction
// register) through the window's own back end, presenting into a window of
// `width` x `height` on SDL's dummy video driver.
void BM_WindowRoute(benchmark::State& state) {
  ScopedSimulator fresh;  // the state the program starts in
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  StartStandardScreen();
  SdlScreen screen;
  std::string error;
  SdlScreen::Failure failure = SdlScreen::Failure::None;
  if (!screen.Open(FrameWidth(), FrameHeight(), true, 0, error, failure)) {
    state.SkipWithError(("no SDL window: " + error).c_str());
    return;
  }
  WindowConsole console(screen);
  SetConsoleBackend(&console);
  const long before = GetDelayStats().totalMs;
  const auto start = std::chrono::steady_clock::now();
  for (auto _ : state) {
    AnimateToAddressBus(5, 0, 0x01);
    AnimateFetchToInstructionRegister(0x43);
  }
  const double wall = Seconds(start);
  SetConsoleBackend(nullptr);
  screen.Close();
  SetOverhead(state, wall, static_cast<double>(GetDelayStats().totalMs - before));
}
BENCHMARK(BM_WindowRoute)->Iterations(2)->Unit(benchmark::kMillisecond)->UseRealTime();

// The long third Schritt of a --realtime headless run.
void BM_RealtimeHeadlessSchritt(benchmark::State& state) {
  ScopedSimulator fresh;  // the state the program starts in
  RunOptions options;
  options.realtime = true;
  options.program = ProgramFile();
  double wall = 0, paused = 0;
  for (auto _ : state) {
    HeadlessSession session(options);
    session.Send("ENTER ESC F3 F2 F2");
    long before = GetDelayStats().totalMs;
    auto start = std::chrono::steady_clock::now();
    session.Send("F2");
    wall += Seconds(start);
    paused += static_cast<double>(GetDelayStats().totalMs - before);
  }
  SetOverhead(state, wall, paused);
}
BENCHMARK(BM_RealtimeHeadlessSchritt)->Iterations(2)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
