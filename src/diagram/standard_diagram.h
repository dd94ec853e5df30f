// The whole block diagram as the command screen and the introduction draw it.
#pragma once
#include <cstdint>

// When the whole diagram draws the nine paths: before the buses, which then
// cover the paths' open ends (the command screen), or last, over the buses
// (the introduction).
enum class PathsOrder : uint8_t { UnderBuses, OverBuses };
// What tells the whole diagrams apart: the ALU block's mode, the memory block's
// y and the order of the paths.
struct DiagramLook {
  uint8_t aluMode;
  int16_t memoryY;
  PathsOrder paths;
};
// The whole diagram: control unit, register block, memory block (windows black),
// the three buses and the nine paths in the active look, the ALU block in its mode.
void DrawStandardDiagram(const DiagramLook& look);
