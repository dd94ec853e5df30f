// A console back end for tests of waiting procedures: each time the program
// waits for input it records what the screen shows and hands it the next
// group of keys. Polls (KeyPressed) count as a wait only every `pollsPerStep`
// polls, so animations that poll run a few frames first.
#pragma once
#include <array>
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "app/frames.h"
#include "app/keyscript.h"
#include "app/png.h"
#include "app/session.h"
#include "app/state_json.h"
#include "help/intro.h"
#include "platform/console.h"
#include "platform/graphics.h"
#include "screen/graphics_setup.h"
#include "screen/windows.h"
#include "support/simulator_test.h"
#include "ui/input.h"

struct ScreenAtWait {
  std::string line0, line1;                                     // menu lines 0 and 1
  std::array<bool, WindowSlotCount> open;                       // window slots open
  std::array<std::vector<std::string>, WindowSlotCount> lines;  // their window lines
  uint8_t zoomWindow;
  std::vector<uint8_t> frame;  // colour numbers
  uint64_t version;            // FrameVersion
};

class KeySteps : public ConsoleBackend {
 public:
  explicit KeySteps(std::vector<std::vector<uint8_t>> steps, int pollsPerStep = 1)
      : steps_(steps.begin(), steps.end()), pollsPerStep_(pollsPerStep) {
    SetConsoleBackend(this);
  }
  ~KeySteps() override { SetConsoleBackend(nullptr); }

  void Present() override {}
  void Pause(int) override {}
  void WaitForInput(bool blocking) override {
    if (!blocking && ++polls_ < pollsPerStep_) return;
    polls_ = 0;
    waits.push_back(Snapshot());
    if (steps_.empty()) throw RunAborted{};  // the test ran out of keys
    PushKeyBytes(steps_.front());
    steps_.pop_front();
  }
  bool Finished() const { return steps_.empty(); }

  std::vector<ScreenAtWait> waits;

  static ScreenAtWait Snapshot() {
    ScreenAtWait s;
    s.line0 = MenuLineTexts()[0];
    s.line1 = MenuLineTexts()[1];
    for (int i = 0; i < WindowSlotCount; ++i) {
      s.open[i] = WindowSlots()[i].open;
      s.lines[i] = WindowSlots()[i].lines;
    }
    s.zoomWindow = Graphics().zoom.window;
    s.frame.assign(FramePixels(), FramePixels() + FrameWidth() * FrameHeight());
    s.version = FrameVersion();
    return s;
  }

 private:
  std::deque<std::vector<uint8_t>> steps_;
  int pollsPerStep_;
  int polls_ = 0;
};

// Key groups for the steps.
inline std::vector<uint8_t> Ext(uint8_t code) { return {0x00, code}; }
inline std::vector<uint8_t> Byte(uint8_t b) { return {b}; }

// A fresh simulator with VGA graphics, Ctrl+F1 showing the credits as in the menus.
inline void StartScreenWithCredits() {
  StartScreen();
  SetCreditsHandler(ShowCredits);
}
