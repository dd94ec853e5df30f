// Texts of Codesegment and Datensegment lines ("01:   43 0C   MOV A,0C",
// "80: 00 00 00 00 00 00 00 00"), shared by the windows and the batch tools.
#pragma once
#include <cstdint>
#include <string>

#include "core/machine.h"

// opcodeWord >= 256: two-byte instruction (opcode high byte, second byte low byte).
std::string CodeLineText(uint8_t address, uint16_t opcodeWord, const std::string& listing);
std::string DataLineText(uint8_t firstAddress, const uint8_t* eightBytes);
// Opcode word of the instruction at an address in the memory of `m`.
uint16_t OpcodeWordAt(const MachineState& m, uint8_t address);
