// Screenshots: the frame as an indexed PNG of its 16 colours (4 bits a
// pixel, the palette as PLTE), deflated at zlib's fastest level. The image
// holds the colour numbers themselves, so every pixel keeps its exact RGB.
#include "app/png.h"

#include <zlib.h>

#include <cstdint>
#include <string>
#include <vector>

#include "app/output_file.h"

namespace {

void AppendBigEndian(std::string& out, uint32_t value) {
  for (int shift = 24; shift >= 0; shift -= 8) out += static_cast<char>((value >> shift) & 0xFF);
}

// A chunk: length, type, data and the CRC of type and data.
void AppendChunk(std::string& out, const char type[4], const std::string& data) {
  AppendBigEndian(out, static_cast<uint32_t>(data.size()));
  const std::size_t typeAt = out.size();
  out.append(type, 4);
  out += data;
  const uLong crc = crc32(0L, reinterpret_cast<const Bytef*>(out.data() + typeAt),
                          static_cast<uInt>(out.size() - typeAt));
  AppendBigEndian(out, static_cast<uint32_t>(crc));
}

// The rows with filter type 0, two pixels a byte, the left one high.
std::vector<uint8_t> PackedRows(const FrameSnapshot& frame) {
  const std::size_t rowBytes = (static_cast<std::size_t>(frame.width) + 1) / 2;
  std::vector<uint8_t> rows((rowBytes + 1) * static_cast<std::size_t>(frame.height), 0);
  const uint8_t* pixel = frame.pixels.data();
  uint8_t* out = rows.data();
  for (int y = 0; y < frame.height; ++y) {
    *out++ = 0;
    int x = 0;
    for (; x + 1 < frame.width; x += 2, pixel += 2)
      *out++ = static_cast<uint8_t>((pixel[0] & 0x0F) << 4 | (pixel[1] & 0x0F));
    if (x < frame.width) *out++ = static_cast<uint8_t>((*pixel++ & 0x0F) << 4);
  }
  return rows;
}

bool Deflate(const std::vector<uint8_t>& raw, std::string& out) {
  uLongf size = compressBound(static_cast<uLong>(raw.size()));
  out.resize(size);
  if (compress2(reinterpret_cast<Bytef*>(out.data()), &size, raw.data(),
                static_cast<uLong>(raw.size()), Z_BEST_SPEED) != Z_OK)
    return false;
  out.resize(size);
  return true;
}

}  // namespace

bool EncodeFramePng(const FrameSnapshot& frame, std::string& png) {
  if (frame.width <= 0 || frame.height <= 0 ||
      frame.pixels.size() != static_cast<std::size_t>(frame.width) * frame.height)
    return false;
  std::string header;
  AppendBigEndian(header, static_cast<uint32_t>(frame.width));
  AppendBigEndian(header, static_cast<uint32_t>(frame.height));
  header += std::string("\x04\x03\x00\x00\x00", 5);  // 4 bits, palette, deflate, no interlace
  std::string palette;
  for (uint32_t c : frame.palette) {
    palette += static_cast<char>((c >> 16) & 0xFF);
    palette += static_cast<char>((c >> 8) & 0xFF);
    palette += static_cast<char>(c & 0xFF);
  }
  std::string image;
  if (!Deflate(PackedRows(frame), image)) return false;
  png.assign("\x89PNG\r\n\x1a\n", 8);
  AppendChunk(png, "IHDR", header);
  AppendChunk(png, "PLTE", palette);
  AppendChunk(png, "IDAT", image);
  AppendChunk(png, "IEND", "");
  return true;
}

bool WriteFramePng(const FrameSnapshot& frame, const std::string& path, std::string* why) {
  std::string png;
  if (!EncodeFramePng(frame, png)) return false;
  return WriteFileAtomically(path, png, why);
}

bool WriteScreenshotPng(const std::string& path, std::string* why) {
  return WriteFramePng(CurrentFrame(), path, why);
}
