// Headless runs recorded as an animated GIF: every picture the run presents,
// each shown for the virtual time until the next one (pauses, and a short
// hold for each scripted key the program reads).
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "app/frames.h"

// How long the picture before a scripted key stays when the program reads the key.
constexpr int GifKeyHoldMs = 200;
// Size of the GIF beyond which no further pictures are added (50 MB).
constexpr std::size_t GifMaxBytes = 50'000'000;

struct GifFileType;

// A recording in progress.
struct GifRecorder {
  bool active = false;
  std::vector<std::size_t> keyEnds;  // queued bytes consumed once each key has been read
  std::size_t keyBytes = 0;
  std::size_t keysHeld = 0;
  long long clockMs = 0;
  bool seenVersion = false;
  uint64_t version = 0;
  // The encoder and the frame still open: `shown` is on screen since `openCs`,
  // `before` is what the frame draws over.
  GifFileType* gif = nullptr;
  std::string bytes;
  std::array<uint32_t, 16> globalPalette{};
  bool open = false, haveBefore = false;
  FrameSnapshot before, shown;
  long long openCs = 0;
  std::string error;
  std::size_t maxBytes = GifMaxBytes;
  bool cut = false;  // pictures left out at the size limit
};

// Starts a recording; `scriptKeys` are the key bytes queued for the run (00 + code is one key).
// Once the GIF holds `maxBytes`, later pictures are left out; the last one stays to the end.
void StartGifRecording(const std::vector<uint8_t>& scriptKeys, std::size_t maxBytes = GifMaxBytes);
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
// `cut` (if given) tells whether pictures were left out at the size limit.
bool FinishGifRecording(const std::string& path, std::string& error, bool* cut = nullptr);
// Drops a recording in progress.
void DropGifRecording();
