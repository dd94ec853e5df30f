// fontgen: turns the Hershey "futural" font (.jhf) into the C++ glyph table
// of the stroked font.  Usage: fontgen <in.jhf> <out.cpp>
//
// A .jhf record is: 5 characters glyph number, 3 characters vertex count,
// then that many coordinate pairs (the first pair is the left and right edge),
// each coordinate a character minus 'R'; the pair " R" lifts the pen. A record
// may run on over several physical lines. The records are ASCII 32..126 in order.
//
// The table stores coordinates in half Hershey units, so that glyphs whose
// advance is changed can stay centred exactly. Glyphs added here: the German
// umlauts (base letter with two dots) and our own sharp s.
#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr int kPenUp = -128;  // marker in both coordinates of a vertex

struct Point {
  int x, y;  // half Hershey units; kPenUp/kPenUp lifts the pen
};

struct Glyph {
  unsigned codepoint = 0;
  int left = 0, right = 0;  // half units
  std::vector<Point> points;
};

[[noreturn]] void Fail(const std::string& message) {
  std::cerr << "fontgen: " << message << "\n";
  std::exit(1);
}

// Reads the next n characters of the record, skipping line breaks.
bool TakeChars(const std::string& data, std::size_t& pos, std::size_t n, std::string& out) {
  out.clear();
  while (out.size() < n && pos < data.size()) {
    char c = data[pos++];
    if (c == '\n' || c == '\r') continue;
    out.push_back(c);
  }
  return out.size() == n;
}

std::vector<Glyph> ParseJhf(const std::string& data) {
  std::vector<Glyph> glyphs;
  std::size_t pos = 0;
  while (glyphs.size() < 95) {
    while (pos < data.size() && (data[pos] == '\n' || data[pos] == '\r')) ++pos;
    if (pos >= data.size()) break;
    std::string head;
    if (!TakeChars(data, pos, 8, head)) Fail("truncated record header");
    int count = 0;
    try {
      count = std::stoi(head.substr(5, 3));
    } catch (...) {
      Fail("bad vertex count in record " + std::to_string(glyphs.size() + 1));
    }
    if (count < 1) Fail("record without edges");
    std::string body;
    if (!TakeChars(data, pos, static_cast<std::size_t>(count) * 2, body))
      Fail("truncated record " + std::to_string(glyphs.size() + 1));
    Glyph g;
    g.codepoint = static_cast<unsigned>(32 + glyphs.size());
    g.left = (body[0] - 'R') * 2;
    g.right = (body[1] - 'R') * 2;
    for (int i = 1; i < count; ++i) {
      char cx = body[2 * i], cy = body[2 * i + 1];
      if (cx == ' ' && cy == 'R') {
        g.points.push_back({kPenUp, kPenUp});
      } else {
        g.points.push_back({(cx - 'R') * 2, (cy - 'R') * 2});
      }
    }
    glyphs.push_back(std::move(g));
  }
  if (glyphs.size() < 95)
    Fail("expected 95 glyphs (ASCII 32..126), found " + std::to_string(glyphs.size()));
  return glyphs;
}

// Gives the glyph an advance of `units` Hershey units, centred where its
// old advance was (the strokes stay, the edges move evenly).
void SetAdvance(Glyph& g, int units) {
  int centre = (g.left + g.right) / 2;  // exact: both edges are even half units
  g.left = centre - units;              // `units` Hershey units = half the advance in half units
  g.right = centre + units;
}

void InkRange(const Glyph& g, int& minX, int& maxX) {
  minX = 1000;
  maxX = -1000;
  for (const Point& p : g.points) {
    if (p.x == kPenUp) continue;
    minX = std::min(minX, p.x);
    maxX = std::max(maxX, p.x);
  }
}

// Adds a small square dot of side 2 units centred at (cx, cy) (half units).
void AddDot(Glyph& g, int cx, int cy) {
  if (!g.points.empty()) g.points.push_back({kPenUp, kPenUp});
  g.points.push_back({cx - 2, cy - 2});
  g.points.push_back({cx + 2, cy - 2});
  g.points.push_back({cx + 2, cy + 2});
  g.points.push_back({cx - 2, cy + 2});
  g.points.push_back({cx - 2, cy - 2});
}

// Base letter with two dots above: capitals above the cap height, small
// letters above the x-height.
Glyph MakeUmlaut(const Glyph& base, unsigned codepoint, bool capital) {
  Glyph g = base;
  g.codepoint = codepoint;
  int minX, maxX;
  InkRange(base, minX, maxX);
  int cx = (minX + maxX) / 2;
  int dx = capital ? 8 : 7;
  int cy = capital ? -35 : -22;  // a pixel of air above the letter at natural size
  AddDot(g, cx - dx, cy);
  AddDot(g, cx + dx, cy);
  return g;
}

// Our sharp s: a tall stem that bends over into an upper bowl, and a larger
// lower bowl that ends at the baseline; drawn in Hershey units.
Glyph MakeSharpS() {
  Glyph g;
  g.codepoint = 0xDF;
  g.left = -16;
  g.right = 20;
  const int upper[][2] = {{-5, 9},  {-5, -6}, {-4, -9}, {-3, -11}, {-1, -12}, {1, -12}, {3, -11},
                          {4, -10}, {5, -8},  {5, -6},  {4, -4},   {2, -3},   {0, -3}};
  const int lower[][2] = {{2, -3}, {5, -2}, {6, -1}, {7, 1}, {7, 4},
                          {6, 6},  {5, 7},  {3, 8},  {1, 9}, {-1, 9}};
  for (const auto& p : upper) g.points.push_back({p[0] * 2, p[1] * 2});
  g.points.push_back({kPenUp, kPenUp});
  for (const auto& p : lower) g.points.push_back({p[0] * 2, p[1] * 2});
  return g;
}

void WriteTable(const std::vector<Glyph>& glyphs, const std::string& path) {
  std::ostringstream out;
  out << "// Generated by tools/fontgen from the Hershey \"futural\" font; do not edit.\n"
         "// The Hershey Fonts were originally created by Dr. A. V. Hershey while working\n"
         "// at the U. S. National Bureau of Standards.\n"
         "#include \"platform/font.h\"\n\n"
         "const FontVertex kFontVertices[] = {\n";
  std::vector<std::size_t> first;
  std::size_t total = 0;
  for (const Glyph& g : glyphs) {
    first.push_back(total);
    out << "  ";
    for (const Point& p : g.points) {
      bool penUp = p.x == kPenUp && p.y == kPenUp;
      if (!penUp && (p.x < -127 || p.x > 127 || p.y < -127 || p.y > 127))
        Fail("coordinate out of range");
      out << "{" << p.x << "," << p.y << "},";
    }
    out << "  // U+" << std::hex << g.codepoint << std::dec << "\n";
    total += g.points.size();
  }
  if (total == 0) out << "  {0,0}\n";
  out << "};\n\nconst FontGlyph kFontGlyphs[] = {\n";
  for (std::size_t i = 0; i < glyphs.size(); ++i) {
    const Glyph& g = glyphs[i];
    out << "  {0x" << std::hex << g.codepoint << std::dec << ", " << g.left << ", " << g.right
        << ", " << first[i] << ", " << g.points.size() << "},\n";
  }
  out << "};\n\nconst std::size_t kFontGlyphCount = " << glyphs.size() << ";\n";

  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  if (!file) Fail("cannot write " + path);
  file << out.str();
  file.close();
  if (!file) Fail("error writing " + path);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: fontgen <in.jhf> <out.cpp>\n";
    return 2;
  }
  std::ifstream in(argv[1], std::ios::binary);
  if (!in) Fail(std::string("cannot read ") + argv[1]);
  std::ostringstream data;
  data << in.rdbuf();
  std::vector<Glyph> glyphs = ParseJhf(data.str());

  // Hex digits, the blank and the colon share one advance of 20 units, so
  // that bytes and addresses line up in columns.
  for (char c : std::string("0123456789ABCDEF :")) SetAdvance(glyphs[c - 32], 20);

  glyphs.push_back(MakeUmlaut(glyphs['A' - 32], 0xC4, true));
  glyphs.push_back(MakeUmlaut(glyphs['O' - 32], 0xD6, true));
  glyphs.push_back(MakeUmlaut(glyphs['U' - 32], 0xDC, true));
  glyphs.push_back(MakeSharpS());
  glyphs.push_back(MakeUmlaut(glyphs['a' - 32], 0xE4, false));
  glyphs.push_back(MakeUmlaut(glyphs['o' - 32], 0xF6, false));
  glyphs.push_back(MakeUmlaut(glyphs['u' - 32], 0xFC, false));

  WriteTable(glyphs, argv[2]);
  return 0;
}
