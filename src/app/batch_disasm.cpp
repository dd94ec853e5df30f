// --disasm: writes a program file back as a source that --asm turns into the
// same 256 bytes: instruction lines as far as instructions can give the bytes,
// invented labels for jump targets, CODE lines and data lines for the rest.
#include <algorithm>
#include <cstdio>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "app/batch.h"
#include "core/encoding.h"
#include "core/hextext.h"
#include "core/machine.h"
#include "core/mnemonic.h"
#include "text/texts.h"

namespace {

std::string Label(unsigned address) { return "L" + ByteToHexText(address); }

struct Instruction {
  unsigned address = 0;
  uint8_t opcode = 0, second = 0;
  std::string text;
};

// The listed text of the instruction at `address` when the parser gives
// exactly these bytes back; "" when it cannot.
std::string ReproducibleText(uint8_t opcode, uint8_t second) {
  std::string text = ListInstruction(true, opcode, second).text;
  const ParsedInstruction parsed = ParseInstruction(text);
  if (parsed.opcode != opcode) return "";
  if (parsed.length == 2 && parsed.second != second) return "";
  return text;
}

// The instructions from 01h on as long as each lies inside the program end
// and the Codesegment and is one the assembler writes.
std::vector<Instruction> InstructionPrefix(const std::vector<uint8_t>& image) {
  std::vector<Instruction> prefix;
  const unsigned end = std::min<unsigned>(image[0], LastCodeAddress);
  unsigned a = 1;
  while (a <= end) {
    const uint8_t opcode = image[a];
    const unsigned length = (opcode & 3) == 3 ? 2 : 1;
    if (a + length - 1 > end) break;
    const uint8_t second = length == 2 ? image[a + 1] : 0;
    const std::string text = ReproducibleText(opcode, second);
    if (text.empty()) break;
    prefix.push_back({a, opcode, second, text});
    a += length;
  }
  return prefix;
}

bool IsJump(uint8_t opcode) { return opcode < 0x20; }

std::string Padded(const std::string& text, std::size_t width) {
  return text.size() >= width ? text + " " : text + std::string(width - text.size(), ' ');
}

// "CODE ss: .." or "ss: .." lines, one per row of eight, for the bytes first..last that are not
// zero.
void ByteLines(const std::vector<uint8_t>& image, unsigned first, unsigned last,
               const std::string& prefix, std::string& out) {
  for (unsigned row = first & ~7u; row <= last; row += 8) {
    const unsigned stop = std::min(row + 7, last);
    unsigned start = std::max(row, first);
    while (start <= stop && image[start] == 0) ++start;
    if (start > stop) continue;
    unsigned end = stop;
    while (image[end] == 0) --end;
    out += prefix + ByteToHexText(start) + ":";
    for (unsigned a = start; a <= end; ++a) out += " " + ByteToHexText(image[a]);
    out += "\n";
  }
}

}  // namespace

std::string DisassembleImage(const std::vector<uint8_t>& image, const std::string& fileName) {
  const std::vector<Instruction> prefix = InstructionPrefix(image);
  const unsigned programEnd =
      prefix.empty() ? 0 : prefix.back().address + ((prefix.back().opcode & 3) == 3 ? 1 : 0);
  std::set<unsigned> starts;
  for (const Instruction& i : prefix) starts.insert(i.address);
  starts.insert(programEnd + 1);
  std::set<unsigned> targets;
  for (const Instruction& i : prefix)
    if (IsJump(i.opcode) && starts.count(i.second)) targets.insert(i.second);

  std::string out = TxFill("disasm.head", fileName) + "\n";
  if (!targets.empty()) out += Tx("disasm.labels") + "\n";
  for (const Instruction& i : prefix) {
    std::string text = i.text;
    if (IsJump(i.opcode) && targets.count(i.second))
      text = text.substr(0, text.size() - 2) + Label(i.second);
    const bool labelled = targets.count(i.address) > 0;
    out += Padded(labelled ? Label(i.address) + ":" : "", 8) + Padded(text, 14) + "; " +
           ByteToHexText(i.address) + (labelled ? ", " + Tx("disasm.invented") : "") + "\n";
  }
  if (targets.count(programEnd + 1))
    out += Padded(Label(programEnd + 1) + ":", 22) + "; " + ByteToHexText(programEnd + 1) + ", " +
           Tx("disasm.behindEnd") + "\n";

  std::string code;
  if (image[0] != programEnd) code += "CODE 00: " + ByteToHexText(image[0]) + "\n";
  if (programEnd < LastCodeAddress)
    ByteLines(image, programEnd + 1, LastCodeAddress, "CODE ", code);
  if (!code.empty()) out += Tx("disasm.code") + "\n" + code;
  std::string data;
  ByteLines(image, DatensegmentStart, 0xFF, "", data);
  if (!data.empty()) out += Tx("disasm.data") + "\n" + data;
  return out;
}

int RunDisasmTool(const std::string& programPath, std::ostream& out, std::ostream& err) {
  std::vector<uint8_t> image;
  if (!ReadProgramFileOrSay(programPath, image, err)) return 2;
  const std::size_t slash = programPath.find_last_of('/');
  out << DisassembleImage(image,
                          slash == std::string::npos ? programPath : programPath.substr(slash + 1));
  return 0;
}
