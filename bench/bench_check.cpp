// Checking a class: 1,000 program files against a task of 10 cases, in
// memory (CheckProgram) and through the front door (cpusim --check on a
// folder of files, a process of its own, its output to /dev/null).
// Target in the build `make run` makes: the whole class in at most one
// second, the counter seconds_per_class.
#include <benchmark/benchmark.h>

#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "core/task.h"
#include "core/task_check.h"
#include "edit/task_file.h"

namespace {

constexpr int kPrograms = 1000;

// Ten cases of multiplying by repeated addition, up to 3 * 0x3F instructions each.
const char* kTask =
    "title: Multiplizieren\n"
    "steps: 1000\n"
    "case: [80]=06 [81]=07 => Programmende [82]=2A\n"
    "case: [80]=05 [81]=00 => Programmende [82]=00\n"
    "case: [80]=00 [81]=05 => Programmende [82]=00\n"
    "case: [80]=10 [81]=10 => Programmende [82]=00\n"
    "case: [80]=03 [81]=3F => Programmende [82]=BD\n"
    "case: [80]=3F [81]=03 => Programmende [82]=BD\n"
    "case: [80]=02 [81]=30 => Programmende [82]=60\n"
    "case: [80]=11 [81]=22 => Programmende [82]=42\n"
    "hidden: [80]=07 [81]=2D => Programmende [82]=3B\n"
    "hidden: [80]=FF [81]=3E => Programmende [82]=C2\n";

// MOV B,[80]; MOV C,[81]; MOV A,00; ADD C,00; JZ 0F; ADD A,B; DEC C; JNZ 0B; MOV [82],A
const std::vector<uint8_t> kSolution = {0x4F, 0x80, 0x57, 0x81, 0x43, 0x00, 0x73, 0x00,
                                        0x17, 0x0F, 0x62, 0x2C, 0x13, 0x0B, 0x3B, 0x82};
// Wrong: starts from the first factor (MOV A,B) and has no test for 00, so a
// factor 00 takes 256 rounds.
const std::vector<uint8_t> kWrong = {0x4F, 0x80, 0x57, 0x81, 0x42, 0x62,
                                     0x2C, 0x13, 0x06, 0x3B, 0x82};

// A class: half solutions, a quarter wrong programs, a quarter random bytes
// (most of them refused early, some looping to the step limit).
std::vector<std::array<uint8_t, 256>> Class() {
  std::mt19937 random(26);
  std::vector<std::array<uint8_t, 256>> programs;
  for (int i = 0; i < kPrograms; ++i) {
    std::array<uint8_t, 256> image{};
    const std::vector<uint8_t>& code = i % 4 == 3 ? kWrong : kSolution;
    if (i % 4 == 2) {
      image[0] = static_cast<uint8_t>(8 + random() % 0x70);
      for (int a = 1; a <= image[0]; ++a) image[a] = static_cast<uint8_t>(random());
    } else {
      image[0] = static_cast<uint8_t>(code.size());
      std::copy(code.begin(), code.end(), image.begin() + 1);
    }
    programs.push_back(image);
  }
  return programs;
}

void BM_CheckClassInMemory(benchmark::State& state) {
  Task task;
  std::string error;
  if (!ParseTask("BENCH.AUF", kTask, task, error)) state.SkipWithError(error.c_str());
  const std::vector<std::array<uint8_t, 256>> programs = Class();
  if (CheckProgram(task, programs[0]).passed != 10) state.SkipWithError("the solution fails");
  if (CheckProgram(task, programs[3]).passed == 10) state.SkipWithError("the wrong one passes");
  long instructions = 0;
  for (auto _ : state) {
    for (const auto& image : programs) {
      const ProgramCheck check = CheckProgram(task, image);
      for (const CaseResult& r : check.cases) instructions += r.instructions;
      benchmark::DoNotOptimize(check.passed);
    }
  }
  const double perClass = static_cast<double>(state.iterations());
  state.counters["seconds_per_class"] =
      benchmark::Counter(perClass, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  state.counters["instructions_per_class"] = static_cast<double>(instructions) / perClass;
}
BENCHMARK(BM_CheckClassInMemory)->Unit(benchmark::kMillisecond);

void BM_CheckClassCommand(benchmark::State& state) {
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("bench_check_" + std::to_string(getpid()));
  std::filesystem::create_directories(dir / "klasse");
  std::ofstream(dir / "BENCH.AUF") << kTask;
  const std::vector<std::array<uint8_t, 256>> programs = Class();
  for (int i = 0; i < kPrograms; ++i) {
    std::ofstream out(dir / "klasse" / ("S" + std::to_string(1000 + i) + ".CPU"), std::ios::binary);
    out.write(reinterpret_cast<const char*>(programs[i].data()), 256);
  }
  const std::string command = std::string(CPUSIM_BINARY) + " --check " +
                              (dir / "BENCH.AUF").string() + " " + (dir / "klasse").string() +
                              " --format csv >/dev/null";
  double seconds = 0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    const int status = std::system(command.c_str());
    seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // Exit 1: the wrong and the random programs fail, as they should.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 1) state.SkipWithError("--check failed");
  }
  std::filesystem::remove_all(dir);
  state.counters["seconds_per_class"] = seconds / static_cast<double>(state.iterations());
}
BENCHMARK(BM_CheckClassCommand)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

}  // namespace
