// Test helpers for the program-control tests: program images and files, and
// a direct machine set-up with a console back end that answers the waits.
#pragma once
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "platform/console.h"

using DataBytes = std::vector<std::pair<uint8_t, uint8_t>>;

// 256-byte image: the code from 01h on, program end = its length, and data bytes.
std::vector<uint8_t> ProgramImage(const std::vector<uint8_t>& code, const DataBytes& data = {});
// A fresh temporary directory, removed when the test program ends.
std::string MakeTempDir();
// Writes raw bytes to dir/name and returns the path.
std::string WriteBytesFile(const std::string& dir, const std::string& name,
                           const std::vector<uint8_t>& bytes);

// Console back end for direct tests: answers an open error window with ESC
// (recording its lines), answers any other wait with a blank while stepping
// is on, and fails the test on a wait nobody expected.
struct AnsweringConsole : ConsoleBackend {
  bool answerSteps = false;
  long stepKeys = 0;
  std::vector<std::vector<std::string>> errors;  // lines 1..3 of each error window
  void Present() override {}
  void WaitForInput(bool blocking) override;
  void Pause(int) override {}
};

// Every module reset, VGA graphics started, the answering console installed.
class ControlTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  // Puts a program into memory as LADEN would (name TEST.CPU, IP 01h).
  void LoadCode(const std::vector<uint8_t>& code, const DataBytes& data = {});
  // Queues typed characters followed by Enter.
  static void TypeLine(const std::string& text);
  // Expects exactly these errors (number and text argument) to have been shown.
  void ExpectErrors(const std::vector<std::pair<int, std::string>>& expected);
  AnsweringConsole console;
};
