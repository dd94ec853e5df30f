// Running the whole program without a window: the headless back end, and a
// session object that tests use to type keys and read state and pixels.
#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>
#include <nlohmann/json.hpp>

struct RunOptions {
  bool ega = false;       // 640 x 350 (driver 3, mode 1) instead of VGA 640 x 480
  bool realtime = false;  // Delay sleeps instead of counting
  std::string program;    // optional command-line program file
};

// Every module back to the state the program starts in.
void ResetAllModules();

// The program running on its own thread. Keys are queued; Send returns once
// the program waits for a key with the queue empty, or has ended.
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
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

// Parses a key script into key bytes; false with a message on a bad token.
bool ParseKeyScript(const std::string& script, std::vector<uint8_t>& bytes, std::string& error);
// The byte a DOS keyboard delivers for a character (ASCII, German letters in code page 437).
bool DosByteForCodepoint(uint32_t codepoint, uint8_t& byte);
// Appends the DOS bytes of a UTF-8 text; false with a message for a character without a key.
bool Utf8ToDosBytes(const std::string& text, std::vector<uint8_t>& bytes, std::string& error);

// The picture as the back ends last showed it.
struct FrameSnapshot {
  int width = 0, height = 0;
  std::vector<uint8_t> pixels;       // colour numbers, row by row
  std::array<uint32_t, 16> palette{};  // 0xRRGGBB of each entry
};
// Keeps a copy of the framebuffer when it changed; back ends call it in Present.
void KeepFrame();
// Drops the kept copy (a new run starts).
void ForgetKeptFrame();
// The framebuffer now, or the last kept picture once graphics have closed.
FrameSnapshot CurrentFrame();
// Colour number of a pixel of CurrentFrame (0 outside).
int CurrentPixel(int x, int y);
// Writes a snapshot through its palette as PNG (replacing the file only when complete).
bool WriteFramePng(const FrameSnapshot& frame, const std::string& path);
// Writes a text file, replacing the old one only when complete; false on failure.
bool WriteFileAtomically(const std::string& path, const std::string& content);

// True once the program of this run has returned (or ended through ProgramQuit).
bool ProgramRunEnded();
void SetProgramRunEnded(bool ended);
// The state record of the whole program as JSON.
nlohmann::json BuildStateJson();
// Writes the framebuffer through the palette as PNG; false on failure.
bool WriteScreenshotPng(const std::string& path);
// The headless front door: runs to the end of the script or the program. Exit code.
int RunHeadless(const RunOptions& options, const std::string& keyScript,
                const std::string& screenshotPath, const std::string& statePath);
// The window front door. Exit code (non-zero when there is no display).
int RunWindow(const RunOptions& options);
