// Mnemonic text of instructions in both directions.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

struct ListedInstruction {
  std::string text;  // at most 10 characters
  int length = 1;    // 1 or 2
};
// Text of an instruction; with showOperand false the placeholder form ("MOV A,c").
ListedInstruction ListInstruction(bool showOperand, uint8_t opcode, uint8_t second);

struct ParsedInstruction {
  uint8_t opcode = 0;  // 0: the text is no instruction
  uint8_t second = 0;
  int length = 0;
};
// Parses a typed text; on success rewrites `text` into the listed form.
ParsedInstruction ParseInstruction(std::string& text);
// Number of characters of the mnemonic a blank-free text starts with (0: none).
std::size_t MnemonicLength(const std::string& compact);
