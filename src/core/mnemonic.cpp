// Mnemonic text of instructions: the lister, the parser and hex pairs.
#include "core/mnemonic.h"

#include <cstring>

#include "core/encoding.h"
#include "core/hextext.h"

namespace {

// Register letter A..D of a register number 0..3.
char Letter(int k) { return static_cast<char>('A' + k); }

std::string Mnemonic(uint8_t opcode) {
  switch (opcode & 0xE0) {
    case 0x00: {
      if ((opcode & 0x18) == 0x18) return "JMP";
      std::string m = "J";
      if ((opcode & 0x04) == 0) m += 'N';
      static const char flag[3] = {'C', 'S', 'Z'};
      m += flag[(opcode >> 3) & 3];
      return m;
    }
    case 0x20:
      switch (opcode & 0xF8) {
        case 0x20: return "INC";
        case 0x28: return "DEC";
        case 0x30: return "NOT";
        default: return "MOV";
      }
    case 0x40: return "MOV";
    case 0x60: return "ADD";
    case 0x80: return "AND";
    case 0xA0: return "OR";
    case 0xC0: return "XOR";
    default: return "CMP";
  }
}

std::string OperandText(bool showOperand, uint8_t opcode, uint8_t second) {
  const int h = RegFieldHigh(opcode), l = RegFieldLow(opcode);
  const std::string value = showOperand ? ByteToHexText(second) : "c";
  const std::string direct = "[" + value + "]";
  if (opcode < 0x20) return value;
  if (opcode < 0x38) {
    if ((opcode & 7) == 5) return "[B]";
    if ((opcode & 7) == 7) return direct;
    return std::string(1, Letter(l));
  }
  if (opcode < 0x40) return direct + "," + static_cast<char>(0x40 + l);
  const std::string first(1, Letter(h));
  if ((opcode & 1) == 0) return first + "," + Letter(l);
  switch (l) {
    case 0: return first + ",[B]";
    case 1: return first + "," + value;
    case 2: return "[B]," + first;
    default: return first + "," + direct;
  }
}

enum class OperandKind { Jump, One, Move, Two };

struct MnemonicEntry {
  const char* name;
  uint8_t base;
  OperandKind kind;
};

// Two-letter mnemonics first: they are compared before the three-letter ones.
const MnemonicEntry twoLetter[] = {{"JC", 0x07, OperandKind::Jump},
                                   {"JS", 0x0F, OperandKind::Jump},
                                   {"JZ", 0x17, OperandKind::Jump},
                                   {"OR", 0xA0, OperandKind::Two}};
const MnemonicEntry threeLetter[] = {
    {"JNC", 0x03, OperandKind::Jump}, {"JNS", 0x0B, OperandKind::Jump},
    {"JNZ", 0x13, OperandKind::Jump}, {"JMP", 0x1B, OperandKind::Jump},
    {"INC", 0x20, OperandKind::One},  {"DEC", 0x28, OperandKind::One},
    {"NOT", 0x30, OperandKind::One},  {"MOV", 0x40, OperandKind::Move},
    {"ADD", 0x60, OperandKind::Two},  {"AND", 0x80, OperandKind::Two},
    {"XOR", 0xC0, OperandKind::Two},  {"CMP", 0xE0, OperandKind::Two}};

// The register and [B] combinations of two-operand instructions.
struct FixedOperands {
  const char* text;
  uint8_t add;
};
const FixedOperands fixedOperands[] = {
    {"A,A", 0x00},   {"A,B", 0x02},   {"A,C", 0x04},   {"A,D", 0x06},   {"B,A", 0x08},
    {"B,B", 0x0A},   {"B,C", 0x0C},   {"B,D", 0x0E},   {"C,A", 0x10},   {"C,B", 0x12},
    {"C,C", 0x14},   {"C,D", 0x16},   {"D,A", 0x18},   {"D,B", 0x1A},   {"D,C", 0x1C},
    {"D,D", 0x1E},   {"A,[B]", 0x01}, {"B,[B]", 0x09}, {"C,[B]", 0x11}, {"D,[B]", 0x19},
    {"[B],A", 0x05}, {"[B],B", 0x0D}, {"[B],C", 0x15}, {"[B],D", 0x1D}};

const MnemonicEntry* FindMnemonic(const std::string& text) {
  for (const MnemonicEntry& e : twoLetter)
    if (text.compare(0, 2, e.name) == 0) return &e;
  for (const MnemonicEntry& e : threeLetter)
    if (text.compare(0, 3, e.name) == 0) return &e;
  return nullptr;
}

// "[hh]": true with the value when the four characters have this form.
bool ReadDirect(const std::string& text, uint8_t& value) {
  if (text.size() != 4 || text[0] != '[' || text[3] != ']') return false;
  const HexPair p = ParseHexPair(text.substr(1, 2));
  value = p.value;
  return !p.invalid;
}

// Opcode (0: none) and second byte of the operand text of a mnemonic.
uint8_t ParseOperands(const MnemonicEntry& m, const std::string& ops, uint8_t& second) {
  switch (m.kind) {
    case OperandKind::Jump: {
      if (ops.size() != 2) return 0;
      const HexPair p = ParseHexPair(ops);
      if (p.invalid) return 0;
      second = p.value;
      return m.base;
    }
    case OperandKind::One: {
      if (ops == "A") return m.base;
      if (ops == "B") return m.base + 2;
      if (ops == "C") return m.base + 4;
      if (ops == "D") return m.base + 6;
      if (ops == "[B]") return m.base + 5;
      return ReadDirect(ops, second) ? m.base + 7 : 0;
    }
    case OperandKind::Move:
      if (ops.size() >= 4 && ops[3] == ']') {
        if (!ReadDirect(ops.substr(0, 4), second)) return 0;
        const std::string rest = ops.substr(4);
        if (rest == ",A") return 0x3B;
        if (rest == ",C") return 0x3F;
        return 0;
      }
      [[fallthrough]];
    case OperandKind::Two: {
      for (const FixedOperands& f : fixedOperands)
        if (ops == f.text) return m.base + f.add;
      if (ops.size() < 2 || ops[1] != ',' || ops[0] < 'A' || ops[0] > 'D') return 0;
      const uint8_t base = static_cast<uint8_t>(m.base + 8 * (ops[0] - 'A'));
      const std::string rest = ops.substr(2);
      if (rest.size() == 2) {
        const HexPair p = ParseHexPair(rest);
        if (p.invalid) return 0;
        second = p.value;
        return base + 3;
      }
      return ReadDirect(rest, second) ? base + 7 : 0;
    }
  }
  return 0;
}

}  // namespace

ListedInstruction ListInstruction(bool showOperand, uint8_t opcode, uint8_t second) {
  ListedInstruction listed;
  listed.text = Mnemonic(opcode) + " " + OperandText(showOperand, opcode, second);
  listed.length = (opcode & 3) == 3 ? 2 : 1;
  return listed;
}

ParsedInstruction ParseInstruction(std::string& text) {
  std::string compact;
  compact.reserve(text.size());
  for (char c : text)
    if (c != ' ') compact += c;
  ParsedInstruction parsed;
  const MnemonicEntry* m = FindMnemonic(compact);
  if (m == nullptr) return parsed;
  uint8_t second = 0;
  const uint8_t opcode = ParseOperands(*m, compact.substr(std::strlen(m->name)), second);
  if (opcode == 0) return parsed;
  const ListedInstruction listed = ListInstruction(true, opcode, second);
  text = listed.text;
  parsed.opcode = opcode;
  parsed.second = second;
  parsed.length = listed.length;
  return parsed;
}

std::size_t MnemonicLength(const std::string& compact) {
  const MnemonicEntry* m = FindMnemonic(compact);
  return m == nullptr ? 0 : std::strlen(m->name);
}
