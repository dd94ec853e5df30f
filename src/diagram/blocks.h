// The block diagram: control unit, ALU block, register block, memory block, paths, buses.
// Each figure is drawn in the active look (its own colours) or the grey look.
#pragma once
#include <cstdint>

#include "core/microsteps.h"

// The look a figure is drawn in: the `active` argument of the figures below.
enum FigureLook : uint8_t { GreyLook = 0, ActiveLook = 1 };
// The ALU block at rest (grey, the OP arm) and opened while an instruction's steps run.
constexpr uint8_t AluResting = AluArmOpOnly, AluOpened = AluActive | AluArmOpOnly;

// The STEUERUNG block at (x0, y0); active 1 = active look; stores the origin.
void DrawControlUnit(uint8_t active, int16_t x0, int16_t y0);
// The Operanden/ALU block in `mode` (AluBlockBit: the look and the arms).
void DrawAluBlock(uint8_t mode, int16_t x0, int16_t y0);
// The Register block at (x0, y0); active 1 = active look; stores the origin.
void DrawRegisterBlock(uint8_t active, int16_t x0, int16_t y0);
// The memory block's styles: the plain look (panel and windows light grey), or
// the windows black for their lines.
enum MemoryBlockStyle : uint8_t { MemoryPlain = 0, MemoryWindowsBlack = 1 };
// The SPEICHER block at (x0, y0) in a MemoryBlockStyle with its two windows
// empty; stores the origin.
void DrawMemoryBlock(uint8_t style, int16_t x0, int16_t y0);
// The nine internal paths, placed by the ALU and register block origins.
void DrawDataPaths(uint8_t active);
// The Steuerbus band at its fixed place.
void DrawControlBus(uint8_t active);
// The Datenbus band at its fixed place.
void DrawDataBus(uint8_t active);
// The Adressbus band at its fixed place.
void DrawAddressBus(uint8_t active);
// The framed box rule (virtual corners): Rectangle, then the inner bar in the current fill.
void DrawFramedBox(int x1, int y1, int x2, int y2);
