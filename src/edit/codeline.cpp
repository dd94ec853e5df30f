// Line texts of the Codesegment and Datensegment windows.
#include "edit/codeline.h"

#include "core/encoding.h"
#include "core/hextext.h"
#include "core/machine.h"

std::string CodeLineText(uint8_t address, uint16_t opcodeWord, const std::string& listing) {
  std::string line = ByteToHexText(address) + ":   ";
  if (opcodeWord >= 256) {
    line += ByteToHexText(static_cast<uint8_t>(opcodeWord >> 8)) + " " +
            ByteToHexText(static_cast<uint8_t>(opcodeWord & 0xFF)) + "   ";
  } else {
    line += ByteToHexText(static_cast<uint8_t>(opcodeWord)) + "      ";
  }
  return line + listing;
}

std::string DataLineText(uint8_t firstAddress, const uint8_t* eightBytes) {
  std::string line = ByteToHexText(firstAddress) + ":";
  for (int i = 0; i < 8; ++i) {
    line += ' ';
    line += ByteToHexText(eightBytes[i]);
  }
  return line;
}

uint16_t OpcodeWordAt(const MachineState& m, uint8_t address) {
  const uint8_t opcode = m.memory[address];
  if ((Classify(opcode) & ClassTwoBytes) == 0) return opcode;
  return static_cast<uint16_t>(opcode * 256 + m.memory[static_cast<uint8_t>(address + 1)]);
}
