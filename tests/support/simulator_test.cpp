#include "support/simulator_test.h"

#include "app/session.h"
#include "app/simulator.h"
#include "core/listing.h"
#include "core/machine.h"
#include "edit/files.h"
#include "screen/graphics_setup.h"
#include "screen/windows.h"
#include "ui/errors.h"

namespace {
// Polls in a row with no key to give before the wait counts as one nobody expected.
constexpr long kIdlePollLimit = 1000000;
}  // namespace

void FreshSimulator() { CurrentSimulator() = Simulator{}; }

void StartScreen(Adapter adapter, int factor) {
  FreshSimulator();
  SelectAdapter(adapter);
  SetResolutionFactor(factor);
  RegisterDrivers();
  int16_t driver = 0, mode = 0;
  StartGraphics(driver, mode, "");
}

void TestConsole::WaitForInput(bool blocking) {
  if (WindowSlots()[ErrorSlot].open) {
    std::vector<std::string> lines = WindowSlots()[ErrorSlot].lines;
    lines.resize(5);
    errors.push_back({lines[1], lines[2], lines[3]});
    PushKeyByte(Key::Esc);
    return;
  }
  if (!script.empty()) {
    idlePolls_ = 0;
    menuLinesSeen.push_back(MenuLineTexts());
    PushKeyBytes(script.front());
    script.pop_front();
    return;
  }
  if (!blocking && ++idlePolls_ < kIdlePollLimit) return;
  if (blocking && answerSteps) {
    ++stepKeys;
    PushKeyByte(' ');
    return;
  }
  ADD_FAILURE() << "the program waits for a key the test did not give";
  throw RunAborted{};
}

void TestConsole::Clear() {
  script.clear();
  answerSteps = false;
  stepKeys = 0;
  errors.clear();
  menuLinesSeen.clear();
  idlePolls_ = 0;
}

void SimulatorTest::SetUp() {
  StartScreen();
  console.Clear();
  Machine().current[SlotIP] = Machine().previous[SlotIP] = 1;
  SetConsoleBackend(&console);
}

void SimulatorTest::Type(const std::string& text) {
  for (char c : text) console.script.push_back({static_cast<uint8_t>(c)});
}

void SimulatorTest::Line(const std::string& text) {
  Type(text);
  Plain(Key::Enter);
}

void SimulatorTest::Plain(uint8_t b) { console.script.push_back({b}); }

void SimulatorTest::Ext(uint8_t code) { console.script.push_back({0x00, code}); }

void SimulatorTest::Backspaces(int n) {
  for (int i = 0; i < n; ++i) Plain(Key::Backspace);
}

void SimulatorTest::TypeLine(const std::string& text) {
  for (char c : text) PushKeyByte(static_cast<uint8_t>(c));
  PushKeyByte(Key::Enter);
}

void SimulatorTest::Run(const std::function<void()>& action) {
  try {
    action();
  } catch (const RunAborted&) {
    // the console has reported the wait
  }
  EXPECT_TRUE(console.script.empty()) << console.script.size() << " keystrokes left unread";
}

void SimulatorTest::LoadCode(const std::vector<uint8_t>& code, const DataBytes& data) {
  const std::vector<uint8_t> image = ProgramImage(code, data);
  for (std::size_t i = 0; i < image.size(); ++i) Machine().memory[i] = image[i];
  RebuildListing(Machine());
  CurrentFileName() = "TEST.CPU";
  Machine().current[SlotIP] = 1;
  Machine().previous = Machine().current;
}

void SimulatorTest::SetCode(const std::vector<uint8_t>& code, uint8_t ip) {
  Machine().memory.fill(0);
  Machine().memory[0] = static_cast<uint8_t>(code.size());
  for (std::size_t i = 0; i < code.size() && i < 255; ++i) Machine().memory[i + 1] = code[i];
  RebuildListing(Machine());
  CurrentFileName() = "TEST.CPU";
  Machine().current[SlotIP] = ip;
}

std::vector<uint8_t> SimulatorTest::Code() const {
  const uint8_t end = Machine().memory[0];
  return std::vector<uint8_t>(Machine().memory.begin() + 1, Machine().memory.begin() + 1 + end);
}

void SimulatorTest::ExpectErrors(const std::vector<std::pair<int, std::string>>& expected) {
  std::vector<std::vector<std::string>> want;
  for (const auto& [number, text] : expected) {
    const ErrorMessage m = ErrorMessageFor(static_cast<uint8_t>(number), text);
    want.push_back({m.lines[0], m.lines[1], m.lines[2]});
  }
  EXPECT_EQ(console.errors, want);
}
