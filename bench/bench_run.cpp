// cpusim --run --quiet on a program that loops for 10 million instructions,
// timed as a whole process. Target: over 50 million instructions per second.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

extern char** environ;

namespace {

constexpr long Instructions = 10'000'000;

// The cpusim binary next to this benchmark.
std::string CpusimBinary() {
  return (std::filesystem::read_symlink("/proc/self/exe").parent_path() / "cpusim").string();
}

// INC A; ADD B,A; JNZ 01; JMP 01: never reaches the program end.
std::string WriteLoopProgram() {
  std::vector<char> image(256, 0);
  const unsigned char code[] = {0x20, 0x68, 0x13, 0x01, 0x1B, 0x01};
  image[0] = sizeof code;
  for (std::size_t i = 0; i < sizeof code; ++i) image[i + 1] = static_cast<char>(code[i]);
  const std::string path =
      (std::filesystem::temp_directory_path() / ("bench_run_" + std::to_string(getpid()) + ".CPU"))
          .string();
  std::ofstream(path, std::ios::binary).write(image.data(), static_cast<std::streamsize>(image.size()));
  return path;
}

// Runs the command with its output thrown away; its exit code, -1 on failure.
int RunQuietly(const std::vector<std::string>& args) {
  std::vector<char*> argv;
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  pid_t pid = 0;
  const int rc = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (rc != 0) return -1;
  int status = 0;
  if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
  return WEXITSTATUS(status);
}

void BM_RunQuietWholeProcess(benchmark::State& state) {
  const std::string binary = CpusimBinary();
  const std::string program = WriteLoopProgram();
  const std::vector<std::string> args = {binary, "--run", program, "--steps",
                                         std::to_string(Instructions), "--quiet"};
  for (auto _ : state) {
    if (RunQuietly(args) != 3) {  // 3: the step limit ended the run
      state.SkipWithError(("cpusim --run did not stop at its step limit: " + binary).c_str());
      break;
    }
  }
  std::filesystem::remove(program);
  state.counters["instructions_per_second"] = benchmark::Counter(
      static_cast<double>(Instructions) * static_cast<double>(state.iterations()),
      benchmark::Counter::kIsRate);
}
BENCHMARK(BM_RunQuietWholeProcess)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
