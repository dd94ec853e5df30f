// What the window asks of the X server directly: whether a window manager runs.
#pragma once
#include <SDL.h>

// True when `window` is on an X server that no window manager looks after, so a
// full-screen request would go unanswered; false elsewhere and when unsure.
bool WithoutWindowManager(SDL_Window* window);
