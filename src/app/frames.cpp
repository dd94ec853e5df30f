// A kept copy of the last frame the back ends showed.
#include "app/frames.h"

#include "platform/graphics.h"

static FrameSnapshot keptFrame;
static uint64_t keptVersion = 0;
static bool haveKept = false;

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
  if (haveKept && FrameVersion() == keptVersion) return;
  CopyLiveFrame(keptFrame);  // a run presents often: no new buffer each time
  keptVersion = FrameVersion();
  haveKept = true;
}

void ForgetKeptFrame() {
  keptFrame = FrameSnapshot{};
  keptVersion = 0;
  haveKept = false;
}

FrameSnapshot CurrentFrame() { return GraphicsOpen() ? LiveFrame() : keptFrame; }

int CurrentPixel(int x, int y) {
  if (GraphicsOpen()) {  // frame pixels, as CurrentFrame holds them
    if (x < 0 || y < 0 || x >= FrameWidth() || y >= FrameHeight()) return 0;
    return FramePixels()[static_cast<std::size_t>(y) * FrameWidth() + x];
  }
  if (x < 0 || y < 0 || x >= keptFrame.width || y >= keptFrame.height) return 0;
  return keptFrame.pixels[static_cast<std::size_t>(y) * keptFrame.width + x];
}

