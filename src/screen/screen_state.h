// The screen layer's part of the simulator: the scaling and zoom state, the
// menu lines' texts, the images registered (and enlarged for the factor), the
// window slots and the block origins.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "core/bound.h"
#include "screen/graphics_setup.h"
#include "screen/windows.h"

// Images the program registers: the five built-in ones.
constexpr int RegisteredImageCount = 5;

struct ScreenState {
  GraphicsState graphics;
  std::array<std::string, 22> menuLineTexts;  // last text of each menu line ("" when cleared)
  std::array<const std::vector<uint8_t>*, RegisteredImageCount> imagePointers{};  // RegisterDrivers
  // The images enlarged for the frame's resolution factor, and the factor of each.
  std::array<std::vector<uint8_t>, RegisteredImageCount> enlargedImages;
  std::array<int, RegisteredImageCount> enlargedAt{};
  std::array<WindowSlot, WindowSlotCount> windowSlots;
  BlockOrigins blockOrigins;
  BlockOrigins savedBlockOrigins;  // the origins before the zoom window opened
};

// The screen record of the simulator bound on this thread.
inline ScreenState& ScreenRecord() { return Bound<ScreenState>::Get(); }
