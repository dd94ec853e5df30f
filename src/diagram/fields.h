// Value fields of the diagram: instruction register, ALU rows and sign,
// register rows with the flag words, micro-step box, address box. Each field
// is cleared in the look (active or grey) of the figure under it.
#pragma once
#include <cstdint>
#include <string>

// Clears the OP-Code and Mnemonic boxes; writes the opcode (if showHex) and the text.
void ShowOpcodeAndMnemonic(uint8_t showHex, uint8_t opcode, const std::string& text);
// Shows the instruction register (placeholder form), or empty boxes for opcode 0.
void RefreshInstructionRegister();
// field 0 A row, 1 OP row (bits and hex), 2 operation indicator (value = character code).
void ShowAluField(uint8_t field, uint8_t value);
// The value in register row slot 0..6 (A, B, C, D, F, IP, A2); F shows its flag words.
void ShowRegister(uint8_t slot, uint8_t value);
// Empties the A2 row as the register block draws it.
void ClearA2Row();
// Register rows A..IP from machine.current, then A in the ALU's A row.
void RefreshRegisterDisplays();
// The micro-step box on the Steuerbus with the text.
void ShowMicroStep(const std::string& text);
// The address box on the Adressbus with the value in hex.
void ShowAddress(uint8_t value);
// "NG ZR CY" style flag words of F.
std::string FlagWords(uint8_t f);
