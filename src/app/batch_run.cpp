// --run: executes a program file from IP 01h exactly as Befehl does and
// prints a trace, the changed Datensegment bytes and how the run ended.
#include <array>
#include <cctype>
#include <cstdio>
#include <ostream>
#include <string>
#include <vector>

#include "app/batch.h"
#include "core/execute.h"
#include "core/machine.h"
#include "core/microsteps.h"
#include "edit/codeline.h"
#include "edit/listing.h"
#include "text/texts.h"
#include "ui/errors.h"

namespace {

struct RegisterPreset {
  std::array<bool, 5> given{};
  std::array<uint8_t, 5> value{};
};

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Parses "A=12,B=80"; false with a message on the first bad entry.
bool ParsePresets(const std::string& text, RegisterPreset& preset, std::string& error) {
  if (text.empty()) return true;
  std::size_t start = 0;
  while (true) {
    const std::size_t comma = text.find(',', start);
    const std::string entry =
        text.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
    const int slot = entry.size() == 4 && entry[1] == '=' ? SettableRegisterSlot(static_cast<char>(std::toupper(static_cast<unsigned char>(entry[0])))) : -1;
    const int high = slot >= 0 ? HexDigit(entry[2]) : -1;
    const int low = slot >= 0 ? HexDigit(entry[3]) : -1;
    if (high < 0 || low < 0) {
      error = "--set " + text + ": bad entry \"" + entry +
              "\" (expected R=HH, R one of A, B, C, D, F, HH two hex digits)";
      return false;
    }
    preset.given[slot] = true;
    preset.value[slot] = static_cast<uint8_t>(high * 16 + low);
    if (comma == std::string::npos) return true;
    start = comma + 1;
  }
}

std::string Hex(uint8_t b) {
  char text[3];
  std::snprintf(text, sizeof text, "%02X", b);
  return text;
}

// "A=0C B=00 C=00 D=00 F=00 IP=03"
std::string RegisterText(const RegisterFile& r) {
  char text[40];
  std::snprintf(text, sizeof text, "A=%02X B=%02X C=%02X D=%02X F=%02X IP=%02X", r[SlotA],
                r[SlotB], r[SlotC], r[SlotD], r[SlotF], r[SlotIP]);
  return text;
}

// "Fehler N: " and the message lines of the error window.
std::string ErrorLine(uint8_t number) {
  const ErrorMessage message = ErrorMessageFor(number, "");
  std::string line = TxFill("batch.error", std::to_string(number));
  for (const std::string& part : message.lines) {
    if (!part.empty()) line += " " + part;
  }
  return line;
}

}  // namespace

int RunRunTool(const RunToolOptions& options, std::ostream& out, std::ostream& err) {
  RegisterPreset preset;
  std::string error;
  if (!ParsePresets(options.setRegisters, preset, error)) {
    err << "cpusim: " << error << '\n';
    return 2;
  }
  std::vector<uint8_t> image;
  if (!ReadProgramFile(options.programPath, image, error)) {
    err << "cpusim: " << error << '\n';
    return 2;
  }
  if (image.size() != machine.memory.size()) {
    err << "cpusim: " << options.programPath << ": not a program file of 256 bytes\n";
    return 2;
  }

  // The machine as LADEN leaves it, with the registers of --set.
  ResetMachine();
  for (std::size_t i = 0; i < image.size(); ++i) machine.memory[i] = image[i];
  ResetListing();
  RebuildListing();
  for (int slot = 0; slot < 5; ++slot) {
    if (preset.given[slot]) machine.current[slot] = preset.value[slot];
  }
  machine.current[SlotIP] = 1;
  machine.previous = machine.current;
  const std::array<uint8_t, 256> before = machine.memory;

  uint8_t refused = 0;
  bool limitReached = false;
  long executed = 0;
  std::string line;
  std::vector<MicroStep> steps;
  while (true) {
    if (machine.current[SlotIP] > ProgramEnd()) break;
    if (options.steps >= 0 && executed >= options.steps) {
      limitReached = true;
      break;
    }
    if (!options.quiet) {
      const uint8_t ip = machine.current[SlotIP];
      line = CodeLineText(ip, OpcodeWordAt(ip), ListingEntry(ip));
      line += "  ";
    }
    LoadInstructionRegister(machine, true);
    Execution ex = BeginExecution(machine);
    if (ex.error != 0) {  // cannot happen while IP is inside the program
      refused = ex.error;
      break;
    }
    machine.dataWindowStale = false;
    PlanExecution(machine, ex);
    steps.clear();
    if (options.micro && !options.quiet) {
      steps = BuildMicroSteps(machine.microPlan, machine.instructionRegister, machine.previous,
                              machine.current);
    }
    ex.error = CheckExecution(machine, ex, listingTable);
    CommitExecution(machine, ex);
    FinishExecution(machine);
    ++executed;
    if (!options.quiet) {
      line += RegisterText(machine.current);
      out << line << '\n';
      for (const MicroStep& s : steps) {
        if (!s.text.empty()) out << "    " << s.text << '\n';
      }
    }
    if (ex.error != 0) {
      refused = ex.error;
      break;
    }
  }

  for (int a = 0x80; a <= 0xFF; ++a) {
    if (before[a] != machine.memory[a]) {
      out << Hex(static_cast<uint8_t>(a)) << ": " << Hex(before[a]) << " -> "
          << Hex(machine.memory[a]) << '\n';
    }
  }
  if (refused != 0) {
    out << ErrorLine(refused) << '\n';
    return 2;
  }
  if (limitReached) {
    out << Tx("batch.stepLimit") << '\n';
    return 3;
  }
  out << Tx("batch.programEnd") << '\n';
  return 0;
}
