// Screenshots as PNG files.
#pragma once
#include <string>

#include "app/frames.h"

// Writes a snapshot through its palette as PNG (replacing the file only when
// complete); false on failure, with the reason in `why` when given.
bool WriteFramePng(const FrameSnapshot& frame, const std::string& path, std::string* why = nullptr);
// Writes the framebuffer through the palette as PNG; false on failure.
bool WriteScreenshotPng(const std::string& path, std::string* why = nullptr);
