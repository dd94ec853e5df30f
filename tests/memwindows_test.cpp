// The SPEICHER block: its two styles and geometry, the Codesegment lines
// around IP, and the Datensegment lines with their column marks.
#include "edit/memwindows.h"

#include <array>
#include <vector>

#include "control/menus.h"
#include "core/listing.h"
#include "core/machine.h"
#include "diagram/blocks.h"
#include "edit/editor.h"
#include "edit/files.h"
#include "platform/console.h"
#include "platform/graphics.h"
#include "screen/graphics_setup.h"
#include "screen/windows.h"
#include "support/simulator_test.h"
#include "ui/errors.h"

namespace {

using Bytes = std::vector<uint8_t>;
using Lines = std::array<CodeWindowLine, 11>;

const CodeWindowLine kNone{};  // the no-instruction line 00:   00

CodeWindowLine At(uint8_t address, uint16_t word, const char* text, bool marked = false) {
  return {marked, address, word, text};
}

class MemWindowsTest : public SimulatorTest {
 protected:
  int X(int v) const { return ScaleX(Origins().memory.x + v); }
  int Y(int v) const { return ScaleY(Origins().memory.y + v); }
  // Colour numbers of the device rectangle, row by row.
  static std::vector<int> Area(int x1, int y1, int x2, int y2) {
    std::vector<int> pixels;
    for (int y = y1; y <= y2; ++y)
      for (int x = x1; x <= x2; ++x) pixels.push_back(GetPixel(x, y));
    return pixels;
  }
  static bool Contains(const std::vector<int>& pixels, int colour) {
    for (int p : pixels)
      if (p == colour) return true;
    return false;
  }
  std::vector<int> DataBand(int k) const {
    return Area(X(6), Y(223 + 11 * k), X(172), Y(234 + 11 * k));
  }
  std::vector<int> CodeBand(int k) const {
    return Area(X(6), Y(60 + 11 * k), X(172), Y(70 + 11 * k));
  }
};

struct WindowCase {
  const char* what;
  Bytes code;
  uint8_t ip;
  Lines want;
};

// JMP 04 / INC B / JNZ 01
const Bytes kJumpProgram = {0x1B, 0x04, 0x22, 0x13, 0x01};

const WindowCase kWindowCases[] = {
    // clang-format off
    {"IP inside the program", kJumpProgram, 3,
     {kNone, kNone, kNone, kNone, At(0x01, 0x1B04, "JMP 04"), At(0x03, 0x22, "INC B", true),
      At(0x04, 0x1301, "JNZ 01"), kNone, kNone, kNone, kNone}},
    {"IP at the start", kJumpProgram, 1,
     {kNone, kNone, kNone, kNone, kNone, At(0x01, 0x1B04, "JMP 04", true), At(0x03, 0x22, "INC B"),
      At(0x04, 0x1301, "JNZ 01"), kNone, kNone, kNone}},
    {"IP behind the last instruction", kJumpProgram, 6,
     {kNone, kNone, At(0x01, 0x1B04, "JMP 04"), At(0x03, 0x22, "INC B"), At(0x04, 0x1301, "JNZ 01"),
      At(0x06, 0x00, "", true), kNone, kNone, kNone, kNone, kNone}},
    {"empty program", {}, 1,
     {kNone, kNone, kNone, kNone, kNone, At(0x01, 0x00, "", true), kNone, kNone, kNone, kNone,
      kNone}},
    // clang-format on
};

TEST_F(MemWindowsTest, CodeWindowShowsInstructionsAroundIp) {
  for (const WindowCase& c : kWindowCases) {
    SCOPED_TRACE(c.what);
    SetCode(c.code, c.ip);
    const Lines lines = CodeWindowLines();
    for (int k = 0; k < 11; ++k) {
      EXPECT_EQ(lines[k], c.want[k]) << "line " << k << ": " << int(lines[k].address) << " "
                                     << lines[k].opcodeWord << " " << lines[k].text;
    }
  }
}

TEST_F(MemWindowsTest, IpInDatensegmentHasNoEntry) {
  SetCode(Bytes(0x7F, 0x20), 0x80);
  Machine().memory[0x80] = 0x43;
  Machine().memory[0x81] = 0x12;
  const Lines lines = CodeWindowLines();
  EXPECT_EQ(lines[5], At(0x80, 0x4312, "", true));
  EXPECT_EQ(lines[4], At(0x7F, 0x20, "INC A"));
  EXPECT_EQ(lines[6], kNone);
}

struct StyleCase {
  uint8_t style;
  int16_t x0, y0;
  int panel, window;
};

TEST_F(MemWindowsTest, BlockStylesAndGeometry) {
  for (const StyleCase& c : {StyleCase{0, 455, 65, 7, 7}, StyleCase{1, 200, 65, 6, 0}}) {
    SCOPED_TRACE(int(c.style));
    ClearDevice();
    DrawMemoryBlock(c.style, c.x0, c.y0);
    EXPECT_EQ(Origins().memory.x, c.x0);
    EXPECT_EQ(Origins().memory.y, c.y0);
    EXPECT_EQ(GetPixel(X(35), Y(6)), c.panel) << "style probe";
    EXPECT_EQ(GetPixel(X(0), Y(200)), 5) << "panel frame left";
    EXPECT_EQ(GetPixel(X(178), Y(200)), 5) << "panel frame right";
    EXPECT_EQ(GetPixel(X(179), Y(200)), 0) << "outside the panel";
    EXPECT_EQ(GetPixel(X(89), Y(409)), 5) << "panel frame bottom";
    EXPECT_EQ(GetPixel(X(5), Y(100)), 5) << "Codesegment frame";
    EXPECT_EQ(GetPixel(X(100), Y(56)), 5) << "Codesegment rule";
    EXPECT_EQ(GetPixel(X(100), Y(120)), c.window) << "Codesegment interior";
    EXPECT_EQ(GetPixel(X(100), Y(216)), 5) << "Datensegment rule";
    EXPECT_EQ(GetPixel(X(100), Y(300)), c.window) << "Datensegment interior";
    EXPECT_EQ(GetPixel(X(100), Y(190)), c.panel) << "panel between the windows";
  }
}

TEST_F(MemWindowsTest, CurrentLineIsMarkedOnlyInMarkedStyle) {
  struct Case {
    uint8_t style;
    bool marked;
    int band;
  } cases[] = {{1, true, 11}, {1, false, 0}, {0, true, 7}, {0, false, 7}};
  for (const Case& c : cases) {
    DrawMemoryBlock(c.style, 455, 65);
    DrawCodeLine(c.marked, 5, 0x03, 0x22, "INC B");
    EXPECT_EQ(GetPixel(X(170), Y(61 + 55)), c.band) << int(c.style) << " " << c.marked;
  }
}

TEST_F(MemWindowsTest, DataColumnMarkCoversItsByte) {
  DrawMemoryBlock(1, 455, 65);
  const uint8_t zeros[8] = {};
  for (int m = 1; m <= 8; ++m) {
    SCOPED_TRACE(m);
    DrawDataLine(0, 0, 0x80, zeros);
    const std::vector<int> plain = DataBand(0);
    uint8_t bytes[8] = {};
    bytes[m - 1] = 0x88;
    DrawDataLine(0, 0, 0x80, bytes);
    const std::vector<int> changed = DataBand(0);
    // Every pixel that the byte changed lies inside the mark box of its column.
    const int left = X(12 + 18 * m), right = X(26 + 18 * m), width = X(172) - X(6) + 1;
    int differing = 0;
    for (std::size_t i = 0; i < plain.size(); ++i) {
      if (plain[i] == changed[i]) continue;
      ++differing;
      const int x = X(6) + static_cast<int>(i) % width;
      EXPECT_GE(x, left);
      EXPECT_LE(x, right);
    }
    EXPECT_GT(differing, 0);
    DrawDataLine(static_cast<uint8_t>(m), 0, 0x80, bytes);
    EXPECT_EQ(GetPixel(X(13 + 18 * m), Y(223)), 11);
    EXPECT_NE(GetPixel(X(11 + 18 * m), Y(223)), 11);
    EXPECT_NE(GetPixel(X(27 + 18 * m), Y(223)), 11);
  }
}

TEST_F(MemWindowsTest, RefreshClearsMarksAndShowsLastLine) {
  SetCode({0x20});
  DrawMemoryBlock(1, 455, 65);
  DrawDataLine(3, 2, 0x90, &Machine().memory[0x90]);
  Machine().memory[0xFF] = 0xAB;
  RefreshDataWindow();
  EXPECT_FALSE(Contains(Area(X(6), Y(223), X(172), Y(234 + 11 * 15)), 11));
  const std::vector<int> lastLine = DataBand(15);
  DrawDataLine(0, 15, 0xF8, &Machine().memory[0xF8]);
  EXPECT_EQ(DataBand(15), lastLine);
  DrawDataLine(0, 15, 0xF0, &Machine().memory[0xF0]);
  EXPECT_NE(DataBand(15), lastLine);
}

TEST_F(MemWindowsTest, RefreshCodeWindowDrawsTheTable) {
  SetCode(kJumpProgram, 3);
  DrawMemoryBlock(1, 455, 65);
  RefreshCodeWindow();
  const Lines lines = CodeWindowLines();
  for (int k = 0; k < 11; ++k) {
    const std::vector<int> drawn = CodeBand(k);
    DrawCodeLine(lines[k].marked, static_cast<uint8_t>(k), lines[k].address, lines[k].opcodeWord,
                 lines[k].text);
    EXPECT_EQ(CodeBand(k), drawn) << "line " << k;
  }
  EXPECT_TRUE(Contains(CodeBand(5), 11));
  EXPECT_FALSE(Contains(CodeBand(4), 11));
}

TEST_F(MemWindowsTest, ZoomWindowDrawsTheBlockReduced) {
  OpenZoomWindow(150, 80, ZoomSlot);
  ASSERT_EQ(Graphics().zoom.window, ZoomSlot);
  DrawMemoryBlock(1, 455, 65);
  EXPECT_EQ(GetPixel(ScaleX(490), ScaleY(71)), 6);
  EXPECT_NE(GetPixel(490, 71), 6);
  CloseWindow(ZoomSlot);
}

}  // namespace
