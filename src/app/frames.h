// The last picture the back ends showed, kept for screenshots after graphics close.
#pragma once
#include <array>
#include <cstdint>
#include <vector>

// The picture as the back ends last showed it.
struct FrameSnapshot {
  int width = 0, height = 0;
  std::vector<uint8_t> pixels;         // colour numbers, row by row
  std::array<uint32_t, 16> palette{};  // 0xRRGGBB of each entry
};
// The copy kept, the frame version it was taken at, and whether there is one.
struct KeptFrame {
  FrameSnapshot frame;
  uint64_t version = 0;
  bool kept = false;
};
// Keeps a copy of the framebuffer when it changed; back ends call it in Present.
void KeepFrame();
// The framebuffer now, or the last kept picture once graphics have closed.
FrameSnapshot CurrentFrame();
// Colour number of a pixel of CurrentFrame (0 outside).
int CurrentPixel(int x, int y);
