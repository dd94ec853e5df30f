// A kept copy of the last frame the back ends showed.
#include "app/frames.h"

#include "app/simulator.h"
#include "platform/graphics.h"

// The kept frame of the simulator bound on this thread.
static KeptFrame& Kept() { return CurrentSimulator().keptFrame; }

// Copies the framebuffer into `frame`, reusing its buffer.
static void CopyLiveFrame(FrameSnapshot& frame) {
  frame.width = FrameWidth();
  frame.height = FrameHeight();
  const uint8_t* pixels = FramePixels();
  if (frame.width > 0 && frame.height > 0 && pixels)
    frame.pixels.assign(pixels, pixels + static_cast<std::size_t>(frame.width) * frame.height);
  else
    frame.width = frame.height = 0, frame.pixels.clear();
  for (int i = 0; i < 16; i++) frame.palette[static_cast<std::size_t>(i)] = PaletteRgb(i);
}

static FrameSnapshot LiveFrame() {
  FrameSnapshot frame;
  CopyLiveFrame(frame);
  return frame;
}

static bool GraphicsOpen() { return FrameWidth() > 0 && FrameHeight() > 0 && FramePixels(); }

void KeepFrame() {
  if (!GraphicsOpen()) return;
  if (Kept().kept && FrameVersion() == Kept().version) return;
  CopyLiveFrame(Kept().frame);  // a run presents often: no new buffer each time
  Kept().version = FrameVersion();
  Kept().kept = true;
}

FrameSnapshot CurrentFrame() { return GraphicsOpen() ? LiveFrame() : Kept().frame; }

int CurrentPixel(int x, int y) {
  if (GraphicsOpen()) {  // frame pixels, as CurrentFrame holds them
    if (x < 0 || y < 0 || x >= FrameWidth() || y >= FrameHeight()) return 0;
    return FramePixels()[static_cast<std::size_t>(y) * FrameWidth() + x];
  }
  if (x < 0 || y < 0 || x >= Kept().frame.width || y >= Kept().frame.height) return 0;
  return Kept().frame.pixels[static_cast<std::size_t>(y) * Kept().frame.width + x];
}
