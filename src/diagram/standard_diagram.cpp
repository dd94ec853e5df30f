// The whole block diagram from its figures. Kept apart from diagram/blocks.cpp,
// where the compiler would copy the figures into it (a larger page).
#include "diagram/standard_diagram.h"

#include "diagram/blocks.h"

void DrawStandardDiagram(const DiagramLook& look) {
  constexpr int16_t MemoryX = 455;
  DrawControlUnit(1, 15, 390);
  DrawAluBlock(look.aluMode, 45, 102);
  DrawRegisterBlock(1, 235, 120);
  DrawMemoryBlock(1, MemoryX, look.memoryY);
  if (look.paths == PathsOrder::UnderBuses) DrawDataPaths(1);
  DrawControlBus(1);
  DrawDataBus(1);
  DrawAddressBus(1);
  if (look.paths == PathsOrder::OverBuses) DrawDataPaths(1);
}
