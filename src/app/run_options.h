// What a run of the whole program is started with (window and headless).
#pragma once
#include <cstddef>
#include <string>

struct RunOptions {
  bool ega = false;             // 640 x 350 (driver 3, mode 1) instead of VGA 640 x 480
  bool realtime = false;        // Delay sleeps instead of counting
  std::string program;          // optional command-line program file
  std::string language = "de";  // code of the language the program shows (text/texts.h)
  int tempoMs = -1;             // marker pause per slide step, one of the tempo rungs; -1: 25 ms
  int scale = 1;                // resolution factor of the picture, 1..4 (k x k pixels per pixel)
  bool scaleFixed = false;      // --scale given; else the window fits the factor to the desktop
  long laufSteps = -1;  // headless: instructions a Lauf runs before it stops; -1: HeadlessLaufSteps
  std::size_t recordMaxBytes =
      0;  // --record: no pictures beyond this size of the GIF; 0: GifMaxBytes
};

// Instructions a headless Lauf runs at most: with no one to press a key it stops as at one.
constexpr long HeadlessLaufSteps = 100'000;
