// Value fields of the diagram: instruction register, ALU rows and sign,
// register rows with the flag words, micro-step box, address box.
#pragma once
#include <cstdint>
#include <string>

void ShowOpcodeAndMnemonic(uint8_t showHex, uint8_t opcode, const std::string& text);
void RefreshInstructionRegister();
// field 0 A row, 1 OP row, 2 operation indicator (value = character code).
void ShowAluField(uint8_t field, uint8_t value);
// slot 0..6: A, B, C, D, F, IP, A2.
void ShowRegister(uint8_t slot, uint8_t value);
void RefreshRegisterDisplays();
void ShowMicroStep(const std::string& text);
void ShowAddress(uint8_t value);
// "NG ZR CY" style flag words of F.
std::string FlagWords(uint8_t f);
