// Screenshots as PNG files.
#pragma once
#include <string>

#include "app/frames.h"

// The PNG file of a snapshot: its colour numbers as a 16-colour indexed image
// with its palette; false for an empty or inconsistent snapshot.
bool EncodeFramePng(const FrameSnapshot& frame, std::string& png);
// Writes a snapshot through its palette as PNG (replacing the file only when
// complete); false on failure, with the reason in `why` when given.
bool WriteFramePng(const FrameSnapshot& frame, const std::string& path, std::string* why = nullptr);
// Writes the framebuffer through the palette as PNG; false on failure.
bool WriteScreenshotPng(const std::string& path, std::string* why = nullptr);
