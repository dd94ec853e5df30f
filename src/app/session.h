// Running the whole program without a window: the headless back end, and a
// session object that tests use to type keys and read state and pixels.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/run_options.h"

// The program running on its own thread, on a fresh simulator of its own.
// Keys are queued; Send returns once the program waits for a key with the
// queue empty, or has ended. After each call the test's thread has the
// session's simulator bound (the test reads what it drives); at the end it
// gets back what it had before. Sessions may run side by side.
class HeadlessSession {
 public:
  explicit HeadlessSession(const RunOptions& options = {});
  // Runs `program` in place of the whole program (tests of the session machinery).
  HeadlessSession(const RunOptions& options, std::function<int()> program);
  ~HeadlessSession();  // ends the program thread if it still runs
  HeadlessSession(const HeadlessSession&) = delete;
  HeadlessSession& operator=(const HeadlessSession&) = delete;

  // Types a key script (same syntax as --keys) and waits until the program idles or ends.
  void Send(const std::string& script);
  // Queues raw key bytes and waits likewise.
  void SendBytes(const std::vector<uint8_t>& bytes);
  // True once the program has ended.
  bool Exited() const;
  // The state record of the design (same as --state).
  nlohmann::json State() const;
  // Colour number of a device pixel.
  int Pixel(int x, int y) const;
  // Copy of the framebuffer (colour numbers) and its size.
  std::vector<uint8_t> Frame() const;
  int Width() const;
  int Height() const;
  // Writes the screen as PNG; false on failure.
  bool SaveScreenshot(const std::string& path) const;

 private:
  // Gives the test's thread back the simulator it had bound before.
  void End();

  struct Impl;
  std::unique_ptr<Impl> impl_;
};

// The headless front door: runs to the end of the script or the program, then writes
// the screenshot, the state record and the recording (each when a path is given). Exit code.
int RunHeadless(const RunOptions& options, const std::string& keyScript,
                const std::string& screenshotPath, const std::string& statePath,
                const std::string& recordPath = "");
