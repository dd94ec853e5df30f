// The SPEICHER block with its Codesegment and Datensegment windows.
#pragma once
#include <cstdint>
#include <string>

void DrawMemoryBlock(uint8_t style, int16_t x0, int16_t y0);
void DrawCodeLine(bool marked, uint8_t line, uint8_t address, uint16_t opcodeWord,
                  const std::string& text);
void DrawDataLine(uint8_t markColumn, uint8_t line, uint8_t firstAddress, const uint8_t* bytes);
void RefreshCodeWindow();
void RefreshDataWindow();
