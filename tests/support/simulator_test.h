// The one fixture of the tests that call the program's procedures directly:
// each test starts from a fresh simulator (the state the program starts in)
// with the screen started as the program starts it, and a console back end
// that plays a key script, answers error windows and records them.
#pragma once
#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "platform/console.h"
#include "platform/graphics.h"
#include "support/program_files.h"

// Back to the state the program starts in: a fresh simulator value in place
// of the one bound (each test starts on a fresh one anyway).
void FreshSimulator();
// A fresh simulator with graphics started as the program starts them (drivers
// and images registered) on `adapter` at resolution factor `factor`.
void StartScreen(Adapter adapter = Adapter::Vga, int factor = 1);

// One keystroke: one byte, or 00h and the extended code.
using Keystroke = std::vector<uint8_t>;

// The fixture's console. At each wait: an open error window is answered with
// ESC (its lines 1..3 recorded); else the next keystroke of the script is
// given (the menu lines recorded); else a poll passes, and a blocking wait
// gets a blank while answerSteps is on. Any other wait fails the test and
// ends the run (RunAborted), as does a long run of polls with no key to give.
struct TestConsole : ConsoleBackend {
  std::deque<Keystroke> script;
  bool answerSteps = false;
  long stepKeys = 0;                                       // blanks given
  std::vector<std::vector<std::string>> errors;            // lines 1..3 of each error window
  std::vector<std::array<std::string, 22>> menuLinesSeen;  // menu lines at each scripted key

  void Present() override {}
  void Pause(int) override {}
  void WaitForInput(bool blocking) override;
  // Back to no script, no answers and nothing recorded.
  void Clear();

 private:
  long idlePolls_ = 0;
};

class SimulatorTest : public ::testing::Test {
 protected:
  // VGA graphics started on the test's fresh simulator, IP at 01h, the console cleared and
  // installed.
  void SetUp() override;

  // Script building: typed characters, a line ended by Enter, one byte, an
  // extended key, `n` backspaces.
  void Type(const std::string& text);
  void Line(const std::string& text);
  void Plain(uint8_t b);
  void Ext(uint8_t code);
  void Backspaces(int n);
  // Queues typed characters followed by Enter straight into the key queue.
  static void TypeLine(const std::string& text);
  // Runs `action` with the script; fails when keys of the script were left.
  void Run(const std::function<void()>& action);

  // A program in memory as LADEN leaves it: code from 01h, data bytes, name
  // TEST.CPU, IP 01h, the previous registers as the current ones.
  void LoadCode(const std::vector<uint8_t>& code, const DataBytes& data = {});
  // Only the code from 01h (the rest of memory cleared), IP at `ip`.
  void SetCode(const std::vector<uint8_t>& code, uint8_t ip = 1);
  // The code from 01h up to the program end.
  std::vector<uint8_t> Code() const;
  // Expects exactly these errors (number and text argument) to have been shown.
  void ExpectErrors(const std::vector<std::pair<int, std::string>>& expected);

  TestConsole console;
};
