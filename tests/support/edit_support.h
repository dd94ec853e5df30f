// Test set-up for the editor, memory window and program file tests: the start
// state with VGA graphics, and a console that feeds a key script one keystroke
// per wait, answers error windows with ESC and records what they showed.
#pragma once
#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "app/session.h"
#include "control/menus.h"
#include "core/listing.h"
#include "core/machine.h"
#include "edit/editor.h"
#include "edit/files.h"
#include "platform/console.h"
#include "platform/graphics.h"
#include "screen/graphics_setup.h"
#include "screen/windows.h"
#include "ui/errors.h"

// One keystroke: one byte, or 00h and the extended code.
using Keystroke = std::vector<uint8_t>;

struct ScriptedConsole : ConsoleBackend {
  std::deque<Keystroke> script;
  std::vector<std::vector<std::string>> errors;           // lines 1..3 of each error window
  std::vector<std::array<std::string, 22>> menuLinesSeen;  // menu lines at each scripted wait

  void Present() override {}
  void Pause(int) override {}
  void WaitForInput(bool) override {
    if (windowSlots[ErrorSlot].open) {
      std::vector<std::string> lines = windowSlots[ErrorSlot].lines;
      lines.resize(5);
      errors.push_back({lines[1], lines[2], lines[3]});
      PushKeyByte(Key::Esc);
      return;
    }
    if (script.empty()) throw RunAborted{};
    menuLinesSeen.push_back(menuLineTexts);
    PushKeyBytes(script.front());
    script.pop_front();
  }
};

class EditTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetAllModules();
    RegisterDrivers();
    int16_t driver = 0, mode = 0;
    StartGraphics(driver, mode, "");
    machine.current[SlotIP] = machine.previous[SlotIP] = 1;
    console.script.clear();
    console.errors.clear();
    console.menuLinesSeen.clear();
    SetConsoleBackend(&console);
  }
  void TearDown() override {
    SetConsoleBackend(nullptr);
    ResetConsole();
  }

  // Script building.
  void Type(const std::string& text) {
    for (char c : text) console.script.push_back({static_cast<uint8_t>(c)});
  }
  void Line(const std::string& text) {
    Type(text);
    Plain(Key::Enter);
  }
  void Plain(uint8_t b) { console.script.push_back({b}); }
  void Ext(uint8_t code) { console.script.push_back({0x00, code}); }
  void Backspaces(int n) {
    for (int i = 0; i < n; ++i) Plain(Key::Backspace);
  }

  // Runs `action` with the script; fails when the script ran out or was not used up.
  void Run(const std::function<void()>& action) {
    try {
      action();
    } catch (const RunAborted&) {
      ADD_FAILURE() << "the program waited for a key the script did not give";
    }
    EXPECT_TRUE(console.script.empty()) << console.script.size() << " keystrokes left unread";
  }

  // A program in memory as LADEN leaves it: code from 01h, name TEST.CPU, IP at `ip`.
  void SetCode(const std::vector<uint8_t>& code, uint8_t ip = 1) {
    machine.memory.fill(0);
    machine.memory[0] = static_cast<uint8_t>(code.size());
    for (std::size_t i = 0; i < code.size() && i < 255; ++i) machine.memory[i + 1] = code[i];
    RebuildListing(machine);
    currentFileName = "TEST.CPU";
    machine.current[SlotIP] = ip;
  }

  std::vector<uint8_t> Code() const {
    const uint8_t end = machine.memory[0];
    return std::vector<uint8_t>(machine.memory.begin() + 1, machine.memory.begin() + 1 + end);
  }

  void ExpectErrors(const std::vector<std::pair<int, std::string>>& expected) {
    std::vector<std::vector<std::string>> want;
    for (const auto& [number, text] : expected) {
      const ErrorMessage m = ErrorMessageFor(static_cast<uint8_t>(number), text);
      want.push_back({m.lines[0], m.lines[1], m.lines[2]});
    }
    EXPECT_EQ(console.errors, want);
  }

  ScriptedConsole console;
};
