// --run: executes a program file from IP 01h exactly as Befehl does and
// prints a trace, the changed Datensegment bytes and how the run ended.
#include <array>
#include <cctype>
#include <cstdio>
#include <ostream>
#include <string>
#include <unordered_map>
#include <vector>

#include "app/batch.h"
#include "control/explain.h"
#include "core/encoding.h"
#include "core/hextext.h"
#include "core/listing.h"
#include "core/machine.h"
#include "core/microsteps.h"
#include "core/program_run.h"
#include "edit/codeline.h"
#include "text/texts.h"
#include "ui/errors.h"

namespace {

struct RegisterPreset {
  std::array<bool, 5> given{};
  std::array<uint8_t, 5> value{};
};

// Parses "A=12,B=80"; false with a message on the first bad entry.
bool ParsePresets(const std::string& text, RegisterPreset& preset, std::string& error) {
  if (text.empty()) return true;
  std::size_t start = 0;
  while (true) {
    const std::size_t comma = text.find(',', start);
    const std::string entry =
        text.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
    const int slot = entry.size() == 4 && entry[1] == '='
                         ? SettableRegisterSlot(static_cast<char>(
                               std::toupper(static_cast<unsigned char>(entry[0]))))
                         : -1;
    const int high = slot >= 0 ? HexDigitValue(entry[2], true) : -1;
    const int low = slot >= 0 ? HexDigitValue(entry[3], true) : -1;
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

// "Fehler N: " and the message lines of the error window.
std::string ErrorLine(uint8_t number) {
  const ErrorMessage message = ErrorMessageFor(number, "");
  std::string line = TxFill("batch.error", std::to_string(number));
  for (const std::string& part : message.lines) {
    if (!part.empty()) line += " " + part;
  }
  return line;
}

// The trace of a run, written through one buffer: per instruction its
// Codesegment line and the registers after it, with --micro its step texts.
// The line starts are made once per address and the step texts once per
// micro plan (they name only the plan's slots), so a line costs no allocation.
class TraceWriter : public ExecutionObserver {
 public:
  TraceWriter(std::ostream& out, bool micro, bool explain)
      : out_(out), micro_(micro || explain), explain_(explain) {
    buffer_.reserve(kFlushSize + 4096);
  }
  ~TraceWriter() override { Flush(); }

  void Executed(uint8_t address, const MachineState& m) override {
    // The opcode word as the instruction was fetched: the second byte of an
    // instruction at 7Fh is Datensegment memory, which it may itself change.
    const InstructionRegister& ir = m.instructionRegister;
    const uint16_t word = InstructionLength(ir.opcode) == 2
                              ? static_cast<uint16_t>(ir.opcode * 256 + ir.operand)
                              : ir.opcode;
    LineStart& start = lineStarts_[address];
    if (!start.made || start.word != word) {
      start.text = CodeLineText(address, word, ListingEntry(m, address)) + "  ";
      start.word = word;
      start.made = true;
    }
    buffer_ += start.text;
    AppendRegisters(m.current);
    if (explain_)
      AppendExplainedSteps(m);
    else if (micro_)
      buffer_ += MicroTexts(m);
    if (buffer_.size() >= kFlushSize) Flush();
  }

  void Flush() {
    out_.write(buffer_.data(), static_cast<std::streamsize>(buffer_.size()));
    buffer_.clear();
  }

 private:
  static constexpr std::size_t kFlushSize = 1 << 16;
  struct LineStart {
    bool made = false;
    uint16_t word = 0;
    std::string text;
  };

  // "A=0C B=00 C=00 D=00 F=00 IP=03" and the line end.
  void AppendRegisters(const RegisterFile& r) {
    // A digit table of its own: core's ByteToHexText made the traced run ~25 % slower.
    static const char digits[] = "0123456789ABCDEF";
    char text[] = "A=.. B=.. C=.. D=.. F=.. IP=..\n";
    const int at[6] = {2, 7, 12, 17, 22, 28};
    const int slots[6] = {SlotA, SlotB, SlotC, SlotD, SlotF, SlotIP};
    for (int i = 0; i < 6; ++i) {
      text[at[i]] = digits[r[slots[i]] >> 4];
      text[at[i] + 1] = digits[r[slots[i]] & 0x0F];
    }
    buffer_.append(text, sizeof text - 1);
  }

  // Each step line followed by its sentence, which names this execution's values.
  void AppendExplainedSteps(const MachineState& m) {
    const InstructionRegister& ir = m.instructionRegister;
    for (const MicroStep& s : BuildMicroSteps(m.microPlan, ir, m.previous, m.current)) {
      if (s.text.empty()) continue;
      buffer_ += "    " + TxOf(s.text) + "\n      " + ExplainMicroStep(s, ir, m.previous) + "\n";
    }
  }

  // The step lines of the instruction's micro plan.
  const std::string& MicroTexts(const MachineState& m) {
    const MicroPlan& p = m.microPlan;
    uint64_t key = 0;
    for (uint8_t b : p.phaseMask) key = key << 8 | b;
    for (uint8_t b : p.operandSlots) key = key << 8 | b;
    auto found = microTexts_.find(key);
    if (found != microTexts_.end()) return found->second;
    std::string lines;
    for (const MicroStep& s : BuildMicroSteps(p, m.instructionRegister, m.previous, m.current)) {
      if (!s.text.empty()) lines += "    " + TxOf(s.text) + "\n";
    }
    return microTexts_.emplace(key, std::move(lines)).first->second;
  }

  std::ostream& out_;
  bool micro_;
  bool explain_;
  std::string buffer_;
  std::array<LineStart, 256> lineStarts_;
  std::unordered_map<uint64_t, std::string> microTexts_;
};

}  // namespace

int RunRunTool(const RunToolOptions& options, std::ostream& out, std::ostream& err) {
  RegisterPreset preset;
  std::string error;
  if (!ParsePresets(options.setRegisters, preset, error)) {
    err << "cpusim: " << error << '\n';
    return 2;
  }
  std::vector<uint8_t> image;
  if (!ReadProgramFileOrSay(options.programPath, image, err)) return 2;
  MachineState m;

  // The machine as LADEN leaves it, with the registers of --set.
  for (std::size_t i = 0; i < image.size(); ++i) m.memory[i] = image[i];
  RebuildListing(m);
  for (int slot = 0; slot < 5; ++slot) {
    if (preset.given[slot]) m.current[slot] = preset.value[slot];
  }
  m.current[SlotIP] = 1;
  m.previous = m.current;
  const std::array<uint8_t, 256> before = m.memory;

  const long limit = options.steps >= 0 ? options.steps : DefaultRunSteps;
  ProgramOutcome run;
  if (options.quiet) {
    run = RunProgram(m, m.listing, limit);
  } else {
    TraceWriter trace(out, options.micro, options.explain);
    run = RunProgram(m, m.listing, limit, &trace);
  }
  const uint8_t refused = run.error;
  const bool limitReached = refused == 0 && m.current[SlotIP] <= ProgramEnd(m);

  for (int a = DatensegmentStart; a <= 0xFF; ++a) {
    if (before[a] != m.memory[a]) {
      out << ByteToHexText(static_cast<uint8_t>(a)) << ": " << ByteToHexText(before[a]) << " -> "
          << ByteToHexText(m.memory[a]) << '\n';
    }
  }
  if (options.count) {
    // Before the last line, which stays the run's end.
    out << TxFill("batch.instructions", std::to_string(run.executed)) << ", "
        << TxFill("batch.cycles", std::to_string(run.cycles)) << ", "
        << TxFill("batch.microSteps", std::to_string(run.microSteps)) << '\n';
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
