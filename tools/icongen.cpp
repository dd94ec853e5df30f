// Build-time generator of cpusim's icon: a processor in a black frame on the
// screen's white, a register of eight bits on its yellow die, in the screen's
// own colours. Writes the
// icon as SVG and as PNG files of the given sizes (drawn from the same
// shapes with 4 x 4 samples per pixel). The maskable form (for the web page's
// manifest, which launchers cut to a circle or another shape) leaves the frame
// out and draws the processor smaller on white to the edges, inside the
// central circle every mask keeps.
// Usage: icongen OUT_DIR SIZE...   writes OUT_DIR/cpusim.svg and OUT_DIR/NxN/cpusim.png
//        icongen --maskable OUT_DIR SIZE...   writes OUT_DIR/NxN/cpusim-maskable.png
#include <zlib.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

constexpr int Grid = 64;    // the shapes' coordinate square
constexpr int Samples = 4;  // samples per pixel each way
constexpr int MaxSize = 1024;

struct Shape {
  int x, y, w, h;  // in grid units
  uint32_t rgb;
};

// The screen's colours: white background, black lines, light grey areas, yellow window interiors.
constexpr uint32_t White = 0xFFFFFF, Black = 0x000000, LightGrey = 0xAAAAAA, Yellow = 0xFFFF55;
constexpr int Frame = 2;
constexpr int PinsPerSide = 4;
constexpr unsigned RegisterBits = 0xA5;  // 1010 0101 on the die
// The maskable form's drawing scale about the centre: the pins' outer corners
// (29 grid units from the centre) then lie within the safe circle of radius
// 0.4 x 64 that masks keep.
constexpr double MaskableZoom = 0.8;
constexpr int FrameShapes = 2;  // the black frame and the white inside it come first

std::vector<Shape> Shapes() {
  std::vector<Shape> shapes{{0, 0, Grid, Grid, Black},
                            {Frame, Frame, Grid - 2 * Frame, Grid - 2 * Frame, White}};
  for (int i = 0; i < PinsPerSide; ++i) {
    int along = 19 + i * 8;
    shapes.push_back({along, 6, 3, 8, Black});   // top
    shapes.push_back({along, 50, 3, 8, Black});  // bottom
    shapes.push_back({6, along, 8, 3, Black});   // left
    shapes.push_back({50, along, 8, 3, Black});  // right
  }
  shapes.push_back({14, 14, 36, 36, LightGrey});  // the package
  shapes.push_back({18, 18, 28, 28, Black});      // the die's edge
  shapes.push_back({19, 19, 26, 26, Yellow});     // the die
  for (int bit = 0; bit < 8; ++bit) {
    bool set = (RegisterBits >> (7 - bit)) & 1;
    shapes.push_back({21 + bit * 3, 29, 2, 6, set ? Black : LightGrey});
  }
  return shapes;
}

std::string Svg(const std::vector<Shape>& shapes) {
  std::string svg =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"64\" height=\"64\" "
      "viewBox=\"0 0 64 64\">\n";
  char line[160];
  for (const Shape& s : shapes) {
    std::snprintf(line, sizeof line,
                  "  <rect x=\"%d\" y=\"%d\" width=\"%d\" height=\"%d\" fill=\"#%06X\"/>\n", s.x,
                  s.y, s.w, s.h, static_cast<unsigned>(s.rgb));
    svg += line;
  }
  return svg + "</svg>\n";
}

// RGBA rows of the icon at size x size pixels, each pixel the mean of its samples;
// the shapes drawn at `zoom` about the centre on `background`.
std::vector<uint8_t> Render(const std::vector<Shape>& shapes, int size, double zoom,
                            uint32_t background) {
  std::vector<uint8_t> rgba(static_cast<std::size_t>(size) * size * 4);
  const int fine = size * Samples;
  for (int py = 0; py < size; ++py)
    for (int px = 0; px < size; ++px) {
      unsigned sum[3] = {0, 0, 0};
      for (int sy = 0; sy < Samples; ++sy)
        for (int sx = 0; sx < Samples; ++sx) {
          // The sample's centre in grid units; the last shape that covers it wins.
          const double centre = Grid / 2.0;
          double gx = centre + ((px * Samples + sx + 0.5) * Grid / fine - centre) / zoom;
          double gy = centre + ((py * Samples + sy + 0.5) * Grid / fine - centre) / zoom;
          uint32_t rgb = background;
          for (const Shape& s : shapes)
            if (gx >= s.x && gx < s.x + s.w && gy >= s.y && gy < s.y + s.h) rgb = s.rgb;
          sum[0] += rgb >> 16;
          sum[1] += (rgb >> 8) & 0xFF;
          sum[2] += rgb & 0xFF;
        }
      uint8_t* p = &rgba[(static_cast<std::size_t>(py) * size + px) * 4];
      for (int c = 0; c < 3; ++c) p[c] = static_cast<uint8_t>(sum[c] / (Samples * Samples));
      p[3] = 0xFF;
    }
  return rgba;
}

void PutBig32(std::string& out, uint32_t v) {
  for (int shift = 24; shift >= 0; shift -= 8) out += static_cast<char>((v >> shift) & 0xFF);
}

void PutChunk(std::string& out, const char* type, const std::string& data) {
  PutBig32(out, static_cast<uint32_t>(data.size()));
  std::string body = std::string(type, 4) + data;
  out += body;
  PutBig32(out, static_cast<uint32_t>(
                    crc32(0, reinterpret_cast<const Bytef*>(body.data()), body.size())));
}

// The pixel rows for the PNG's image data (`channels` bytes a pixel), each row
// led by its filter: 0 (as they are) or 2 (each byte less the one above;
// repeated rows become zeros).
std::string FilteredRows(const std::vector<uint8_t>& pixels, int size, int channels, char filter) {
  const std::size_t stride = static_cast<std::size_t>(size) * channels;
  std::string raw;
  raw.reserve((stride + 1) * size);
  for (int y = 0; y < size; ++y) {
    raw += filter;
    const uint8_t* row = &pixels[static_cast<std::size_t>(y) * stride];
    const uint8_t* above = filter == 2 && y > 0 ? row - stride : nullptr;
    for (std::size_t i = 0; i < stride; ++i)
      raw += static_cast<char>(above ? row[i] - above[i] : row[i]);
  }
  return raw;
}

// The icon's colours as a palette and each pixel's index in it; false when it
// has more than a palette holds.
bool ToPalette(const std::vector<uint8_t>& rgba, std::string& palette,
               std::vector<uint8_t>& indices) {
  constexpr std::size_t MaxColours = 256;
  std::vector<uint32_t> colours;
  indices.clear();
  for (std::size_t i = 0; i < rgba.size(); i += 4) {
    const uint32_t rgb = rgba[i] << 16 | rgba[i + 1] << 8 | rgba[i + 2];
    std::size_t at = 0;
    while (at < colours.size() && colours[at] != rgb) ++at;
    if (at == colours.size()) {
      if (colours.size() == MaxColours) return false;
      colours.push_back(rgb);
    }
    indices.push_back(static_cast<uint8_t>(at));
  }
  palette.clear();
  for (uint32_t c : colours)
    for (int shift = 16; shift >= 0; shift -= 8) palette += static_cast<char>((c >> shift) & 0xFF);
  return true;
}

bool Deflate(const std::string& raw, std::string& packed) {
  uLongf packedSize = compressBound(raw.size());
  packed.assign(packedSize, '\0');
  if (compress2(reinterpret_cast<Bytef*>(packed.data()), &packedSize,
                reinterpret_cast<const Bytef*>(raw.data()), raw.size(), 9) != Z_OK)
    return false;
  packed.resize(packedSize);
  return true;
}

// The icon as PNG: indexed where its colours fit a palette (the icon is opaque
// and has few), else RGBA; rows filtered whichever way packs smaller.
bool Png(const std::vector<uint8_t>& rgba, int size, std::string& png) {
  std::string palette;
  std::vector<uint8_t> indices;
  const bool indexed = ToPalette(rgba, palette, indices);
  const std::vector<uint8_t>& pixels = indexed ? indices : rgba;
  const int channels = indexed ? 1 : 4;
  std::string packed, packedUp;
  if (!Deflate(FilteredRows(pixels, size, channels, 0), packed) ||
      !Deflate(FilteredRows(pixels, size, channels, 2), packedUp))
    return false;
  if (packedUp.size() < packed.size()) packed.swap(packedUp);
  std::string header;
  PutBig32(header, static_cast<uint32_t>(size));
  PutBig32(header, static_cast<uint32_t>(size));
  // 8 bits, indexed or RGBA, deflate, filter set 0, no interlace.
  header += std::string(indexed ? "\x08\x03\x00\x00\x00" : "\x08\x06\x00\x00\x00", 5);
  png = "\x89PNG\r\n\x1a\n";
  PutChunk(png, "IHDR", header);
  if (indexed) PutChunk(png, "PLTE", palette);
  PutChunk(png, "IDAT", packed);
  PutChunk(png, "IEND", "");
  return true;
}

bool WriteFile(const std::filesystem::path& path, const std::string& data) {
  std::error_code ec;
  std::filesystem::create_directories(path.parent_path(), ec);
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << data;
  return static_cast<bool>(out.flush());
}

}  // namespace

int main(int argc, char** argv) {
  const bool maskable = argc > 1 && std::string(argv[1]) == "--maskable";
  const int first = maskable ? 2 : 1;
  if (argc < first + 2) {
    std::fprintf(stderr, "usage: icongen [--maskable] OUT_DIR SIZE...\n");
    return 2;
  }
  const std::filesystem::path dir = argv[first];
  std::vector<Shape> shapes = Shapes();
  if (maskable) {
    shapes.erase(shapes.begin(), shapes.begin() + FrameShapes);
  } else if (!WriteFile(dir / "cpusim.svg", Svg(shapes))) {
    std::fprintf(stderr, "icongen: cannot write %s\n", (dir / "cpusim.svg").c_str());
    return 1;
  }
  const double zoom = maskable ? MaskableZoom : 1.0;
  const char* file = maskable ? "cpusim-maskable.png" : "cpusim.png";
  for (int i = first + 1; i < argc; ++i) {
    int size = std::atoi(argv[i]);
    if (size < 1 || size > MaxSize) {
      std::fprintf(stderr, "icongen: size %s is not 1 to %d\n", argv[i], MaxSize);
      return 2;
    }
    std::string png;
    const std::string name = std::to_string(size) + "x" + std::to_string(size);
    if (!Png(Render(shapes, size, zoom, White), size, png) || !WriteFile(dir / name / file, png)) {
      std::fprintf(stderr, "icongen: cannot write the %s icon\n", name.c_str());
      return 1;
    }
  }
  return 0;
}
