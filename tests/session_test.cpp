// Headless sessions (the hand-off between test and program thread), the
// whole program through them, the window back end on SDL's dummy driver,
// and the front doors of the cpusim binary.
#include "app/session.h"
#include "app/batch.h"
#include "app/frames.h"
#include "app/keyscript.h"
#include "app/png.h"
#include "app/run_window.h"
#include "app/sdl_library.h"
#include "app/simulator.h"
#include "app/state_json.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "core/listing.h"
#include "core/machine.h"
#include "edit/editor.h"
#include "edit/files.h"
#include "platform/console.h"
#include "platform/graphics.h"
#include "screen/graphics_setup.h"
#include "screen/windows.h"
#include "support/program_files.h"
#include "support/simulator_test.h"

extern char** environ;

namespace {

const char* const ExitLinesVga = "Treiber Nr.: 9\n\nModus   Nr.: 2\n";

// ---- the session machinery, with small stand-in programs ----

std::string typed;  // what the stand-in programs read

int EchoUntilQ() {
  for (;;) {
    uint8_t b = ReadKey();
    if (b == 'q') return 0;
    typed += static_cast<char>(b);
  }
}

TEST(SessionMachinery, SendReturnsWhenTheProgramWaitsAndAfterItEnds) {
  typed.clear();
  HeadlessSession s({}, EchoUntilQ);
  EXPECT_FALSE(s.Exited());
  s.Send("\"ab\" ENTER");
  EXPECT_EQ(typed, "ab\r");
  EXPECT_FALSE(s.Exited());
  EXPECT_FALSE(s.State()["exited"].get<bool>());
  s.SendBytes({'c', 'q', 'z'});
  EXPECT_TRUE(s.Exited());
  EXPECT_EQ(typed, "ab\rc");
  EXPECT_TRUE(s.State()["exited"].get<bool>());
  s.Send("F1");  // a finished program takes no more keys
  EXPECT_EQ(typed, "ab\rc");
}

TEST(SessionMachinery, AKeyPollAnsweringNoIsAnIdleToo) {
  typed.clear();
  HeadlessSession s({}, [] {
    while (!KeyPressed()) Delay(175);
    typed += static_cast<char>(ReadKey());
    return 0;
  });
  EXPECT_FALSE(s.Exited());
  EXPECT_EQ(GetDelayStats().count, 0);  // the first poll already idled
  s.Send("ESC");
  EXPECT_TRUE(s.Exited());
  EXPECT_EQ(typed, "\x1b");
}

TEST(SessionMachinery, DelaysCountVirtualTime) {
  HeadlessSession s({}, [] {
    for (int i = 0; i < 3; i++) Delay(25);
    ReadKey();
    return 0;
  });
  nlohmann::json delays = s.State()["delays"];
  EXPECT_EQ(delays["count"], 3);
  EXPECT_EQ(delays["totalMs"], 75);
}

TEST(SessionMachinery, RealtimeDelaysSleep) {
  RunOptions options;
  options.realtime = true;
  auto start = std::chrono::steady_clock::now();
  HeadlessSession s(options, [] {
    Delay(40);
    return 0;
  });
  EXPECT_TRUE(s.Exited());
  EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(40));
}

bool unwound = false;
bool ranPastTheWait = false;

TEST(SessionMachinery, DestroyingTheSessionUnwindsAParkedProgram) {
  unwound = ranPastTheWait = false;
  {
    HeadlessSession s({}, [] {
      struct Marker {
        ~Marker() { unwound = true; }
      } marker;
      ReadKey();
      ranPastTheWait = true;
      return 0;
    });
    EXPECT_FALSE(unwound);
  }
  EXPECT_TRUE(unwound);
  EXPECT_FALSE(ranPastTheWait);
  // The back end is gone again: a unit test's poll sees the plain queue.
  EXPECT_FALSE(KeyPressed());
}

TEST(SessionMachinery, ProgramQuitEndsTheRunNormally) {
  HeadlessSession s({}, []() -> int { throw ProgramQuit{}; });
  EXPECT_TRUE(s.Exited());
  EXPECT_TRUE(s.State()["exited"].get<bool>());
}

TEST(SessionMachinery, AFailingProgramIsReportedToTheTest) {
  EXPECT_THROW(HeadlessSession({}, []() -> int { throw std::runtime_error("boom"); }),
               std::runtime_error);
  HeadlessSession s({}, []() -> int {
    ReadKey();
    throw std::out_of_range("late");
  });
  EXPECT_THROW(s.Send("ESC"), std::runtime_error);
  EXPECT_TRUE(s.Exited());
}

TEST(SessionMachinery, BadScriptsAreRefusedBeforeAnyKeyIsQueued) {
  typed.clear();
  HeadlessSession s({}, EchoUntilQ);
  EXPECT_THROW(s.Send("\"x\" NOKEY"), std::invalid_argument);
  s.Send("\"y\"");
  EXPECT_EQ(typed, "y");
}

TEST(SessionMachinery, EachSessionIsBoundWhileItHasTheTurnAndTheTestsOwnComesBack) {
  Simulator& own = CurrentSimulator();
  Machine().memory[0] = 7;
  {
    HeadlessSession a({}, EchoUntilQ);
    MachineState* inA = &Machine();
    HeadlessSession b({}, EchoUntilQ);
    MachineState* inB = &Machine();
    EXPECT_NE(inA, inB);
    EXPECT_EQ(inB->memory[0], 0) << "a session starts on a fresh simulator";
    a.Send("\"x\"");
    EXPECT_EQ(&Machine(), inA);
    b.Send("\"y\"");
    EXPECT_EQ(&Machine(), inB);
    a.State();
    EXPECT_EQ(&Machine(), inA);
  }
  EXPECT_EQ(&CurrentSimulator(), &own);
  EXPECT_EQ(Machine().memory[0], 7);
}

// ---- the whole program ----

// Every field of the state record against a state set up field by field.
TEST(StateRecord, EveryFieldShowsItsState) {
  Machine().memory[0] = 2;
  Machine().memory[1] = 0x43;
  Machine().memory[2] = 0x0C;
  Machine().memory[0x80] = 0x5A;
  Machine().current = {1, 2, 3, 4, 0x81, 3, 7, 8, 9, 10};
  Machine().previous = {11, 12, 13, 14, 0x08, 1, 17, 18, 19, 20};
  Machine().instructionRegister = {0x43, 0x0C};
  Machine().singleCommand = {0x20, 0x00, "INC A"};
  Machine().dataWindowStale = true;
  Machine().listing[1] = "MOV A,0C";
  CurrentFileName() = "TEST.CPU";
  CurrentDirectory() = "/tmp/work/";
  DataPresetAddress() = 0x93;
  MenuLineTexts()[0] = "oben";
  MenuLineTexts()[21] = "unten";
  WindowSlots()[ErrorSlot].open = true;
  WindowSlots()[ErrorSlot].x1 = 50;
  WindowSlots()[ErrorSlot].y1 = 45;
  WindowSlots()[ErrorSlot].x2 = 400;
  WindowSlots()[ErrorSlot].y2 = 140;
  WindowSlots()[ErrorSlot].lines = {"Fehler", "Zeile"};
  WindowSlots()[ZoomSlot].x1 = 150;
  Graphics().zoom = {5, 8, 150, 80, ZoomSlot};
  Origins() = {{20, 395}, {50, 100}, {240, 118}, {455, 65}};
  Delay(25);
  Delay(175);
  WriteTextLine("Treiber");
  SetProgramRunEnded(true);

  const nlohmann::json state = BuildStateJson();
  std::vector<int> memory(256, 0);
  memory[0] = 2;
  memory[1] = 0x43;
  memory[2] = 0x0C;
  memory[0x80] = 0x5A;
  EXPECT_EQ(state["memory"], memory);
  EXPECT_EQ(state["current"], (std::vector<int>{1, 2, 3, 4, 0x81, 3, 7, 8, 9, 10}));
  EXPECT_EQ(state["previous"], (std::vector<int>{11, 12, 13, 14, 8, 1, 17, 18, 19, 20}));
  EXPECT_EQ(state["instructionRegister"], nlohmann::json({{"opcode", 0x43}, {"operand", 0x0C}}));
  EXPECT_EQ(state["singleCommand"],
            nlohmann::json({{"opcode", 0x20}, {"operand", 0}, {"text", "INC A"}}));
  EXPECT_EQ(state["dataWindowStale"], true);
  EXPECT_EQ(state["programEnd"], 2);
  std::vector<std::string> listing(128);
  listing[1] = "MOV A,0C";
  EXPECT_EQ(state["listing"], listing);
  EXPECT_EQ(state["currentFileName"], "TEST.CPU");
  EXPECT_EQ(state["currentDirectory"], "/tmp/work/");
  EXPECT_EQ(state["dataPresetAddress"], 0x93);
  std::vector<std::string> menuLines(MenuLineTexts().size());
  menuLines[0] = "oben";
  menuLines[21] = "unten";
  EXPECT_EQ(state["menuLines"], menuLines);
  ASSERT_EQ(state["windows"].size(), static_cast<std::size_t>(WindowSlotCount));
  EXPECT_EQ(state["windows"][ErrorSlot], nlohmann::json({{"open", true},
                                                         {"x1", 50},
                                                         {"y1", 45},
                                                         {"x2", 400},
                                                         {"y2", 140},
                                                         {"lines", {"Fehler", "Zeile"}}}));
  EXPECT_EQ(state["windows"][ZoomSlot], nlohmann::json({{"open", false},
                                                        {"x1", 150},
                                                        {"y1", 0},
                                                        {"x2", 0},
                                                        {"y2", 0},
                                                        {"lines", nlohmann::json::array()}}));
  EXPECT_EQ(state["zoom"],
            nlohmann::json(
                {{"x", 5}, {"y", 8}, {"originX", 150}, {"originY", 80}, {"window", ZoomSlot}}));
  EXPECT_EQ(state["blockOrigins"], nlohmann::json({{20, 395}, {50, 100}, {240, 118}, {455, 65}}));
  EXPECT_EQ(state["delays"], nlohmann::json({{"count", 2}, {"totalMs", 200}}));
  EXPECT_EQ(state["exited"], true);
  EXPECT_EQ(state["stdout"], "Treiber\n");
}

TEST(WholeProgram, StartsInTheMainMenuAndEndsWithTheExitLines) {
  HeadlessSession s;
  EXPECT_EQ(s.Width(), 640);
  EXPECT_EQ(s.Height(), 480);
  nlohmann::json state = s.State();
  EXPECT_EQ(state["menuLines"][0], "<F1> Hilfe   <F2> Datei   <F3> Bearbeiten   <F4> Erläuterung");
  EXPECT_EQ(state["memory"].size(), 256u);
  EXPECT_EQ(state["listing"].size(), 128u);
  EXPECT_EQ(state["windows"].size(), 8u);
  EXPECT_EQ(state["blockOrigins"].size(), 4u);
  EXPECT_EQ(state["current"][5], 1);
  EXPECT_FALSE(state["exited"].get<bool>());
  std::vector<uint8_t> before = s.Frame();
  s.Send("ESC \"j\"");
  EXPECT_TRUE(s.Exited());
  state = s.State();
  EXPECT_TRUE(state["exited"].get<bool>());
  EXPECT_EQ(state["stdout"], ExitLinesVga);
  // The last picture stays readable after the graphics have closed.
  EXPECT_EQ(s.Width(), 640);
  EXPECT_EQ(s.Frame().size(), before.size());
}

// Two sessions side by side in one process, taking turns chunk by chunk: one
// loads a lesson program and steps it, the other (English, EGA, twice the
// resolution) creates a program and edits it. Each ends exactly as its chunks
// alone end it, since every piece of the program's state is its own.
TEST(WholeProgram, TwoSessionsSideBySideEndAsEachAlone) {
  struct Run {
    RunOptions options;
    std::vector<std::string> chunks;
  };
  Run stepping, editing;
  stepping.options.program = std::string(CPUSIM_SOURCE_DIR) + "/examples/SUMME.CPU";
  stepping.chunks = {"ENTER", "ESC", "F3", "F2", "\" \"", "\"++\"", "F3", "F10", "PGUP", "ESC"};
  editing.options.language = "en";
  editing.options.ega = true;
  editing.options.scale = 2;
  editing.options.scaleFixed = true;
  // clang-format off
  editing.chunks = {"F2 F2 ENTER",      "F3 F2",     "\"mov a,0c\" ENTER", "F2 \"inc a\" ENTER",
                    "F2 \"jmp 01\" ENTER", "ESC",   "F3 F3",             "F4",
                    "ESC",              "F1"};
  // clang-format on
  auto alone = [](const Run& run) {
    HeadlessSession s(run.options);
    for (const std::string& chunk : run.chunks) s.Send(chunk);
    return std::pair{s.State(), s.Frame()};
  };
  const auto steppingAlone = alone(stepping), editingAlone = alone(editing);

  HeadlessSession a(stepping.options), b(editing.options);
  for (std::size_t i = 0; i < stepping.chunks.size() || i < editing.chunks.size(); ++i) {
    if (i < stepping.chunks.size()) a.Send(stepping.chunks[i]);
    if (i < editing.chunks.size()) b.Send(editing.chunks[i]);
  }
  EXPECT_EQ(a.State(), steppingAlone.first);
  EXPECT_TRUE(a.Frame() == steppingAlone.second);
  EXPECT_EQ(b.State(), editingAlone.first);
  EXPECT_TRUE(b.Frame() == editingAlone.second);
  EXPECT_EQ(b.Width(), 1280);
  EXPECT_EQ(b.State()["menuLines"][0], editingAlone.first["menuLines"][0]);
  EXPECT_NE(a.State()["memory"], b.State()["memory"]);
}

TEST(WholeProgram, EgaGivesTheLowerScreenAndItsNumbers) {
  RunOptions options;
  options.ega = true;
  HeadlessSession s(options);
  EXPECT_EQ(s.Height(), 350);
  s.Send("ESC \"j\"");
  EXPECT_EQ(s.State()["stdout"], "Treiber Nr.: 3\n\nModus   Nr.: 1\n");
}

// ---- the window back end on the dummy video driver ----

void PushKey(SDL_Keycode key) {
  SDL_Event e{};
  e.type = SDL_KEYDOWN;
  e.key.keysym.sym = key;
  Sdl().PushEvent(&e);
}

void PushText(const char* text) {
  SDL_Event e{};
  e.type = SDL_TEXTINPUT;
  std::snprintf(e.text.text, sizeof e.text.text, "%s", text);
  Sdl().PushEvent(&e);
}

class WindowRun : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    std::string error;
    ASSERT_TRUE(LoadSdlLibrary(error)) << error;
    ASSERT_EQ(Sdl().InitSubSystem(SDL_INIT_VIDEO), 0) << Sdl().GetError();
    Sdl().FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
  }
  void TearDown() override { Sdl().QuitSubSystem(SDL_INIT_VIDEO); }
};

TEST_F(WindowRun, KeysAndTextReachTheProgram) {
  PushKey(SDLK_ESCAPE);
  PushText("j");
  testing::internal::CaptureStdout();
  EXPECT_EQ(RunWindow({}), 0);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), ExitLinesVga);
}

TEST_F(WindowRun, DrawsAtTheFactorThatFitsOrTheOneGiven) {
  // SDL's dummy display is 1024 x 768: its full-screen picture is 1.6 times the screen,
  // so the graphics draw at 2 (reduced to fit); --scale fixes another.
  struct Case {
    bool fixed;
    int scale, factor;
  };
  for (const Case& c : {Case{false, 1, 2}, Case{true, 3, 3}, Case{true, 2, 2}, Case{true, 1, 1}}) {
    RunOptions options;
    options.scale = c.scale;
    options.scaleFixed = c.fixed;
    PushKey(SDLK_ESCAPE);
    PushText("j");
    testing::internal::CaptureStdout();
    Simulator simulator;
    EXPECT_EQ(RunWindow(options, simulator), 0);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), ExitLinesVga);
    SimulatorScope bound(simulator);
    EXPECT_EQ(ResolutionFactor(), c.factor) << "scale " << c.scale << " fixed " << c.fixed;
  }
}

TEST_F(WindowRun, ClosingTheWindowWithNothingUnsavedEndsAtOnce) {
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  Sdl().PushEvent(&quit);
  testing::internal::CaptureStdout();
  EXPECT_EQ(RunWindow({}), 0);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), ExitLinesVga);
}

// ---- the front doors of the binary ----

struct Outcome {
  int code = -1;
  std::string out, err;
};

std::string Slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Runs the binary with `args`; `env` entries are added, `unset` names removed.
// Standard output goes to a file, or with `pipedOut` into a pipe.
Outcome RunCpusimBinary(const std::vector<std::string>& args,
                        const std::vector<std::string>& env = {},
                        const std::vector<std::string>& unset = {}, bool pipedOut = false) {
  static int counter = 0;
  static const std::string dir = MakeTempDir();
  std::string base = dir + "/out_" + std::to_string(counter++);
  std::vector<std::string> envStrings;
  for (char** e = environ; *e; e++) {
    std::string entry = *e;
    bool drop = false;
    for (const std::string& name : unset) drop |= entry.rfind(name + "=", 0) == 0;
    for (const std::string& add : env)
      drop |= entry.rfind(add.substr(0, add.find('=') + 1), 0) == 0;
    if (!drop) envStrings.push_back(entry);
  }
  envStrings.insert(envStrings.end(), env.begin(), env.end());
  std::vector<std::string> argStrings{CPUSIM_BINARY};
  argStrings.insert(argStrings.end(), args.begin(), args.end());
  int pipeEnds[2] = {-1, -1};
  if (pipedOut && pipe(pipeEnds) != 0) return {};
  pid_t pid = fork();
  if (pid == 0) {
    alarm(60);  // a run that blocks ends (and fails its test) instead of hanging the suite
    int out =
        pipedOut ? pipeEnds[1] : open((base + ".out").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (pipedOut) close(pipeEnds[0]);
    int err = open((base + ".err").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    dup2(out, 1);
    dup2(err, 2);
    std::vector<char*> argv, envp;
    for (std::string& a : argStrings) argv.push_back(a.data());
    for (std::string& e : envStrings) envp.push_back(e.data());
    argv.push_back(nullptr);
    envp.push_back(nullptr);
    execve(argv[0], argv.data(), envp.data());
    _exit(127);
  }
  Outcome o;
  if (pipedOut) {
    close(pipeEnds[1]);
    char buffer[4096];
    for (ssize_t n; (n = read(pipeEnds[0], buffer, sizeof buffer)) != 0;) {
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) break;
      o.out.append(buffer, static_cast<std::size_t>(n));
    }
    close(pipeEnds[0]);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  o.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  if (!pipedOut) o.out = Slurp(base + ".out");
  o.err = Slurp(base + ".err");
  std::remove((base + ".out").c_str());
  std::remove((base + ".err").c_str());
  return o;
}

TEST(FrontDoors, VersionAndHelp) {
  Outcome v = RunCpusimBinary({"--version"});
  EXPECT_EQ(v.code, 0);
  EXPECT_EQ(v.out, "cpusim 1.0.0\n");
  Outcome h = RunCpusimBinary({"--help"});
  EXPECT_EQ(h.code, 0);
  // clang-format off
  for (const char* part : {"cpusim [--user-folder] [--ega] [--scale K] [PROGRAM]", "--headless", "--realtime", "--keys",
                           "--keys-file", "--screenshot", "--state", "--asm", "-o", "--list",
                           "--run", "--steps", "--micro", "--quiet", "--set", "--version", "CTRL+F1",
                           "--tempo MS", "SHIFT+F1..SHIFT+F10", "10,000,000", "100,000", "50 MB"})
    // clang-format on
    EXPECT_NE(h.out.find(part), std::string::npos) << part;
  EXPECT_EQ(h.out.find(":FILE"), std::string::npos);  // option value names as given
}

TEST(FrontDoors, WrongUseGetsOneLineAndExitCode2) {
  const std::string tmp = MakeTempDir() + "/";
  std::string source = tmp + "front_door_source.txt";
  std::ofstream(source) << "INC A\n";
  // A FIFO nobody writes to: reading it would wait for ever.
  const std::string fifo = tmp + "front_door_fifo";
  std::remove(fifo.c_str());
  ASSERT_EQ(mkfifo(fifo.c_str(), 0644), 0);
  const std::vector<std::vector<std::string>> cases = {
      {"--list", fifo},
      {"--run", fifo},
      {"--asm", fifo, "-o", tmp + "front_door_fifo.cpu"},
      {"--headless", "--keys-file", fifo},
      {"--bogus"},
      {"a.cpu", "b.cpu"},
      {"--keys", "F1"},
      {"--headless", "--keys", "F1", "--keys-file", source},
      {"--headless", "--keys", "F13"},
      {"--headless", "--keys-file", "/nonexistent/keys.txt"},
      {"--headless", "/nonexistent/PROG.CPU"},
      {"--headless", "--state", "/nonexistent/dir/state.json"},
      {"--list", "/nonexistent/PROG.CPU"},
      {"--run", "/nonexistent/PROG.CPU"},
      {"--steps", "3"},
      {"--run", source, "--steps", "x"},
      {"--run", source, "--steps", "-1"},
      {"--asm", source},
      {"-o", tmp + "x.cpu"},
      {"--asm", source, "-o", tmp + "x.cpu", "--list", source},
      {"--list", source, "--headless"},
      {"--list", source, "--scale", "2"},
      {"--scale", "5"},
      {"--headless", "--tempo", "7"},
      {"--headless", "--tempo", "-5"},
      {"--tempo", "x"},
      {"--run", source, "--tempo", "25"},
  };
  for (const auto& args : cases) {
    Outcome o = RunCpusimBinary(args);
    std::string shown;
    for (const auto& a : args) shown += a + " ";
    EXPECT_EQ(o.code, 2) << shown;
    EXPECT_EQ(o.err.rfind("cpusim: ", 0), 0u) << shown << o.err;
    EXPECT_EQ(std::count(o.err.begin(), o.err.end(), '\n'), 1) << shown << o.err;
    // A line one can read, whatever the temporary folder's name.
    std::string line = o.err;
    for (std::size_t at; (at = line.find(tmp)) != std::string::npos;)
      line.replace(at, tmp.size(), "/tmp/");
    EXPECT_LT(line.size(), 120u) << shown << o.err;
    EXPECT_EQ(o.out, "") << shown;
  }
  std::remove(source.c_str());
  std::remove(fifo.c_str());
}

// The output files follow the writing rules of the file services: /dev/stdout is written,
// a link is written through, a file without write permission is refused and kept.
TEST(FrontDoors, OutputFilesFollowWhatSitsAtThePath) {
  const std::string dir = MakeTempDir() + "/";
  const std::string png = std::string("\x89PNG\r\n\x1a\n", 8);
  for (const char* option : {"--state", "--screenshot", "--record"}) {
    SCOPED_TRACE(option);
    const std::string name = option;
    const std::string start = name == "--state" ? "{" : name == "--record" ? "GIF89a" : png;

    Outcome piped = RunCpusimBinary({"--headless", "--keys", "F2", option, "/dev/stdout"});
    EXPECT_EQ(piped.code, 0) << piped.err;
    EXPECT_EQ(piped.out.substr(0, start.size()), start);

    std::ofstream(dir + "real") << "old";
    ASSERT_EQ(symlink((dir + "real").c_str(), (dir + "link").c_str()), 0);
    Outcome linked = RunCpusimBinary({"--headless", "--keys", "F2", option, dir + "link"});
    EXPECT_EQ(linked.code, 0) << linked.err;
    EXPECT_EQ(Slurp(dir + "real").substr(0, start.size()), start);
    struct stat st;
    ASSERT_EQ(lstat((dir + "link").c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode));

    std::ofstream(dir + "kept") << "old";
    ASSERT_EQ(chmod((dir + "kept").c_str(), 0444), 0);
    Outcome refused = RunCpusimBinary({"--headless", "--keys", "F2", option, dir + "kept"});
    EXPECT_EQ(refused.code, 1);
    EXPECT_NE(refused.err.find(dir + "kept: no write permission"), std::string::npos)
        << refused.err;
    EXPECT_EQ(Slurp(dir + "kept"), "old");
    ASSERT_EQ(std::system(("rm -f '" + dir + "'*").c_str()), 0);
  }
}

// A folder of the test's own, removed when the test ends.
class OwnFolder {
 public:
  OwnFolder() {
    char pattern[] = "/tmp/cpusim-front-XXXXXX";
    if (mkdtemp(pattern)) path_ = std::string(pattern) + "/";
  }
  ~OwnFolder() { std::system(("rm -rf '" + path_ + "'").c_str()); }
  std::string operator/(const std::string& name) const { return path_ + name; }

 private:
  std::string path_;
};

// A command whose output is one of its own inputs (the same file, also through
// a link or another case of its name) is refused in one line and changes nothing.
TEST(FrontDoors, AnOutputThatIsOneOfItsInputsIsRefused) {
  const OwnFolder dir;
  const std::string lesson = Slurp(std::string(CPUSIM_SOURCE_DIR) + "/examples/SUMME.CPU");
  std::ofstream(dir / "S.ASM") << "INC A\n";
  std::ofstream(dir / "SUMME.CPU", std::ios::binary) << lesson;
  std::ofstream(dir / "KEYS.TXT") << "F2";
  ASSERT_EQ(symlink("S.ASM", (dir / "LINK.ASM").c_str()), 0);
  ASSERT_EQ(link((dir / "SUMME.CPU").c_str(), (dir / "HARD.BIN").c_str()), 0);
  const std::vector<std::vector<std::string>> cases = {
      {"--asm", dir / "S.ASM", "-o", dir / "S.ASM"},
      {"--asm", dir / "S.ASM", "-o", dir / "LINK.ASM"},
      {"--headless", "--keys", "F2", "--state", dir / "SUMME.CPU", dir / "SUMME"},
      {"--headless", "--keys", "F2", "--screenshot", dir / "HARD.BIN", dir / "summe"},
      {"--headless", "--keys-file", dir / "KEYS.TXT", "--record", dir / "KEYS.TXT"},
  };
  for (const auto& args : cases) {
    std::string shown;
    for (const auto& a : args) shown += a + " ";
    SCOPED_TRACE(shown);
    Outcome o = RunCpusimBinary(args);
    EXPECT_EQ(o.code, 2);
    EXPECT_EQ(o.err.rfind("cpusim: ", 0), 0u) << o.err;
    EXPECT_NE(o.err.find(" is the same file as "), std::string::npos) << o.err;
    EXPECT_EQ(std::count(o.err.begin(), o.err.end(), '\n'), 1) << o.err;
    EXPECT_EQ(o.out, "");
    EXPECT_EQ(Slurp(dir / "S.ASM"), "INC A\n");
    EXPECT_EQ(Slurp(dir / "SUMME.CPU"), lesson);
    EXPECT_EQ(Slurp(dir / "KEYS.TXT"), "F2");
  }
  // Another file of the same name elsewhere is no input.
  Outcome o = RunCpusimBinary({"--asm", dir / "S.ASM", "-o", dir / "S.CPU"});
  EXPECT_EQ(o.code, 0) << o.err;
}

// An output on standard output's own file (/dev/stdout, or the file it goes
// to): the exit lines go to standard error, so the output stays whole in a
// file and in a pipe.
TEST(FrontDoors, ExitLinesMakeWayForAnOutputOnStandardOutput) {
  const OwnFolder dir;
  const std::string png = std::string("\x89PNG\r\n\x1a\n", 8);
  for (const bool piped : {false, true}) {
    SCOPED_TRACE(piped ? "pipe" : "file");
    Outcome state = RunCpusimBinary({"--headless", "--keys", "ESC \"j\"", "--state", "/dev/stdout"},
                                    {}, {}, piped);
    EXPECT_EQ(state.code, 0) << state.err;
    EXPECT_EQ(state.err, ExitLinesVga);
    ASSERT_TRUE(nlohmann::json::accept(state.out)) << state.out.substr(0, 80);
    EXPECT_TRUE(nlohmann::json::parse(state.out)["exited"].get<bool>());

    Outcome shot = RunCpusimBinary(
        {"--headless", "--keys", "ESC \"j\"", "--screenshot", "/dev/stdout"}, {}, {}, piped);
    EXPECT_EQ(shot.code, 0) << shot.err;
    EXPECT_EQ(shot.err, ExitLinesVga);
    EXPECT_EQ(shot.out.substr(0, png.size()), png);
    EXPECT_EQ(shot.out.substr(shot.out.size() - 8, 4), "IEND");
  }
  // Outputs elsewhere leave the exit lines on standard output.
  Outcome o = RunCpusimBinary({"--headless", "--keys", "ESC \"j\"", "--state", dir / "s.json"});
  EXPECT_EQ(o.out, ExitLinesVga);
  EXPECT_EQ(o.err, "");
}

// PROGRAM that is no file says what it is; a key file may start with a UTF-8
// byte order mark as a source may; a source is capped in size as a key file is.
TEST(FrontDoors, WhatIsWrongWithAnInputIsSaid) {
  const OwnFolder dir;
  ASSERT_EQ(mkdir((dir / "D.CPU").c_str(), 0755), 0);
  ASSERT_EQ(symlink("LOOP.CPU", (dir / "LOOP.CPU").c_str()), 0);
  const std::pair<std::string, std::string> programs[] = {
      {dir / "D", "the program file " + dir / "D.CPU" + " is a directory"},
      {dir / "LOOP.CPU", "the program file " + dir / "LOOP.CPU" + " is a loop of symbolic links"},
      {dir / "MISSING", "program file not found: " + dir / "MISSING"},
  };
  for (const auto& [program, message] : programs) {
    Outcome o = RunCpusimBinary({"--headless", "--keys", "F2", program});
    EXPECT_EQ(o.code, 2) << program;
    EXPECT_EQ(o.err, "cpusim: " + message + "\n");
  }

  std::ofstream(dir / "keys.txt") << "\xEF\xBB\xBF"
                                     "F2\r\n";
  Outcome keys =
      RunCpusimBinary({"--headless", "--keys-file", dir / "keys.txt", "--state", dir / "s.json"});
  EXPECT_EQ(keys.code, 0) << keys.err;
  EXPECT_EQ(nlohmann::json::parse(Slurp(dir / "s.json"))["menuLines"][1],
            "***   Dateiverwaltung   ***    <ESC> Hauptmenue");

  const std::size_t cap = std::size_t{16} << 20;
  for (const std::size_t size : {cap, cap + 1}) {
    SCOPED_TRACE(size);
    std::ofstream(dir / "big.asm") << std::string(size - 7, ';') << "\nINC A\n";
    Outcome big = RunCpusimBinary({"--asm", dir / "big.asm", "-o", dir / "big.cpu"});
    if (size == cap) {
      EXPECT_EQ(big.code, 0) << big.err;
    } else {
      EXPECT_EQ(big.code, 2);
      EXPECT_EQ(big.err, "cpusim: " + dir / "big.asm" + ": the source is larger than 16 MiB\n");
    }
  }
}

// A FIFO named as PROGRAM starts the program; its LADEN refuses it with access denied at once.
TEST(FrontDoors, AFifoAsProgramIsRefusedByTheLoad) {
  const std::string dir = MakeTempDir() + "/";
  const std::string fifo = dir + "FRONTFIFO.CPU", json = dir + "front_fifo.json";
  std::remove(fifo.c_str());
  ASSERT_EQ(mkfifo(fifo.c_str(), 0644), 0);
  Outcome o = RunCpusimBinary({"--headless", "--keys", "ENTER", "--state", json, fifo});
  EXPECT_EQ(o.code, 0) << o.err;
  const nlohmann::json state = nlohmann::json::parse(Slurp(json));
  EXPECT_EQ(state["windows"][4]["lines"][1], "Es ist der DOS-Fehler Nummer");
  EXPECT_EQ(state["windows"][4]["lines"][2], "5");
  EXPECT_EQ(state["currentFileName"], "");
  std::remove(fifo.c_str());
  std::remove(json.c_str());
}

TEST(FrontDoors, TheBinaryLeavesSdlToTheWindow) {
  // The dynamic loader lists what it maps at start-up; SDL is loaded only when a window opens.
  Outcome o = RunCpusimBinary({"--version"}, {"LD_TRACE_LOADED_OBJECTS=1"});
  EXPECT_NE(o.out.find("libc.so"), std::string::npos) << o.out;
  EXPECT_EQ(o.out.find("libSDL2"), std::string::npos) << o.out;
}

TEST(FrontDoors, WithoutALoadableSdlTheWindowSaysSoInOneLine) {
  // A broken library found first stands for one that is missing.
  const std::string dir = MakeTempDir();
  std::ofstream(dir + "/libSDL2-2.0.so.0") << "not a library";
  Outcome o = RunCpusimBinary({}, {"LD_LIBRARY_PATH=" + dir});
  EXPECT_NE(o.code, 0);
  EXPECT_EQ(o.err.rfind("cpusim: the window needs the SDL2 library", 0), 0u) << o.err;
  EXPECT_EQ(std::count(o.err.begin(), o.err.end(), '\n'), 1) << o.err;
  EXPECT_EQ(o.out, "");
  // The batch tools and headless runs do not need it.
  Outcome headless =
      RunCpusimBinary({"--headless", "--keys", "ESC \"j\""}, {"LD_LIBRARY_PATH=" + dir});
  EXPECT_EQ(headless.code, 0) << headless.err;
  EXPECT_EQ(headless.out, ExitLinesVga);
}

void ExpectNoDisplayLine(const Outcome& o) {
  EXPECT_NE(o.code, 0);
  EXPECT_EQ(o.err.rfind("cpusim: no display available (", 0), 0u) << o.err;
  EXPECT_NE(o.err.find("; use --headless to run without a window\n"), std::string::npos);
  EXPECT_EQ(std::count(o.err.begin(), o.err.end(), '\n'), 1) << o.err;
}

TEST(FrontDoors, WithoutADisplayTheWindowSaysHowToRunHeadless) {
  ExpectNoDisplayLine(RunCpusimBinary({}, {"SDL_VIDEODRIVER=x11"}, {"DISPLAY", "WAYLAND_DISPLAY"}));
  // A fixed factor is the window's option too.
  ExpectNoDisplayLine(
      RunCpusimBinary({"--scale", "2"}, {"SDL_VIDEODRIVER=x11"}, {"DISPLAY", "WAYLAND_DISPLAY"}));
}

TEST(FrontDoors, SdlsInvisibleFallbackDriverCountsAsNoDisplay) {
  // With a graphics device SDL could open the console screen itself.
  if (access("/dev/dri", F_OK) == 0) GTEST_SKIP() << "a graphics device is present";
  ExpectNoDisplayLine(
      RunCpusimBinary({"--ega"}, {}, {"SDL_VIDEODRIVER", "DISPLAY", "WAYLAND_DISPLAY"}));
}

TEST(FrontDoors, HeadlessRunWritesScreenshotStateAndExitLines) {
  std::string dir = MakeTempDir() + "/";
  std::string png = dir + "front_door.png", json = dir + "front_door.json";
  std::remove(png.c_str());
  std::remove(json.c_str());
  Outcome o =
      RunCpusimBinary({"--headless", "--keys", "ESC \"j\"", "--screenshot", png, "--state", json});
  EXPECT_EQ(o.code, 0) << o.err;
  EXPECT_EQ(o.out, ExitLinesVga);
  EXPECT_EQ(Slurp(png).substr(0, 8), std::string("\x89PNG\r\n\x1a\n", 8));
  nlohmann::json state = nlohmann::json::parse(Slurp(json));
  EXPECT_TRUE(state["exited"].get<bool>());
  EXPECT_EQ(state["memory"].size(), 256u);
  // A script that leaves the program waiting is a normal end too.
  Outcome idle = RunCpusimBinary({"--headless", "--keys", "F2", "--state", json});
  EXPECT_EQ(idle.code, 0) << idle.err;
  EXPECT_EQ(idle.out, "");
  state = nlohmann::json::parse(Slurp(json));
  EXPECT_FALSE(state["exited"].get<bool>());
  EXPECT_EQ(state["menuLines"][1], "***   Dateiverwaltung   ***    <ESC> Hauptmenue");
  std::remove(png.c_str());
  std::remove(json.c_str());
}

// A Lauf with no one at the keyboard stops after its limit of instructions as
// at a key, so the run rests in the command menu and writes what it was asked to.
TEST(FrontDoors, AHeadlessLaufStopsAfterItsLimitAndTheRunWritesItsOutputs) {
  std::vector<uint8_t> image;
  std::string error;
  ASSERT_TRUE(AssembleSource("loop", "INC [80]\nJMP 01\n", image, error)) << error;
  const std::string dir = MakeTempDir();
  const std::string program = WriteBytesFile(dir, "LOOP.CPU", image), json = dir + "/lauf.json";
  for (int steps : {0, 7}) {
    SCOPED_TRACE(steps);
    Outcome o = RunCpusimBinary({"--headless", "--keys", "ENTER ESC F3 F9", "--steps",
                                 std::to_string(steps), "--state", json, program});
    ASSERT_EQ(o.code, 0) << o.err;
    const nlohmann::json state = nlohmann::json::parse(Slurp(json));
    EXPECT_EQ(state["memory"][0x80], (steps + 1) / 2) << "one pass per two instructions";
    EXPECT_EQ(state["current"][SlotIP], steps % 2 == 1 ? 3 : 1);
    EXPECT_EQ(state["menuLines"][1], "*** Befehlsbearbeitung ***    <F8>zurück  <ESC> Hauptmenue");
    EXPECT_FALSE(state["windows"][4]["open"]);
    EXPECT_FALSE(state["exited"]);
  }
  // The window has someone at the keyboard: --steps is for --run and headless runs.
  Outcome window = RunCpusimBinary({"--steps", "7", program});
  EXPECT_EQ(window.code, 2);
  EXPECT_EQ(window.err, "cpusim: --steps needs --run or --headless\n");
}

// A recording that reaches its size stops adding pictures, says so and is still written.
TEST(FrontDoors, ARecordingAtItsSizeLimitSaysSo) {
  const std::string gif = MakeTempDir() + "/run.gif";
  RunOptions options;
  options.recordMaxBytes = 1;
  std::ostringstream err;
  std::streambuf* const kept = std::cerr.rdbuf(err.rdbuf());
  const int code = RunHeadless(options, "F2 F3", "", "", gif);
  std::cerr.rdbuf(kept);
  EXPECT_EQ(code, 0);
  EXPECT_EQ(err.str(),
            "cpusim: the recording " + gif +
                " reached its size limit of 1 bytes; the pictures after that are left out\n");
  EXPECT_EQ(Slurp(gif).substr(0, 6), "GIF89a");
}

// The front door runs the program to its first rest without a second thread;
// what it writes is what a session shows after the same keys, resting or ended.
TEST(FrontDoors, HeadlessRunWritesWhatASessionShowsAfterTheSameKeys) {
  const std::string dir = MakeTempDir() + "/";
  const std::string png = dir + "front_same.png", json = dir + "front_same.json",
                    shot = dir + "session_same.png";
  const std::string lesson = std::string(CPUSIM_SOURCE_DIR) + "/examples/SUMME.CPU";
  const std::vector<std::pair<std::string, std::string>> runs = {
      // keys, program
      {"", ""},
      {"F2 F2 ENTER F3 F2 \"mov a,0c\" ENTER", ""},
      {"ENTER ESC F3 F9", lesson},  // a Lauf to the program end
      {"ESC \"j\"", ""}};
  for (const auto& [keys, program] : runs) {
    SCOPED_TRACE(keys);
    std::vector<std::string> args{"--headless", "--keys",  keys, "--screenshot",
                                  png,          "--state", json};
    if (!program.empty()) args.push_back(program);
    Outcome o = RunCpusimBinary(args);
    ASSERT_EQ(o.code, 0) << o.err;
    RunOptions options;
    options.program = program;
    HeadlessSession s(options);
    s.Send(keys);
    EXPECT_EQ(nlohmann::json::parse(Slurp(json)), s.State());
    ASSERT_TRUE(s.SaveScreenshot(shot));
    EXPECT_EQ(Slurp(png), Slurp(shot));
  }
  for (const std::string& path : {png, json, shot}) std::remove(path.c_str());
}

}  // namespace
