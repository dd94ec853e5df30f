// Headless runs recorded as an animated GIF: every picture the run presents,
// each shown for the virtual time until the next one (pauses, and a short
// hold for each scripted key the program reads).
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "app/frames.h"

// How long the picture before a scripted key stays when the program reads the key.
constexpr int GifKeyHoldMs = 200;

// Starts a recording; `scriptKeys` are the key bytes queued for the run (00 + code is one key).
void StartGifRecording(const std::vector<uint8_t>& scriptKeys);
// True while a recording runs.
bool GifRecording();
// The back end presents: the framebuffer is recorded when it changed.
void GifRecordPresent();
// The back end pauses `ms` milliseconds: the recording's clock moves on.
void GifRecordPause(int ms);
// Records a picture at the clock's time (GifRecordPresent with the framebuffer).
void GifRecordFrame(const FrameSnapshot& frame);
// The recording's clock in milliseconds: pauses and key holds since the start.
long long GifRecordedMs();
// Ends the recording and writes the GIF through the output writer; false with a message.
bool FinishGifRecording(const std::string& path, std::string& error);
// Drops a recording in progress.
void ResetGifRecording();
