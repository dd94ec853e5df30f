// The screen most benchmarks start from: graphics started afresh at resolution
// factor k, the frame and the whole block diagram drawn in its active look.
#pragma once
#include <cstdint>

#include "diagram/blocks.h"
#include "platform/console.h"
#include "platform/graphics.h"
#include "screen/graphics_setup.h"
#include "screen/windows.h"

inline void StartStandardScreen(int k = 1) {
  ResetGraphics();
  SetResolutionFactor(k);
  ResetConsole();
  ResetGraphicsSetup();
  ResetWindows();
  SelectAdapter(Adapter::Vga);
  RegisterDrivers();
  int16_t driver = 0, mode = 0;
  StartGraphics(driver, mode, "");
  ClearWorkArea();
  DrawScreenFrame();
  DrawControlUnit(1, 15, 390);
  DrawAluBlock(5, 45, 102);
  DrawRegisterBlock(1, 235, 120);
  DrawDataPaths(1);
  DrawControlBus(1);
  DrawDataBus(1);
  DrawAddressBus(1);
}
