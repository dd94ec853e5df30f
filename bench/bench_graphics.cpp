// Cost per call of the two whole-frame operations a back end runs for each
// presented picture (clearing a 640 x 480 frame, converting it to RGB), and
// of writing one listing line of text at a pixel-fitted and a stroked size.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "app/simulator.h"
#include "platform/graphics.h"

namespace {

void StartVga() {
  CurrentSimulator() = Simulator{};
  int driver = 0, mode = 0;
  InitGraph(driver, mode, "");
}

void BM_ClearDevice(benchmark::State& state) {
  ScopedSimulator fresh;  // the state the program starts in
  StartVga();
  for (auto _ : state) {
    ClearDevice();
    benchmark::DoNotOptimize(FramePixels());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * FrameWidth() * FrameHeight());
}
BENCHMARK(BM_ClearDevice);

void BM_FrameToRgb(benchmark::State& state) {
  ScopedSimulator fresh;  // the state the program starts in
  StartVga();
  for (int i = 0; i < 16; ++i) {  // a frame with every colour in it
    SetFillStyle(SolidFill, i);
    Bar(i * 40, 0, i * 40 + 39, 479);
  }
  SetPalette(5, 0);
  SetBkColor(15);
  std::vector<uint32_t> rgb(static_cast<std::size_t>(FrameWidth()) * FrameHeight());
  for (auto _ : state) {
    FrameToRgb(rgb.data());
    benchmark::DoNotOptimize(rgb.data());
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * FrameWidth() * FrameHeight());
}
BENCHMARK(BM_FrameToRgb);

void BM_OutTextListingLine(benchmark::State& state) {
  ScopedSimulator fresh;  // the state the program starts in
  StartVga();
  SetColor(5);
  const int size = static_cast<int>(state.range(0));
  SetUserCharSize(size, 5, size, 5);
  for (auto _ : state) {
    OutTextXY(10, 100, "80: 01 02 03 04 AB CD EF 10   MOV [B],A");
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_OutTextListingLine)->Arg(5)->Arg(12);

}  // namespace
