// cpusim --run as a whole process against the minimal interpreter next to it
// (bench/minimal_interpreter.c, a plain switch interpreter of the same
// machine with only effects and checks), on loop programs over registers,
// memory operands, immediates and jumps. Each iteration runs both in turn and
// adds up their processor times (user + system, from wait4); the counters
// give the ratio cpusim / interpreter and cpusim's instructions per second.
// Targets for --run --quiet in the build `make run` makes: ratio at most 1.2,
// at least 100 million instructions per second. The traced runs (every line,
// and with --micro the step texts, written to /dev/null) report lines per
// second.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

extern char** environ;

namespace {

constexpr long Instructions = 10'000'000;

struct LoopProgram {
  const char* name;
  std::vector<uint8_t> code;
};

const std::vector<LoopProgram>& Programs() {
  static const std::vector<LoopProgram> programs = {
      // clang-format off
      // MOV B,80; ADD A,03; MOV [B],A; ADD C,[B]; XOR D,[90]; MOV [91],A; INC B;
      // OR B,80; CMP A,C; JNZ 03; JMP 03
      {"store_and_sum", {0x4B, 0x80, 0x63, 0x03, 0x45, 0x71, 0xDF, 0x90, 0x3B, 0x91, 0x22, 0xAB,
                         0x80, 0xE4, 0x13, 0x03, 0x1B, 0x03}},
      // MOV B,80; MOV C,10; ADD A,[B]; INC [90]; DEC C; JNZ 05; MOV [B],A; ADD B,01;
      // OR B,80; XOR D,A; CMP D,[91]; JC 03; JMP 03
      {"nested_count", {0x4B, 0x80, 0x53, 0x10, 0x61, 0x27, 0x90, 0x2C, 0x13, 0x05, 0x45, 0x6B,
                        0x01, 0xAB, 0x80, 0xD8, 0xFF, 0x91, 0x07, 0x03, 0x1B, 0x03}},
      // clang-format on
  };
  return programs;
}

std::filesystem::path BenchDirectory() {
  return std::filesystem::read_symlink("/proc/self/exe").parent_path();
}

std::string WriteProgram(const LoopProgram& p) {
  std::vector<char> image(256, 0);
  image[0] = static_cast<char>(p.code.size());
  for (std::size_t i = 0; i < p.code.size(); ++i) image[i + 1] = static_cast<char>(p.code[i]);
  const std::string path = (std::filesystem::temp_directory_path() /
                            ("bench_run_" + std::to_string(getpid()) + "_" + p.name + ".CPU"))
                               .string();
  std::ofstream(path, std::ios::binary)
      .write(image.data(), static_cast<std::streamsize>(image.size()));
  return path;
}

struct ChildRun {
  int exitCode = -1;   // -1: could not run
  double seconds = 0;  // user + system time
};

// Runs a command with its output sent to `outputPath`; its exit code and time.
ChildRun RunChild(const std::vector<std::string>& args, const std::string& outputPath) {
  std::vector<char*> argv;
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, outputPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                   0644);
  pid_t pid = 0;
  const int rc = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  ChildRun run;
  if (rc != 0) return run;
  int status = 0;
  rusage usage{};
  if (wait4(pid, &status, 0, &usage) != pid || !WIFEXITED(status)) return run;
  run.exitCode = WEXITSTATUS(status);
  run.seconds = static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
                1e-6 * static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec);
  return run;
}

std::string ReadText(const std::string& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// The interpreter prints cpusim's quiet output (without the error texts)
// and then a line of its own registers: the part both print must agree.
bool SameOutcome(const std::string& cpusim, const std::string& interpreter) {
  const std::size_t registers = interpreter.rfind("A=");
  return registers != std::string::npos && interpreter.substr(0, registers) == cpusim;
}

void BM_RunQuietAgainstInterpreter(benchmark::State& state, const LoopProgram& p) {
  const std::string program = WriteProgram(p);
  const std::string steps = std::to_string(Instructions);
  const std::vector<std::string> cpusim = {
      (BenchDirectory() / "cpusim").string(), "--run", program, "--quiet", "--steps", steps};
  const std::vector<std::string> interpreter = {(BenchDirectory() / "minimal_interpreter").string(),
                                                program, steps};
  const std::string outA = program + ".cpusim.txt", outB = program + ".interpreter.txt";
  double secondsA = 0, secondsB = 0;
  for (auto _ : state) {
    const ChildRun a = RunChild(cpusim, outA);
    const ChildRun b = RunChild(interpreter, outB);
    if (a.exitCode != 3 || b.exitCode != 3) {  // 3: the step limit ended the run
      state.SkipWithError("a run did not end at its step limit");
      break;
    }
    if (!SameOutcome(ReadText(outA), ReadText(outB))) {
      state.SkipWithError("cpusim and the interpreter disagree on the outcome");
      break;
    }
    secondsA += a.seconds;
    secondsB += b.seconds;
  }
  for (const std::string& path : {program, outA, outB}) std::filesystem::remove(path);
  const double runs = static_cast<double>(state.iterations());
  if (secondsA > 0 && secondsB > 0) {
    state.counters["ratio_cpusim_to_interpreter"] = secondsA / secondsB;
    state.counters["cpusim_instructions_per_second"] =
        static_cast<double>(Instructions) * runs / secondsA;
    state.counters["interpreter_instructions_per_second"] =
        static_cast<double>(Instructions) * runs / secondsB;
  }
}

// The traced run: one line per instruction (with --micro the step texts too).
void BM_RunTraced(benchmark::State& state, bool micro) {
  const std::string program = WriteProgram(Programs()[0]);
  constexpr long Lines = 1'000'000;
  std::vector<std::string> args = {(BenchDirectory() / "cpusim").string(), "--run", program,
                                   "--steps", std::to_string(Lines)};
  if (micro) args.push_back("--micro");
  double seconds = 0;
  for (auto _ : state) {
    const ChildRun run = RunChild(args, "/dev/null");
    if (run.exitCode != 3) {
      state.SkipWithError("the traced run did not end at its step limit");
      break;
    }
    seconds += run.seconds;
  }
  std::filesystem::remove(program);
  if (seconds > 0)
    state.counters["instructions_per_second"] =
        static_cast<double>(Lines) * static_cast<double>(state.iterations()) / seconds;
}

[[maybe_unused]] const bool registered = [] {
  for (const LoopProgram& p : Programs()) {
    benchmark::RegisterBenchmark(("BM_RunQuietAgainstInterpreter/" + std::string(p.name)).c_str(),
                                 [&p](benchmark::State& s) { BM_RunQuietAgainstInterpreter(s, p); })
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
  }
  for (const bool micro : {false, true}) {
    benchmark::RegisterBenchmark(micro ? "BM_RunTraced/micro" : "BM_RunTraced/lines",
                                 [micro](benchmark::State& s) { BM_RunTraced(s, micro); })
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
  }
  return true;
}();

}  // namespace
