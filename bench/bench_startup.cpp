// Start-up of the cpusim binary as a whole process: --version, a batch tool
// and headless runs on both screens that end at the first key wait, having
// drawn the main screen. Target: within 3 ms each (the dynamic loader maps no
// display libraries for them, and a run makes only the glyph forms and texts
// it shows).
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

extern char** environ;

namespace {

// Runs the binary with `args`, output to /dev/null; false when it could not run or failed.
bool RunOnce(const std::vector<std::string>& args) {
  std::vector<std::string> all{CPUSIM_BINARY};
  all.insert(all.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (std::string& a : all) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t files;
  posix_spawn_file_actions_init(&files);
  posix_spawn_file_actions_addopen(&files, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&files, 2, "/dev/null", O_WRONLY, 0);
  pid_t pid = 0;
  int rc = posix_spawn(&pid, argv[0], &files, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&files);
  if (rc != 0) return false;
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

void Startup(benchmark::State& state, const std::vector<std::string>& args) {
  for (auto _ : state) {
    if (!RunOnce(args)) {
      state.SkipWithError("the binary did not run or failed");
      return;
    }
  }
}

// A small program file for the batch tool.
std::string ProgramFile() {
  static std::string path;
  if (path.empty()) {
    path = "/tmp/cpusim_bench_startup_" + std::to_string(getpid()) + ".CPU";
    std::vector<char> bytes(256, 0);
    bytes[0] = 0x05;  // program end
    bytes[1] = 0x43;  // MOV A,05
    bytes[2] = 0x05;
    std::ofstream(path, std::ios::binary)
        .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  }
  return path;
}

void BM_StartVersion(benchmark::State& state) { Startup(state, {"--version"}); }
void BM_StartListTool(benchmark::State& state) { Startup(state, {"--list", ProgramFile()}); }
void BM_StartHeadless(benchmark::State& state) { Startup(state, {"--headless"}); }
void BM_StartHeadlessEga(benchmark::State& state) { Startup(state, {"--headless", "--ega"}); }

BENCHMARK(BM_StartVersion)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_StartListTool)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_StartHeadless)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_StartHeadlessEga)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
