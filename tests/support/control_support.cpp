#include "support/control_support.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "app/frames.h"
#include "app/keyscript.h"
#include "app/png.h"
#include "app/session.h"
#include "app/state_json.h"
#include "core/listing.h"
#include "core/machine.h"
#include "edit/files.h"
#include "platform/graphics.h"
#include "screen/graphics_setup.h"
#include "screen/windows.h"
#include "ui/errors.h"

std::vector<uint8_t> ProgramImage(const std::vector<uint8_t>& code, const DataBytes& data) {
  std::vector<uint8_t> image(256, 0);
  image[0] = static_cast<uint8_t>(code.size());
  for (std::size_t i = 0; i < code.size() && i + 1 < image.size(); ++i) image[i + 1] = code[i];
  for (const auto& [address, value] : data) image[address] = value;
  return image;
}

namespace {
// Removes the temporary directories when the test program ends.
struct TempDirs {
  std::vector<std::string> paths;
  ~TempDirs() {
    std::error_code ignored;
    for (const std::string& p : paths) std::filesystem::remove_all(p, ignored);
  }
};
TempDirs tempDirs;
}  // namespace

std::string MakeTempDir() {
  const std::string pattern =
      (std::filesystem::temp_directory_path() / "cpusim-control-XXXXXX").string();
  std::vector<char> name(pattern.begin(), pattern.end());
  name.push_back('\0');
  if (mkdtemp(name.data()) == nullptr) throw std::runtime_error("cannot create a temporary directory");
  tempDirs.paths.emplace_back(name.data());
  return tempDirs.paths.back();
}

std::string WriteBytesFile(const std::string& dir, const std::string& name,
                           const std::vector<uint8_t>& bytes) {
  const std::string path = dir + "/" + name;
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  return path;
}

void AnsweringConsole::WaitForInput(bool blocking) {
  if (!blocking) return;
  if (windowSlots[ErrorSlot].open) {
    std::vector<std::string> lines = windowSlots[ErrorSlot].lines;
    lines.resize(5);
    errors.push_back({lines[1], lines[2], lines[3]});
    PushKeyByte(Key::Esc);
    return;
  }
  if (answerSteps) {
    ++stepKeys;
    PushKeyByte(' ');
    return;
  }
  throw std::runtime_error("the program waits for a key the test did not give");
}

void ControlTest::SetUp() {
  ResetAllModules();
  SetConsoleBackend(&console);
  SelectAdapter(Adapter::Vga);
  RegisterDrivers();
  int16_t driver = 0, mode = 0;
  StartGraphics(driver, mode, "");
  machine.current[SlotIP] = 1;
  machine.previous[SlotIP] = 1;
}

void ControlTest::TearDown() {
  SetConsoleBackend(nullptr);
  ResetAllModules();
}

void ControlTest::LoadCode(const std::vector<uint8_t>& code, const DataBytes& data) {
  const std::vector<uint8_t> image = ProgramImage(code, data);
  for (std::size_t i = 0; i < image.size(); ++i) machine.memory[i] = image[i];
  RebuildListing(machine);
  currentFileName = "TEST.CPU";
  machine.current[SlotIP] = 1;
  machine.previous = machine.current;
}

void ControlTest::TypeLine(const std::string& text) {
  for (char c : text) PushKeyByte(static_cast<uint8_t>(c));
  PushKeyByte(Key::Enter);
}

void ControlTest::ExpectErrors(const std::vector<std::pair<int, std::string>>& expected) {
  std::vector<std::vector<std::string>> want;
  for (const auto& [number, text] : expected) {
    const ErrorMessage m = ErrorMessageFor(static_cast<uint8_t>(number), text);
    want.push_back({m.lines[0], m.lines[1], m.lines[2]});
  }
  EXPECT_EQ(console.errors, want);
}
