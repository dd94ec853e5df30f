// Pop-up windows that save and restore the screen they cover, their text
// lines, the zoom window and the marker image.
#include "screen/windows.h"

#include <algorithm>

#include "platform/graphics.h"
#include "screen/graphics_setup.h"
#include "screen/screen_state.h"

std::array<WindowSlot, WindowSlotCount>& WindowSlots() { return ScreenRecord().windowSlots; }

BlockOrigins& Origins() { return ScreenRecord().blockOrigins; }

// Slot numbers from callers are bytes; only 0..7 exist.
static bool ValidSlot(uint8_t slot) { return slot < WindowSlotCount; }

void OpenWindow(uint16_t x1, uint16_t y1, uint16_t x2, uint16_t y2, uint8_t slot) {
  if (!ValidSlot(slot)) return;
  WindowSlot& w = WindowSlots()[slot];
  if (w.open) return;
  const int32_t left = ScreenX(x1), top = ScreenY(y1), right = ScreenX(x2), bottom = ScreenY(y2);
  const std::size_t size = ImageSize(left, top, right, bottom);
  if (size == 0) return;
  w.savedScreen.assign(size, 0);
  GetImage(left, top, right, bottom, w.savedScreen.data());
  w.open = true;
  w.x1 = x1;
  w.y1 = y1;
  w.x2 = x2;
  w.y2 = y2;
  w.lines.clear();
  Rectangle(left, top, right, bottom);
  Rectangle(left + 1, top + 1, right - 1, bottom - 1);
  SetFillStyle(SolidFill, 14);
  Bar(left + 2, top + 2, right - 2, bottom - 2);
}

void CloseWindow(uint8_t slot) {
  if (!ValidSlot(slot)) return;
  WindowSlot& w = WindowSlots()[slot];
  if (!w.open) return;
  w.open = false;
  if (Graphics().zoom.window == slot) {
    Graphics().zoom = ZoomState{};
    Origins() = ScreenRecord().savedBlockOrigins;
  }
  PutImage(ScreenX(w.x1), ScreenY(w.y1), w.savedScreen.data(), CopyPut);
  w.savedScreen.clear();
  w.savedScreen.shrink_to_fit();
  w.lines.clear();
}

void WriteWindowLine(uint8_t line, uint8_t size, uint8_t slot, const std::string& text) {
  if (!ValidSlot(slot)) return;
  WindowSlot& w = WindowSlots()[slot];
  const int32_t top = w.y1 + 18 * line;
  const int32_t left = ScreenX(w.x1) + 2, right = ScreenX(w.x2) - 2;
  SetFillStyle(SolidFill, 14);
  Bar(left, ScreenY(top + 3), right, ScreenY(top + 19));
  // The text size without the zoom: windows always lie on the whole screen.
  CharSize unzoomed;
  unzoomed.divX = unzoomed.divY = Graphics().textSizeDivisor ? Graphics().textSizeDivisor : 5;
  unzoomed.multX = size * Graphics().deviceWidth / 640;
  unzoomed.multY = size * Graphics().deviceHeight / 480;
  // Kept inside the window, so nothing lands outside the saved rectangle.
  const int32_t centre = ScreenX((w.x1 + w.x2) / 2);
  const int32_t width = 2 * std::min(centre - left, right - centre);
  OutTextFitted(centre, ScreenY(top + 15), width, text, unzoomed);
  if (w.lines.size() <= line) w.lines.resize(line + 1);
  w.lines[line] = text;
}

void OpenZoomWindow(uint16_t x, uint16_t y, uint8_t slot) {
  // An open slot keeps its window, and the origins saved for it stay as well.
  if (!ValidSlot(slot) || WindowSlots()[slot].open) return;
  ScreenRecord().savedBlockOrigins = Origins();
  OpenWindow(x, y, static_cast<uint16_t>(x + 410), static_cast<uint16_t>(y + 300), slot);
  if (!WindowSlots()[slot].open) return;
  Graphics().zoom.x = 16;
  Graphics().zoom.y = 16;
  Graphics().zoom.originX = static_cast<int16_t>(ScreenX(x));
  Graphics().zoom.originY = static_cast<int16_t>(ScreenY(y + 1));
  Graphics().zoom.window = slot;
}

void PutMarker(uint8_t slot) {
  if (!ValidSlot(slot) || !WindowSlots()[slot].open) return;
  const std::vector<uint8_t>& image = RegisteredImage(5);
  if (image.empty()) return;
  const WindowSlot& w = WindowSlots()[slot];
  PutImage(ScreenX(w.x1 + 20), ScreenY(w.y1 + 20), image.data(), CopyPut);
}
