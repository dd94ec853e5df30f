// The machine core per instruction: PlanMicroOperations (with its AluOperate)
// over a mix of all 256 opcodes, and RunProgram on a loop over registers,
// memory operands, immediates and jumps, inside the process (the batch
// runner's loop without process start and output). Target: over 100 million
// instructions per second on one core.
#include <benchmark/benchmark.h>

#include <array>
#include <cstdint>

#include "core/alu.h"
#include "core/listing.h"
#include "core/planner.h"
#include "core/program_run.h"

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

// MOV B,80; ADD A,03; MOV [B],A; ADD C,[B]; XOR D,[90]; MOV [91],A; INC B;
// OR B,80; CMP A,C; JNZ 03; JMP 03: never reaches the program end.
void BM_RunProgram(benchmark::State& state) {
  const uint8_t code[] = {0x4B, 0x80, 0x63, 0x03, 0x45, 0x71, 0xDF, 0x90, 0x3B,
                          0x91, 0x22, 0xAB, 0x80, 0xE4, 0x13, 0x03, 0x1B, 0x03};
  MachineState m;
  m.memory[0] = sizeof code;
  for (std::size_t i = 0; i < sizeof code; ++i) m.memory[i + 1] = code[i];
  RebuildListing(m);
  m.current[SlotIP] = 1;
  constexpr long Instructions = 1'000'000;
  for (auto _ : state) {
    const ProgramOutcome run = RunProgram(m, m.listing, Instructions);
    if (run.executed != Instructions || run.error != 0) {
      state.SkipWithError("the loop did not run to its limit");
      break;
    }
    benchmark::DoNotOptimize(m.current);
  }
  state.counters["instructions/s"] = benchmark::Counter(
      static_cast<double>(Instructions) * static_cast<double>(state.iterations()),
      benchmark::Counter::kIsRate);
}
BENCHMARK(BM_RunProgram)->Unit(benchmark::kMillisecond);

}  // namespace
