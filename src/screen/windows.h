// Pop-up windows with saved background, window text lines, the zoom window,
// the marker image and the block origins.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

struct WindowSlot {
  std::vector<uint8_t> savedScreen;
  uint16_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  bool open = false;
  std::vector<std::string> lines;  // last text written to each window line (for the state dump)
};
constexpr int WindowSlotCount = 8;
// Slots used by the program.
constexpr uint8_t HelpMenuSlot = 0, HelpTopicSlot = 1, ZoomSlot = 2, SingleCommandSlot = 3,
                  ErrorSlot = 4, CreditsSlot = 5;
// The window slots of the simulator bound on this thread.
std::array<WindowSlot, WindowSlotCount>& WindowSlots();

struct Point16 {
  uint16_t x = 0, y = 0;
};
// Top-left corners of control unit, ALU block, register block, memory block.
struct BlockOrigins {
  Point16 controlUnit, alu, registers, memory;
};
// The block origins of the simulator bound on this thread.
BlockOrigins& Origins();

// Opens a framed yellow window in `slot`, saving the screen under it.
void OpenWindow(uint16_t x1, uint16_t y1, uint16_t x2, uint16_t y2, uint8_t slot);
// Closes the window and restores the screen; ends the zoom for the zoom window's slot.
void CloseWindow(uint8_t slot);
// Writes one centred line (0 = top) into the slot's window.
void WriteWindowLine(uint8_t line, uint8_t size, uint8_t slot, const std::string& text);
// Opens a 410 x 300 window at (x, y) and directs all scaled drawing into it.
void OpenZoomWindow(uint16_t x, uint16_t y, uint8_t slot);
// Puts the marker image at the window's top-left corner + (20, 20).
void PutMarker(uint8_t slot);
