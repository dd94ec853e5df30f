// Screenshots: the frame through its palette as PNG.
#include "app/png.h"

#include <string>
#include <vector>

#include "app/output_file.h"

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

static void AppendToString(void* context, void* data, int size) {
  static_cast<std::string*>(context)->append(static_cast<const char*>(data),
                                             static_cast<std::size_t>(size));
}

bool WriteFramePng(const FrameSnapshot& frame, const std::string& path, std::string* why) {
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
  return WriteFileAtomically(path, png, why);
}

bool WriteScreenshotPng(const std::string& path, std::string* why) {
  return WriteFramePng(CurrentFrame(), path, why);
}
