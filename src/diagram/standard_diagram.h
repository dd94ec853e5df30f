// The whole block diagram as the command screen and the introduction draw it.
#pragma once
#include <cstdint>

#include "diagram/blocks.h"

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
// The whole diagram: control unit, register block, memory block, the three
// buses and the nine paths in the look `figures` (the memory block's windows
// black in the active look, plain in the grey one), the ALU block in its mode.
// The look is fixed when compiling, so the screens' drawing takes no argument for it.
template <FigureLook figures = ActiveLook>
void DrawStandardDiagram(const DiagramLook& look);
