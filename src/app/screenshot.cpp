// The picture for headless runs and tests: a kept copy of the last frame,
// PNG output through the palette, and whole-file replacement of outputs.

#include <cerrno>
#include <cstdio>

#include "app/session.h"
#include "platform/dosfiles.h"
#include "platform/graphics.h"

#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_WRITE_STATIC
#if defined(__clang__)
#pragma clang diagnostic push
#pragma clang diagnostic ignored "-Wmissing-field-initializers"
#pragma clang diagnostic ignored "-Wunused-function"
#elif defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wunused-function"
#endif
#include <stb_image_write.h>
#if defined(__clang__)
#pragma clang diagnostic pop
#elif defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

static FrameSnapshot keptFrame;
static uint64_t keptVersion = 0;
static bool haveKept = false;

static FrameSnapshot LiveFrame() {
  FrameSnapshot frame;
  frame.width = FrameWidth();
  frame.height = FrameHeight();
  const uint8_t* pixels = FramePixels();
  if (frame.width > 0 && frame.height > 0 && pixels)
    frame.pixels.assign(pixels, pixels + static_cast<std::size_t>(frame.width) * frame.height);
  else
    frame.width = frame.height = 0;
  for (int i = 0; i < 16; i++) frame.palette[static_cast<std::size_t>(i)] = PaletteRgb(i);
  return frame;
}

static bool GraphicsOpen() { return FrameWidth() > 0 && FrameHeight() > 0 && FramePixels(); }

void KeepFrame() {
  if (!GraphicsOpen()) return;
  if (haveKept && FrameVersion() == keptVersion) return;
  keptFrame = LiveFrame();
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
  if (GraphicsOpen()) return GetPixel(x, y);
  if (x < 0 || y < 0 || x >= keptFrame.width || y >= keptFrame.height) return 0;
  return keptFrame.pixels[static_cast<std::size_t>(y) * keptFrame.width + x];
}

bool WriteFileAtomically(const std::string& path, const std::string& content) {
  return ReplaceFileContents(path, reinterpret_cast<const uint8_t*>(content.data()),
                             content.size()) == 0;
}

static void AppendToString(void* context, void* data, int size) {
  static_cast<std::string*>(context)->append(static_cast<const char*>(data),
                                             static_cast<std::size_t>(size));
}

bool WriteFramePng(const FrameSnapshot& frame, const std::string& path) {
  if (frame.width <= 0 || frame.height <= 0) return false;
  std::vector<uint8_t> rgb(static_cast<std::size_t>(frame.width) * frame.height * 3);
  for (std::size_t i = 0; i < frame.pixels.size(); i++) {
    uint32_t c = frame.palette[frame.pixels[i] & 0x0F];
    rgb[3 * i] = static_cast<uint8_t>(c >> 16);
    rgb[3 * i + 1] = static_cast<uint8_t>(c >> 8);
    rgb[3 * i + 2] = static_cast<uint8_t>(c);
  }
  std::string png;
  if (!stbi_write_png_to_func(AppendToString, &png, frame.width, frame.height, 3, rgb.data(),
                              frame.width * 3))
    return false;
  return WriteFileAtomically(path, png);
}

bool WriteScreenshotPng(const std::string& path) { return WriteFramePng(CurrentFrame(), path); }
