// Starts the screen for a test the way the program does: every module back
// to its start state, the drivers and images registered, graphics started
// (at a resolution factor when one is given).
#pragma once
#include "platform/graphics.h"

void StartTestScreen(Adapter adapter = Adapter::Vga, int factor = 1);
