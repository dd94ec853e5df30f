// The instruction reference, made from the lister, the parser, the planning
// rules and the micro-step builder, so it never disagrees with the machine.
#include "app/isa_reference.h"

#include <map>
#include <nlohmann/json.hpp>

#include "core/alu.h"
#include "core/encoding.h"
#include "core/hextext.h"
#include "core/machine.h"
#include "core/microsteps.h"
#include "core/mnemonic.h"
#include "core/recipes.h"
#include "core/utf8.h"
#include "text/texts.h"

namespace {

constexpr uint8_t SampleOperand = 0x80;  // a second byte the parser reads back in every form

// The listed form with the second byte written as "nn".
std::string FormOf(uint8_t opcode) {
  std::string text = ListInstruction(false, opcode, 0).text;
  const std::size_t c = text.find('c');
  if (c != std::string::npos) text.replace(c, 1, "nn");
  return text;
}

// True when the parser turns the listed text back into this opcode.
bool Accepted(uint8_t opcode) {
  std::string text = ListInstruction(true, opcode, SampleOperand).text;
  const ParsedInstruction parsed = ParseInstruction(text);
  return parsed.opcode == opcode && parsed.opcode != 0;
}

std::string FlagsOf(uint8_t opcode) {
  const uint8_t code = ClassCode(opcode);
  if (code == ClassJump) {
    const Recipe r = RecipeOf(opcode);
    if (r.flagTested == 0) return "-";
    const char* flag = r.flagTested == FlagCY ? "CY" : r.flagTested == FlagNG ? "NG" : "ZR";
    return TxFill("isa.reads", flag);
  }
  if (code == ClassMov) return "-";
  // NOT and the logic operations never carry, so CY is cleared.
  if (code == ClassNot || code == ClassAnd || code == ClassOr || code == ClassXor)
    return Tx("isa.logicFlags");
  return "CY ZR NG";
}

std::vector<std::vector<std::string>> StepTexts(const MicroPlan& plan, uint8_t opcode) {
  const InstructionRegister ir{opcode, SampleOperand};
  RegisterFile registers{};
  std::vector<std::vector<std::string>> cycles(4);
  for (const MicroStep& s : BuildMicroSteps(plan, ir, registers, registers))
    if (!s.text.empty()) cycles[s.cycle - 1].push_back(TxOf(s.text));
  return cycles;
}

std::string Joined(const std::vector<std::string>& parts, const std::string& between) {
  std::string text;
  for (const std::string& p : parts) text += (text.empty() ? "" : between) + p;
  return text;
}

// "1: IP -> A.Bus, ... | 2: ..." with the empty cycles left out.
std::string CyclesText(const std::vector<std::vector<std::string>>& cycles) {
  std::vector<std::string> parts;
  for (std::size_t i = 0; i < cycles.size(); ++i)
    if (!cycles[i].empty()) parts.push_back(std::to_string(i + 1) + ": " + Joined(cycles[i], ", "));
  return Joined(parts, " | ");
}

std::string StepsText(const IsaEntry& e) {
  std::string text = CyclesText(e.cycles);
  if (!e.notTaken.empty()) text += "  " + TxFill("isa.notTaken", CyclesText(e.notTaken));
  return text;
}

std::string Padded(std::string text, std::size_t width) {
  // Width in characters: the texts hold umlauts, two bytes each.
  const std::size_t chars = Utf8Length(text);
  if (chars < width) text.append(width - chars, ' ');
  return text;
}

std::vector<std::string> Heads() {
  return {Tx("isa.opcode"), Tx("isa.form"), Tx("isa.length"), Tx("isa.flags"), Tx("isa.steps")};
}

}  // namespace

std::vector<IsaEntry> IsaEntries() {
  std::vector<IsaEntry> entries;
  for (int op = 0; op < 256; ++op) {
    const uint8_t opcode = static_cast<uint8_t>(op);
    if (!Accepted(opcode)) continue;
    const Recipe r = RecipeOf(opcode);
    IsaEntry e;
    e.opcode = opcode;
    e.form = FormOf(opcode);
    e.length = InstructionLength(opcode);
    e.flags = FlagsOf(opcode);
    e.cycles = StepTexts(r.plan, opcode);
    if (r.flagTested != 0) e.notTaken = StepTexts(r.notTaken, opcode);
    entries.push_back(std::move(e));
  }
  return entries;
}

std::string IsaText() {
  const std::vector<std::string> heads = Heads();
  const std::size_t widths[4] = {8, 12, 7, 14};
  std::string text = Tx("isa.title") + "\n" + Tx("isa.intro") + "\n\n";
  for (int i = 0; i < 4; ++i) text += Padded(heads[i], widths[i]);
  text += heads[4] + "\n";
  for (const IsaEntry& e : IsaEntries()) {
    text += Padded(ByteToHexText(e.opcode), widths[0]) + Padded(e.form, widths[1]) +
            Padded(std::to_string(e.length), widths[2]) + Padded(e.flags, widths[3]) +
            StepsText(e) + "\n";
  }
  return text;
}

std::string IsaMarkdown() {
  const std::vector<std::string> heads = Heads();
  std::string text = "| " + Joined(heads, " | ") + " |\n|---|---|---|---|---|\n";
  for (const IsaEntry& e : IsaEntries()) {
    text += "| " + ByteToHexText(e.opcode) + " | `" + e.form + "` | " + std::to_string(e.length) +
            " | " + e.flags + " | " + StepsText(e) + " |\n";
  }
  return text;
}

std::string IsaWebData() {
  // The rows once, for every language; their flags and micro steps as numbers
  // into each language's lists of texts, so the page loads little.
  const std::string was = LanguageCode();
  std::vector<std::vector<IsaEntry>> byLanguage;
  nlohmann::json texts = nlohmann::json::object();
  for (const Language& language : Languages()) {
    SetLanguage(language.code);
    byLanguage.push_back(IsaEntries());
    texts[language.code] = {{"title", Tx("isa.title")},
                            {"intro", Tx("isa.intro")},
                            {"heads", Heads()},
                            {"notTaken", Tx("isa.notTaken")},
                            {"steps", nlohmann::json::array()},
                            {"flags", nlohmann::json::array()}};
  }
  SetLanguage(was);
  // A text's number: the same for the same texts in every language.
  std::map<std::vector<std::string>, int> numbers[2];
  auto number = [&](int list, const char* field, const std::vector<std::string>& perLanguage) {
    auto [at, added] = numbers[list].emplace(perLanguage, static_cast<int>(numbers[list].size()));
    if (added) {
      std::size_t i = 0;
      for (const Language& language : Languages())
        texts[language.code][field].push_back(perLanguage[i++]);
    }
    return at->second;
  };
  auto cycles = [&](std::size_t row, bool notTaken) {
    nlohmann::json list = nlohmann::json::array();
    const auto& first = notTaken ? byLanguage[0][row].notTaken : byLanguage[0][row].cycles;
    for (std::size_t c = 0; c < first.size(); ++c) {
      nlohmann::json steps = nlohmann::json::array();
      for (std::size_t k = 0; k < first[c].size(); ++k) {
        std::vector<std::string> perLanguage;
        for (const auto& entries : byLanguage)
          perLanguage.push_back((notTaken ? entries[row].notTaken : entries[row].cycles)[c][k]);
        steps.push_back(number(0, "steps", perLanguage));
      }
      list.push_back(steps);
    }
    return list;
  };
  std::string rows;
  for (std::size_t row = 0; row < byLanguage[0].size(); ++row) {
    const IsaEntry& e = byLanguage[0][row];
    std::vector<std::string> flags;
    for (const auto& entries : byLanguage) flags.push_back(entries[row].flags);
    nlohmann::json line = {ByteToHexText(e.opcode), e.form, e.length, number(1, "flags", flags),
                           cycles(row, false)};
    if (!e.notTaken.empty()) line.push_back(cycles(row, true));
    rows += "  " + line.dump() + (row + 1 < byLanguage[0].size() ? ",\n" : "\n");
  }
  return "// Made by cpusim --isa --format web (rows read in web/reference.js).\n"
         "export const isaReference = {\n\"texts\": " +
         texts.dump() + ",\n\"rows\": [\n" + rows + "]};\n";
}
