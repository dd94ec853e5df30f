// The whole block diagram from its figures. Kept apart from diagram/blocks.cpp,
// where the compiler would copy the figures into it (a larger page).
#include "diagram/standard_diagram.h"

#include "diagram/blocks.h"

template <FigureLook figures>
void DrawStandardDiagram(const DiagramLook& look) {
  constexpr int16_t MemoryX = 455;
  DrawControlUnit(figures, 15, 390);
  DrawAluBlock(look.aluMode, 45, 102);
  DrawRegisterBlock(figures, 235, 120);
  DrawMemoryBlock(figures == ActiveLook ? MemoryWindowsBlack : MemoryPlain, MemoryX, look.memoryY);
  if (look.paths == PathsOrder::UnderBuses) DrawDataPaths(figures);
  DrawControlBus(figures);
  DrawDataBus(figures);
  DrawAddressBus(figures);
  if (look.paths == PathsOrder::OverBuses) DrawDataPaths(figures);
}

template void DrawStandardDiagram<ActiveLook>(const DiagramLook&);
template void DrawStandardDiagram<GreyLook>(const DiagramLook&);
