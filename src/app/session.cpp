// Headless runs. A test's session runs the program on its own thread, handing
// the turn back and forth with the test through a mutex and a condition
// variable, so that exactly one of the two threads runs at any time; the
// front door runs it on the calling thread to its first rest.
#include "app/session.h"

#include "app/frames.h"
#include "app/gif_record.h"
#include "app/keyscript.h"
#include "app/output_file.h"
#include "app/png.h"
#include "app/run_setup.h"
#include "app/simulator.h"
#include "app/state_json.h"

#include <chrono>
#include <condition_variable>
#include <exception>
#include <fstream>
#include <iostream>
#include <mutex>
#include <stdexcept>
#include <thread>

#include "control/menus.h"
#include "control/pace.h"
#include "core/listing.h"
#include "core/machine.h"
#include "edit/editor.h"
#include "edit/files.h"
#include "platform/console.h"
#include "platform/dosfiles.h"
#include "platform/graphics.h"
#include "platform/pause_clock.h"
#include "screen/graphics_setup.h"
#include "screen/windows.h"
#include "text/texts.h"
#include "ui/input.h"

namespace {

// What both headless back ends share: frames kept (and recorded) when shown,
// pauses real or virtual with their deadlines, and the run of the program
// with its way of ending.
class HeadlessBackend : public ConsoleBackend {
 public:
  explicit HeadlessBackend(const RunOptions& options) : options_(options) {}

  void Present() override {
    KeepFrame();
    GifRecordPresent();
  }
  long UnattendedRunLimit() const override {
    return options_.laufSteps >= 0 ? options_.laufSteps : HeadlessLaufSteps;
  }
  void Pause(int ms) override {
    GifRecordPause(ms);
    if (!options_.realtime) return;
    const int64_t deadline = clock_.Deadline(SteadyMicros(), ms);
    std::this_thread::sleep_until(
        std::chrono::steady_clock::time_point(std::chrono::microseconds(deadline)));
  }

  std::exception_ptr TakeFailure() {
    std::exception_ptr f = failure_;
    failure_ = nullptr;
    return f;
  }

 protected:
  // Runs `program`; true when it ended (returned or quit), false when it was
  // unwound or failed (the failure is kept for TakeFailure).
  bool RunProgram(const std::function<int()>& program) {
    try {
      program();
      return true;
    } catch (const ProgramQuit&) {
      return true;
    } catch (const RunAborted&) {
    } catch (...) {
      failure_ = std::current_exception();
    }
    return false;
  }

  RunOptions options_;
  PauseClock clock_;
  std::exception_ptr failure_;
};

// One program run on its own thread; the driver hands it the turn with Resume.
class ProgramRun : public HeadlessBackend {
 public:
  ProgramRun(const RunOptions& options, Simulator& simulator, std::function<int()> program)
      : HeadlessBackend(options), simulator_(simulator), program_(std::move(program)) {}
  ~ProgramRun() override { Abandon(); }

  // Starts the thread (first call) or lets it go on; returns when it idles or has ended.
  void Resume(const std::vector<uint8_t>& keys) {
    std::unique_lock<std::mutex> lock(mutex_);
    if (ended_) return;
    PushKeyBytes(keys);  // the program is parked: only this thread touches the queue
    if (!thread_.joinable()) thread_ = std::thread([this] { ThreadMain(); });
    programTurn_ = true;
    changed_.notify_all();
    changed_.wait(lock, [this] { return !programTurn_; });
  }

  // Ends the thread: a parked program is unwound with RunAborted.
  void Abandon() {
    if (!thread_.joinable()) return;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      abandon_ = true;
      programTurn_ = true;
    }
    changed_.notify_all();
    thread_.join();
  }

  bool Ended() const { return ended_; }

  // Called on the program thread when it wants a key with the queue empty.
  void WaitForInput(bool) override {
    clock_.Restart();
    Park();
  }

 private:
  // The program waits for a key with the queue empty: hand the turn to the driver.
  void Park() {
    std::unique_lock<std::mutex> lock(mutex_);
    if (abandon_) throw RunAborted{};
    programTurn_ = false;
    changed_.notify_all();
    changed_.wait(lock, [this] { return programTurn_; });
    if (abandon_) throw RunAborted{};
  }

  void ThreadMain() {
    SimulatorScope bound(simulator_);
    bool abandoned = false;
    {
      std::unique_lock<std::mutex> lock(mutex_);
      changed_.wait(lock, [this] { return programTurn_; });
      abandoned = abandon_;
    }
    const bool finished = !abandoned && RunProgram(program_);
    KeepFrame();
    std::lock_guard<std::mutex> lock(mutex_);
    if (finished) SetProgramRunEnded(true);
    ended_ = true;
    programTurn_ = false;
    changed_.notify_all();
  }

  Simulator& simulator_;
  std::function<int()> program_;
  std::thread thread_;
  std::mutex mutex_;
  std::condition_variable changed_;
  bool programTurn_ = false;
  bool abandon_ = false;
  bool ended_ = false;
};

std::string FailureText(std::exception_ptr failure) {
  try {
    std::rethrow_exception(failure);
  } catch (const std::exception& e) {
    return e.what();
  } catch (...) {
    return "unknown exception";
  }
}

}  // namespace

// ---- the session for tests ----

struct HeadlessSession::Impl {
  Impl(const RunOptions& options, std::function<int()> program)
      : before(BindSimulator(&simulator)), run(options, simulator, std::move(program)) {}
  // The session's own simulator, bound on the program's thread while it runs
  // and on the test's thread whenever the test has the turn.
  Simulator simulator;
  Simulator* before;  // bound on the test's thread before the session began
  ProgramRun run;

  // Binds the session's simulator on the test's thread.
  void Bind() { BindSimulator(&simulator); }

  // Gives the program the turn with `keys`; back with the session's simulator bound.
  void Go(const std::vector<uint8_t>& keys) {
    Bind();
    run.Resume(keys);
    if (std::exception_ptr failure = run.TakeFailure())
      throw std::runtime_error("the program failed: " + FailureText(failure));
  }
};

HeadlessSession::HeadlessSession(const RunOptions& options)
    : HeadlessSession(options, [] { return RunCpusim(); }) {}

HeadlessSession::HeadlessSession(const RunOptions& options, std::function<int()> program) {
  impl_ = std::make_unique<Impl>(options, std::move(program));
  PrepareRun(options);
  SetConsoleBackend(&impl_->run);
  try {
    impl_->Go({});
  } catch (...) {
    impl_->run.Abandon();
    SetConsoleBackend(nullptr);
    End();
    throw;
  }
}

HeadlessSession::~HeadlessSession() {
  impl_->run.Abandon();
  impl_->Bind();
  SetConsoleBackend(nullptr);
  End();
}

void HeadlessSession::End() {
  // The test's thread gets back what it had bound before, unless another
  // session has the turn by now.
  if (&CurrentSimulator() == &impl_->simulator) BindSimulator(impl_->before);
}

void HeadlessSession::Send(const std::string& script) {
  std::vector<uint8_t> bytes;
  std::string error;
  if (!ParseKeyScript(script, bytes, error)) throw std::invalid_argument("key script: " + error);
  impl_->Go(bytes);
}

void HeadlessSession::SendBytes(const std::vector<uint8_t>& bytes) { impl_->Go(bytes); }

bool HeadlessSession::Exited() const { return impl_->run.Ended(); }

nlohmann::json HeadlessSession::State() const {
  impl_->Bind();
  return BuildStateJson();
}

int HeadlessSession::Pixel(int x, int y) const {
  impl_->Bind();
  return CurrentPixel(x, y);
}

std::vector<uint8_t> HeadlessSession::Frame() const {
  impl_->Bind();
  return CurrentFrame().pixels;
}

int HeadlessSession::Width() const {
  impl_->Bind();
  return CurrentFrame().width;
}

int HeadlessSession::Height() const {
  impl_->Bind();
  return CurrentFrame().height;
}

bool HeadlessSession::SaveScreenshot(const std::string& path) const {
  impl_->Bind();
  return WriteScreenshotPng(path);
}

// ---- the headless front door ----

namespace {

// The program on the calling thread, for the front door: keys are queued
// once; at its first wait with the queue empty `atRest` runs while the
// program stands there, then the program is unwound. No second thread and
// no handing over of turns, which a short run would spend most of its time on.
class InlineRun : public HeadlessBackend {
 public:
  InlineRun(const RunOptions& options, std::function<void()> atRest)
      : HeadlessBackend(options), atRest_(std::move(atRest)) {}

  // Runs `program` to its end or its first rest; a failure is kept for TakeFailure.
  void Run(const std::vector<uint8_t>& keys, const std::function<int()>& program) {
    PushKeyBytes(keys);
    const bool finished = RunProgram(program);
    KeepFrame();
    if (finished) SetProgramRunEnded(true);
  }

  bool Rested() const { return rested_; }

  void WaitForInput(bool) override {
    if (!rested_) {
      rested_ = true;
      atRest_();
    }
    throw RunAborted{};
  }

 private:
  std::function<void()> atRest_;
  bool rested_ = false;
};

// "50 MB", or the bytes of a size that is no whole number of MB.
std::string SizeText(std::size_t bytes) {
  constexpr std::size_t MB = 1'000'000;
  return bytes % MB == 0 ? std::to_string(bytes / MB) + " MB" : std::to_string(bytes) + " bytes";
}

// The size at which a recording stops adding pictures.
std::size_t RecordLimit(const RunOptions& options) {
  return options.recordMaxBytes > 0 ? options.recordMaxBytes : GifMaxBytes;
}

}  // namespace

int RunHeadless(const RunOptions& options, const std::string& keyScript,
                const std::string& screenshotPath, const std::string& statePath,
                const std::string& recordPath) {
  std::vector<uint8_t> keys;
  std::string error;
  if (!ParseKeyScript(keyScript, keys, error)) {
    std::cerr << "cpusim: bad key script: " << error << "\n";
    return 2;
  }
  int rc = 0;
  // Exit lines beside an output written to standard output's own file would
  // spoil that output: they go to standard error then.
  bool outputOnStdout = false;
  for (const std::string* path : {&screenshotPath, &statePath, &recordPath})
    outputOnStdout |= !path->empty() && IsStandardOutput(*path);
  std::ostream& exitLines = outputOnStdout ? std::cerr : std::cout;
  // What the run was asked to write, once the program rests or has ended.
  auto writeOutputs = [&] {
    std::string why = "cannot encode the picture";
    if (!screenshotPath.empty() && !WriteScreenshotPng(screenshotPath, &why)) {
      std::cerr << "cpusim: cannot write the screenshot " << screenshotPath << ": " << why << "\n";
      rc = 1;
    }
    if (!statePath.empty() &&
        !WriteFileAtomically(
            statePath,
            BuildStateJson().dump(2, ' ', false, nlohmann::json::error_handler_t::replace) + "\n",
            &why)) {
      std::cerr << "cpusim: cannot write the state file " << statePath << ": " << why << "\n";
      rc = 1;
    }
    bool cut = false;
    if (!recordPath.empty() && !FinishGifRecording(recordPath, error, &cut)) {
      std::cerr << "cpusim: cannot record " << recordPath << ": " << error << "\n";
      rc = 1;
    }
    if (cut)
      std::cerr << "cpusim: the recording " << recordPath << " reached its size limit of "
                << SizeText(RecordLimit(options)) << "; the pictures after that are left out\n";
    exitLines << TextScreenOutput() << std::flush;
  };
  Simulator simulator;  // the state the program starts in
  SimulatorScope bound(simulator);
  PrepareRun(options);
  InlineRun run(options, writeOutputs);
  SetConsoleBackend(&run);
  if (!recordPath.empty()) StartGifRecording(keys, RecordLimit(options));
  run.Run(keys, [] { return RunCpusim(); });
  if (std::exception_ptr failure = run.TakeFailure()) {
    std::cerr << "cpusim: the program failed: " << FailureText(failure) << "\n";
    rc = 1;
  }
  if (!run.Rested()) writeOutputs();
  SetConsoleBackend(nullptr);
  return rc;
}
