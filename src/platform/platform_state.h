// The platform layer's part of the simulator: the console (key queue, back
// end, text screen, window title), the file services' run settings and the
// framebuffer with its drawing state.
#pragma once
#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "core/bound.h"
#include "platform/console.h"
#include "platform/font.h"
#include "platform/graphics.h"
#include "platform/keymap.h"

struct ConsoleState {
  std::deque<uint8_t> keyQueue;
  ConsoleBackend* backend = nullptr;  // nullptr: a plain queue that never blocks
  DelayStats delayStats;
  std::string textScreen;  // the exit lines
  CloseHandler closeHandler = nullptr;
  bool closeInProgress = false;
  std::string windowTitle = "cpusim";
  bool titleChanged = false;
};

struct DosFilesState {
  std::vector<std::string> paramStrings;  // the command line, the program's name first
  // Faults the tests make the file services report.
  int writeFault = 0;
  int readFault = 0;
  bool readOnlyMedium = false;
  std::function<void(const std::string&)> beforeRead;
};

// The drawing state: palette, colours, fill, line width, text settings, position.
struct DrawState {
  uint8_t palette[16];  // standard colour shown by each entry
  uint8_t color = 15;
  int fillPattern = SolidFill;
  uint8_t fillColor = 15;
  int thickness = NormWidth;
  int horizJustify = LeftText, vertJustify = TopText;
  FontScale charScale;
  int font = 0, direction = 0, charSize = 1;
  int curX = 0, curY = 0;
  DrawState() {
    for (int i = 0; i < 16; ++i) palette[i] = static_cast<uint8_t>(i);
  }
};

// A key name's label as drawn: its box in frame pixels and the pixels it left there.
struct DrawnKey {
  KeyId key;
  InkBox box;
  std::vector<uint8_t> pixels;
};

struct GraphicsScreen {
  Adapter adapter = Adapter::Vga;
  int requestedFactor = 1;  // resolution factor for the next mode
  bool active = false;
  int driver = 0, mode = 0;
  int width = 0, height = 0;            // the mode, in program pixels
  int factor = 1;                       // frame pixels per program pixel, each way
  int frameWidth = 0, frameHeight = 0;  // width and height times the factor
  std::vector<uint8_t> pixels;          // frameWidth x frameHeight
  DrawState state;
  std::vector<DrawnKey> keys;  // key names drawn, newest last
  // Ink tracking (tests): what drew each frame pixel last, and the texts drawn.
  bool tracking = false;
  int drawing = 0;          // owner of what is being drawn now
  std::vector<int> owners;  // frameWidth x frameHeight while tracking
  std::vector<std::string> trackedTexts;
  std::vector<std::vector<std::size_t>> textPixels;  // the frame pixels each text drew
  uint64_t frameVersion = 0;                         // counts the changes of the frame
  // The text drawing's work lists, kept to spare allocations.
  std::vector<StrokeSegment> strokes;
  std::vector<InkBox> inks;
};

struct PlatformState {
  ConsoleState console;
  DosFilesState files;
  GraphicsScreen screen;
};

// The platform record of the simulator bound on this thread.
inline PlatformState& PlatformRecord() { return Bound<PlatformState>::Get(); }
