// Block diagram: fills of every figure in both looks, ALU arms, path
// openings, block origins, paths following moved blocks.
#include <gtest/gtest.h>

#include <string>

#include "diagram/blocks.h"
#include "diagram/standard_diagram.h"
#include "platform/console.h"
#include "platform/graphics.h"
#include "screen/graphics_setup.h"
#include "screen/windows.h"
#include "support/simulator_test.h"

namespace {

constexpr int Background = 0, Black = 5, Grey = 7;

int Pixel(int x, int y) { return FramePixels()[y * FrameWidth() + x]; }

struct BlocksTest : ::testing::Test {
  void SetUp() override {
    StartScreen();
    ClearDevice();
  }
  // The diagram of the Befehlsbearbeitung screen with the ALU opened, or all of it grey.
  static void DrawCommandDiagram(bool active) {
    if (active)
      DrawStandardDiagram({.aluMode = AluOpened, .memoryY = 65, .paths = PathsOrder::UnderBuses});
    else
      DrawStandardDiagram<GreyLook>(
          {.aluMode = AluResting, .memoryY = 65, .paths = PathsOrder::UnderBuses});
  }
};

// Probe points (whole screen, so virtual = device) away from texts and lines.
struct FillProbe {
  const char* what;
  int x, y, active;
};
const FillProbe standardProbes[] = {
    {"control unit outer frame", 16, 391, 11},
    {"control unit inner frame", 19, 430, 3},
    {"Steuerwerk cell", 25, 450, 11},
    {"decoder cell", 175, 455, 11},
    {"OP-Code box", 230, 440, Background},
    {"Mnemonic box", 315, 440, Background},
    {"ALU outer frame (OP-row test pixel)", 46, 103, 9},
    {"ALU inner frame", 49, 112, 1},
    {"operand panel", 55, 137, 9},
    {"output column", 188, 112, 9},
    {"ALU OP arm", 176, 150, 11},
    {"operation indicator", 195, 128, 12},
    {"OP row", 85, 144, 15},
    {"A row under path 5 (A-row test pixel)", 55, 122, 11},
    {"register outer frame", 236, 121, 10},
    {"register upper frame (test pixel)", 240, 125, 2},
    {"register lower frame", 240, 220, 2},
    {"lower register cells", 275, 210, Background},
    {"A register row", 275, 135, Background},
    {"A2 register row", 275, 155, Grey},
    {"Datenbus", 200, 320, 11},
    {"Adressbus", 200, 347, 14},
    {"Steuerbus", 200, 374, 12},
    {"path 1 Steuerbus to ALU", 128, 300, 12},
    {"path 2 Steuerbus to registers", 300, 305, 12},
    {"path 3 ALU to F", 180, 230, 12},
    {"path 4 B and IP to Adressbus", 216, 300, 14},
    {"path 5 A to ALU", 22, 100, 11},
    {"path 6 ALU to A", 220, 138, 11},
    {"path 7 A to Datenbus", 387, 200, 11},
    {"path 8 Datenbus to OP", 22, 200, 11},
    {"path 9 registers to OP", 150, 246, 11},
};

TEST_F(BlocksTest, StandardDiagramFillsInBothLooks) {
  for (bool active : {true, false}) {
    ClearDevice();
    DrawCommandDiagram(active);
    for (const FillProbe& probe : standardProbes) {
      EXPECT_EQ(Pixel(probe.x, probe.y), active ? probe.active : Grey)
          << probe.what << (active ? " (active)" : " (grey)");
    }
  }
}

TEST_F(BlocksTest, AluModeChoosesArmsAndBitZeroChoosesColours) {
  // Points inside the A input and inside the OP input of the whole figure.
  const int aArmX = 45 + 131, aArmY = 102 + 24, opArmX = 45 + 131, opArmY = 102 + 48;
  struct Case {
    uint8_t mode;
    int aArm, opArm;
  } cases[] = {{1, 11, 11}, {3, 11, 9}, {5, 9, 11}, {7, 9, 11}, {0, Grey, Grey}, {4, Grey, Grey}};
  for (const Case& c : cases) {
    ClearDevice();
    DrawAluBlock(c.mode, 45, 102);
    EXPECT_EQ(Pixel(aArmX, aArmY), c.aArm) << "mode " << int(c.mode);
    EXPECT_EQ(Pixel(opArmX, opArmY), c.opArm) << "mode " << int(c.mode);
    EXPECT_EQ(Pixel(46, 103), (c.mode & 1) ? 9 : Grey) << "mode " << int(c.mode);
  }
}

TEST_F(BlocksTest, DrawingStoresTheOrigins) {
  DrawControlUnit(1, 20, 395);
  DrawAluBlock(4, 50, 100);
  DrawRegisterBlock(0, 240, 118);
  EXPECT_EQ(Origins().controlUnit.x, 20);
  EXPECT_EQ(Origins().controlUnit.y, 395);
  EXPECT_EQ(Origins().alu.x, 50);
  EXPECT_EQ(Origins().alu.y, 100);
  EXPECT_EQ(Origins().registers.x, 240);
  EXPECT_EQ(Origins().registers.y, 118);
}

TEST_F(BlocksTest, PathsFollowMovedBlocks) {
  DrawAluBlock(1, 10, 200);
  DrawRegisterBlock(1, 250, 40);
  DrawDataPaths(1);
  // Path 6 (ALU output arrow) and path 7 (A to Datenbus riser) at the new places.
  EXPECT_EQ(Pixel(10 + 175, 200 + 36), 11);
  EXPECT_EQ(Pixel(250 + 152, 150), 11);
  // Nothing at the standard places.
  EXPECT_EQ(Pixel(220, 138), Background);
  EXPECT_EQ(Pixel(387, 200), Background);
}

// The openings of paths 1, 2 and 8 are one pixel row on the band's end edge,
// between its outline sides, also at five eighths inside the zoom window.
TEST_F(BlocksTest, PathOpeningsAreOnePixelRow) {
  struct Opening {
    const char* what;
    int left, right, y, fill;
  } openings[] = {{"path 1", 45 + 76, 45 + 90, 365, 12},
                  {"path 2", 235 + 58, 235 + 72, 365, 12},
                  {"path 8", 45 - 30, 45 - 15, 311, 11}};
  for (bool zoom : {false, true}) {
    ClearDevice();
    if (zoom) OpenZoomWindow(150, 80, ZoomSlot);
    ASSERT_EQ(Graphics().zoom.window, zoom ? ZoomSlot : 10);
    SetFillStyle(EmptyFill, 0);
    Bar(ScaleX(0), ScaleY(0), ScaleX(639), ScaleY(479));
    DrawAluBlock(5, 45, 102);
    DrawRegisterBlock(1, 235, 120);
    DrawDataPaths(1);
    for (const Opening& o : openings) {
      const int left = ScaleX(o.left), right = ScaleX(o.right), y = ScaleY(o.y);
      EXPECT_EQ(Pixel(left, y), Black) << o.what << " zoom " << zoom;
      EXPECT_EQ(Pixel(right, y), Black) << o.what << " zoom " << zoom;
      for (int x = left + 1; x < right; ++x) {
        EXPECT_EQ(Pixel(x, y), o.fill) << o.what << " x " << x << " zoom " << zoom;
        EXPECT_EQ(Pixel(x, y + 1), Background) << o.what << " x " << x << " zoom " << zoom;
      }
    }
    if (zoom) CloseWindow(ZoomSlot);
  }
}

// Every framed box of the three blocks (offsets from the block's origin, with its fill), as
// the diagram draws them at the standard origins: each of the four edges is black a quarter
// of the way along it (clear of the dividers), with the box's fill just inside.
struct BoxEdges {
  const char* what;
  int x0, y0;          // the block's origin
  int x1, y1, x2, y2;  // the box
  int fill;
};
const BoxEdges standardBoxes[] = {
    {"control unit outer frame", 15, 390, 0, 0, 376, 75, 11},
    {"control unit inner frame", 15, 390, 3, 3, 373, 72, 3},
    {"Steuerwerk cell", 15, 390, 6, 6, 75, 69, 11},
    {"decoder cell", 15, 390, 150, 6, 370, 69, 11},
    {"OP-Code box", 15, 390, 210, 18, 275, 58, Background},
    {"Mnemonic box", 15, 390, 293, 18, 358, 58, Background},
    {"ALU outer frame", 45, 102, 0, 0, 170, 99, 9},
    {"ALU inner frame", 45, 102, 3, 3, 167, 71, 1},
    {"operand panel", 45, 102, 6, 6, 137, 68, 9},
    {"output column", 45, 102, 140, 6, 164, 68, 9},
    {"operation indicator", 45, 102, 148, 24, 168, 48, 12},
    {"OP row", 45, 102, 8, 40, 127, 59, 15},
    {"A row", 45, 102, 8, 15, 127, 30, Grey},
    {"register outer frame", 235, 120, 0, 0, 130, 180, 10},
    {"register upper frame", 235, 120, 3, 3, 127, 50, 2},
    {"register lower frame", 235, 120, 3, 76, 127, 176, 2},
    {"lower register cells", 235, 120, 8, 81, 122, 171, Background},
};

TEST_F(BlocksTest, EveryBoxHasItsFourEdges) {
  DrawControlUnit(1, 15, 390);
  DrawAluBlock(5, 45, 102);
  DrawRegisterBlock(1, 235, 120);
  for (const BoxEdges& b : standardBoxes) {
    SCOPED_TRACE(b.what);
    const int x1 = b.x0 + b.x1, y1 = b.y0 + b.y1, x2 = b.x0 + b.x2, y2 = b.y0 + b.y2;
    const int xm = x1 + (x2 - x1) / 4, ym = y1 + (y2 - y1) / 4;
    const struct {
      const char* edge;
      int x, y, insideX, insideY;
    } edges[] = {{"left", x1, ym, x1 + 1, ym},
                 {"right", x2, ym, x2 - 1, ym},
                 {"top", xm, y1, xm, y1 + 1},
                 {"bottom", xm, y2, xm, y2 - 1}};
    for (const auto& e : edges) {
      EXPECT_EQ(Pixel(e.x, e.y), Black) << e.edge << " edge at (" << e.x << ", " << e.y << ")";
      EXPECT_EQ(Pixel(e.insideX, e.insideY), b.fill) << "inside the " << e.edge << " edge";
    }
  }
}

TEST_F(BlocksTest, FramedBoxKeepsOnePixelOutline) {
  SetFillStyle(SolidFill, 14);
  DrawFramedBox(100, 100, 110, 108);
  EXPECT_EQ(Pixel(100, 104), Black);
  EXPECT_EQ(Pixel(110, 104), Black);
  EXPECT_EQ(Pixel(105, 100), Black);
  EXPECT_EQ(Pixel(105, 108), Black);
  EXPECT_EQ(Pixel(101, 101), 14);
  EXPECT_EQ(Pixel(109, 107), 14);
}

}  // namespace

namespace {

// The titles of the control unit keep clear of the outlines of the cells
// beside them: no black within two columns inside the outline at x 21 + 69
// (Steuerwerk's right edge, STEUERUNG's left) and at 165 (the register cell).
TEST_F(BlocksTest, ControlUnitTitlesKeepClearOfTheCellOutlines) {
  for (Adapter adapter : {Adapter::Vga, Adapter::Ega}) {
    StartScreen(adapter);
    ClearDevice();
    DrawControlUnit(1, 15, 390);
    const int top = ScaleY(390 + 12), bottom = ScaleY(390 + 27);
    for (int x : {ScaleX(15 + 75) - 2, ScaleX(15 + 75) - 1, ScaleX(15 + 75) + 1,
                  ScaleX(15 + 75) + 2, ScaleX(15 + 150) - 2, ScaleX(15 + 150) - 1})
      for (int y = top; y <= bottom; ++y)
        EXPECT_NE(Pixel(x, y), Black) << "text at (" << x << ", " << y << ")";
  }
}

}  // namespace
