// CPU time of the picture at resolution factors 1, 2 and 3: one value marker
// slide step (puts and gets of k-times images) and drawing the whole
// Befehlsbearbeitung picture (diagram and register values). The "pause_percent" counter shows the
// CPU time of one unit as a percentage of the marker's 25 ms pause. Fixed iteration counts, so the
// time of a whole run of one benchmark follows its work.
#include <benchmark/benchmark.h>

#include <ctime>
#include <vector>

#include "app/simulator.h"
#include "bench_support.h"
#include "diagram/blocks.h"
#include "diagram/fields.h"
#include "diagram/marker.h"
#include "platform/console.h"
#include "platform/graphics.h"
#include "screen/graphics_setup.h"
#include "screen/windows.h"

namespace {

constexpr int StepsPerSlide = 100;  // SlideMarkerX from 0 to 505

// The standard diagram with register values and an instruction shown.
void DrawPicture() {
  DrawStandardDiagram();
  for (uint8_t slot = 0; slot <= 6; ++slot) ShowRegister(slot, static_cast<uint8_t>(0x3C * slot));
  ShowOpcodeAndMnemonic(1, 0x43, "MOV A,4B");
}

void BM_SlideStepAtFactor(benchmark::State& state) {
  ScopedSimulator fresh;  // the state the program starts in
  StartGraphicsAtFactor(static_cast<int>(state.range(0)));
  DrawPicture();
  SetConsoleBackend(nullptr);
  const double start = CpuSeconds();
  for (auto _ : state) {
    SlideMarkerX(0, 200, 505, 0xA5);
    benchmark::ClobberMemory();
  }
  SetPauseCounters(state, CpuSeconds() - start, StepsPerSlide);
}
BENCHMARK(BM_SlideStepAtFactor)->Arg(1)->Arg(2)->Arg(3)->Iterations(2000);

void BM_DrawPictureAtFactor(benchmark::State& state) {
  ScopedSimulator fresh;  // the state the program starts in
  StartGraphicsAtFactor(static_cast<int>(state.range(0)));
  const double start = CpuSeconds();
  for (auto _ : state) {
    DrawPicture();
    benchmark::DoNotOptimize(FramePixels());
  }
  SetPauseCounters(state, CpuSeconds() - start, 1);
}
BENCHMARK(BM_DrawPictureAtFactor)->Arg(1)->Arg(2)->Arg(3)->Iterations(300);

}  // namespace
