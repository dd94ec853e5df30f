// The console back end of the web page: the program yields to the browser in
// every wait (ASYNCIFY), the picture goes to the page's canvas, and the keys
// come from the page's key handler.
#pragma once
#include <cstdint>

#include "platform/console.h"

// Installs the web back end. `virtualTime`: pauses take no time and every key
// wait, polls included, lets the page drive (as the headless runner does).
void InstallWebConsole(bool virtualTime);
// Tells the page that the program has ended, with the text screen's lines.
void ReportProgramEnd(const std::string& textScreen);
// The frame of the page's last picture as RGBA (its size is the page's drawn
// size), for the page's tests; null before the first picture.
extern "C" const uint8_t* cpusim_drawn_frame();
