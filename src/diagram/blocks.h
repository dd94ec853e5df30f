// The block diagram: control unit, ALU block, register block, paths, buses.
#pragma once
#include <cstdint>

void DrawControlUnit(uint8_t active, int16_t x0, int16_t y0);
// mode bit 0 active look; bit 1 A arm only; bit 2 OP arm only.
void DrawAluBlock(uint8_t mode, int16_t x0, int16_t y0);
void DrawRegisterBlock(uint8_t active, int16_t x0, int16_t y0);
// The nine internal paths, placed by the ALU and register block origins.
void DrawDataPaths(uint8_t active);
void DrawControlBus(uint8_t active);
void DrawDataBus(uint8_t active);
void DrawAddressBus(uint8_t active);
// The framed box rule: Rectangle, then the inner bar in the current fill.
void DrawFramedBox(int x1, int y1, int x2, int y2);
