// The Codesegment and Datensegment windows of the SPEICHER block.
#pragma once
#include <array>
#include <cstdint>
#include <string>

void DrawCodeLine(bool marked, uint8_t line, uint8_t address, uint16_t opcodeWord,
                  const std::string& text);
void DrawDataLine(uint8_t markColumn, uint8_t line, uint8_t firstAddress, const uint8_t* bytes);
// One line of the Codesegment window: what DrawCodeLine gets for it.
struct CodeWindowLine {
  bool marked = false;
  uint8_t address = 0;
  uint16_t opcodeWord = 0;
  std::string text;
  bool operator==(const CodeWindowLine&) const = default;
};
// The 11 lines around the current IP (line 5, marked, is IP).
std::array<CodeWindowLine, 11> CodeWindowLines();
void RefreshCodeWindow();
void RefreshDataWindow();
