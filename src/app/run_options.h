// What a run of the whole program is started with (window and headless).
#pragma once
#include <string>

struct RunOptions {
  bool ega = false;       // 640 x 350 (driver 3, mode 1) instead of VGA 640 x 480
  bool realtime = false;  // Delay sleeps instead of counting
  std::string program;    // optional command-line program file
  std::string language = "de";  // code of the language the program shows (text/texts.h)
  int tempoMs = -1;       // marker pause per slide step, one of the tempo rungs; -1: 25 ms
  int scale = 1;          // resolution factor of the picture, 1..4 (k x k pixels per pixel)
  bool scaleFixed = false;  // --scale given; else the window fits the factor to the desktop
};
