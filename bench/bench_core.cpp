// The machine core per instruction: PlanMicroOperations (with its AluOperate)
// over a mix of all 256 opcodes. Target: over 100 million instructions per
// second on one core.
#include <benchmark/benchmark.h>

#include <array>
#include <cstdint>

#include "core/alu.h"
#include "core/planner.h"

namespace {

// All opcodes in a scrambled order, so branches are not trivially predicted.
std::array<uint8_t, 256> OpcodeMix() {
  std::array<uint8_t, 256> mix{};
  for (unsigned i = 0; i < 256; ++i) mix[i] = static_cast<uint8_t>(i * 167 + 13);
  return mix;
}

void BM_PlanInstruction(benchmark::State& state) {
  const std::array<uint8_t, 256> mix = OpcodeMix();
  RegisterFile r = {0x11, 0x90, 0x33, 0x44, 0x00, 0x01, 0x00, 0x77, 0x88, 0x9A};
  MicroPlan plan;
  std::size_t i = 0;
  for (auto _ : state) {
    const uint8_t opcode = mix[i++ & 0xFF];
    r[OperandNN] = static_cast<uint8_t>(i);
    PlanMicroOperations(opcode, r, plan);
    benchmark::DoNotOptimize(plan);
    benchmark::DoNotOptimize(r);
  }
  state.counters["instructions/s"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_PlanInstruction);

void BM_AluOperate(benchmark::State& state) {
  const std::array<uint8_t, 256> mix = OpcodeMix();
  uint8_t d = 0x5A, f = 0;
  std::size_t i = 0;
  for (auto _ : state) {
    const uint8_t opcode = static_cast<uint8_t>(mix[i & 0xFF] | 0x20);  // ALU classes only
    AluOperate(opcode, d, static_cast<uint8_t>(i++), f);
    benchmark::DoNotOptimize(d);
    benchmark::DoNotOptimize(f);
  }
  state.counters["operations/s"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_AluOperate);

}  // namespace
