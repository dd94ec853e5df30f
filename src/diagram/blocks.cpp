// The block diagram of the model computer: control unit, ALU block, register
// block, the internal paths and the three buses, in the active or grey look.
// Every coordinate is virtual and goes through ScaleX/ScaleY when drawn.
#include "diagram/blocks.h"

#include <algorithm>
#include <initializer_list>
#include <string>
#include <vector>

#include "platform/graphics.h"
#include "screen/graphics_setup.h"
#include "screen/windows.h"
#include "text/texts.h"

static constexpr int Grey = 7;
// Fill code for "empty fill" (the background colour).
static constexpr int Background = -1;

// Sets the fill: Background gives the empty fill, any colour a solid one.
static void UseFill(int color) {
  if (color == Background) {
    SetFillStyle(EmptyFill, 0);
  } else {
    SetFillStyle(SolidFill, color);
  }
}

// The active colour, or grey in the grey look.
static int Look(bool active, int color) { return active ? color : Grey; }

// A framed box with offsets from an origin, in the given fill.
static void FramedBoxAt(int x0, int y0, int x1, int y1, int x2, int y2, int color) {
  UseFill(color);
  DrawFramedBox(x0 + x1, y0 + y1, x0 + x2, y0 + y2);
}

static void VirtualLine(int x1, int y1, int x2, int y2) {
  Line(ScaleX(x1), ScaleY(y1), ScaleX(x2), ScaleY(y2));
}

static void VirtualText(uint8_t size, int x, int y, const std::string& text) {
  SetTextSize(size);
  OutTextXY(ScaleX(x), ScaleY(y), text);
}

// Text centred at virtual x, with two blank columns before the outlines at
// virtual left and right (narrowed when it would reach them).
static void VirtualTextBetween(uint8_t size, int x, int y, int left, int right,
                               const std::string& text) {
  const int32_t centre = ScaleX(x);
  const int32_t half = std::min(centre - ScaleX(left), ScaleX(right) - centre) - 3;
  OutTextFitted(centre, ScaleY(y), 2 * half, text, TextSizeFor(size));
}

// A bus's name, centred at virtual x (the text is centred here), moved left
// where its last column would come closer than one blank column to the
// arrowhead that starts at virtual arrowX: a longer name of another edition
// stays clear of the arrow.
static void BusName(int x, int y, int arrowX, const std::string& text) {
  SetTextSize(8);
  const int width = TextWidth(text);
  const int32_t lastColumn = ScaleX(arrowX) - 2;
  OutTextXY(std::min<int32_t>(ScaleX(x), lastColumn - width + 1 + width / 2), ScaleY(y), text);
}

// A band: the polygon of virtual points, filled and outlined.
static void Band(std::initializer_list<int> virtualPoints, int color) {
  std::vector<int> points;
  points.reserve(virtualPoints.size());
  bool isX = true;
  for (int v : virtualPoints) {
    points.push_back(isX ? ScaleX(v) : ScaleY(v));
    isX = !isX;
  }
  UseFill(color);
  FillPoly(static_cast<int>(points.size() / 2), points.data());
}

// Opens a band's end edge at virtual y between its sides left and right: a
// one-pixel-high bar in the band's fill over the outline.
static void OpenBand(int left, int right, int y, int color) {
  UseFill(color);
  Bar(ScaleX(left) + 1, ScaleY(y), ScaleX(right) - 1, ScaleY(y));
}

void DrawFramedBox(int x1, int y1, int x2, int y2) {
  Rectangle(ScaleX(x1), ScaleY(y1), ScaleX(x2), ScaleY(y2));
  Bar(ScaleX(x1) + 1, ScaleY(y1) + 1, ScaleX(x2) - 1, ScaleY(y2) - 1);
}

void DrawControlUnit(uint8_t active, int16_t x0, int16_t y0) {
  const bool on = active == ActiveLook;
  Origins().controlUnit = {static_cast<uint16_t>(x0), static_cast<uint16_t>(y0)};
  const int x = x0, y = y0;

  FramedBoxAt(x, y, 0, 0, 376, 75, Look(on, 11));
  FramedBoxAt(x, y, 3, 3, 373, 72, Look(on, 3));
  FramedBoxAt(x, y, 6, 6, 75, 69, Look(on, 11));
  FramedBoxAt(x, y, 150, 6, 370, 69, Look(on, 11));
  FramedBoxAt(x, y, 210, 18, 275, 58, on ? Background : Grey);
  VirtualLine(x + 210, y + 38, x + 275, y + 38);
  FramedBoxAt(x, y, 293, 18, 358, 58, on ? Background : Grey);
  VirtualLine(x + 293, y + 38, x + 358, y + 38);

  // Decoder arrow from the OP-Code box to the Mnemonic box, open on its left.
  const int arrow[][2] = {{278, 33}, {285, 33}, {285, 28}, {290, 38},
                          {285, 48}, {285, 43}, {278, 43}};
  MoveTo(ScaleX(x + arrow[0][0]), ScaleY(y + arrow[0][1]));
  for (const auto& point : arrow) LineTo(ScaleX(x + point[0]), ScaleY(y + point[1]));

  VirtualTextBetween(7, x + 112, y + 25, x + 75, x + 150, Tx("diagram.control"));
  VirtualTextBetween(6, x + 41, y + 25, x + 6, x + 75, Tx("diagram.sequencer"));
  VirtualText(6, x + 180, y + 23, Tx("diagram.decoder.1"));
  VirtualText(6, x + 180, y + 34, Tx("diagram.decoder.2"));
  VirtualText(6, x + 180, y + 45, Tx("diagram.decoder.3"));
  VirtualText(6, x + 180, y + 56, Tx("diagram.decoder.4"));
  VirtualText(6, x + 243, y + 31, Tx("diagram.opcode"));
  VirtualText(6, x + 326, y + 31, Tx("diagram.mnemonic"));
}

void DrawAluBlock(uint8_t mode, int16_t x0, int16_t y0) {
  const bool on = (mode & AluActive) != 0;
  Origins().alu = {static_cast<uint16_t>(x0), static_cast<uint16_t>(y0)};
  const int x = x0, y = y0;
  const int c1 = Look(on, 9), c2 = Look(on, 1), c3 = Look(on, 11), c4 = Look(on, 12),
            c5 = Look(on, 15);

  FramedBoxAt(x, y, 0, 0, 170, 99, c1);
  FramedBoxAt(x, y, 3, 3, 167, 71, c2);
  FramedBoxAt(x, y, 6, 6, 137, 68, c1);
  FramedBoxAt(x, y, 140, 6, 164, 68, c1);

  if ((mode & AluArmOpOnly) != 0) {
    Band({x + 127, y + 44, x + 148, y + 31, x + 148, y + 42, x + 127, y + 55}, c3);
  } else if ((mode & AluArmAOnly) != 0) {
    Band({x + 127, y + 17, x + 148, y + 30, x + 148, y + 41, x + 127, y + 28}, c3);
  } else {
    Band({x + 127, y + 17, x + 148, y + 27, x + 148, y + 45, x + 127, y + 55, x + 127, y + 44,
          x + 142, y + 36, x + 127, y + 28},
         c3);
  }

  FramedBoxAt(x, y, 148, 24, 168, 48, c4);
  FramedBoxAt(x, y, 8, 40, 127, 59, c5);
  for (int divider : {27, 65, 103}) VirtualLine(x + divider, y + 40, x + divider, y + 59);
  FramedBoxAt(x, y, 8, 15, 127, 30, Grey);

  VirtualText(8, x + 155, y + 90, "ALU");
  VirtualText(7, x + 65, y + 90, Tx("diagram.operands"));
  VirtualText(7, x + 18, y + 27, "A");
  VirtualText(7, x + 18, y + 54, "OP");
}

void DrawRegisterBlock(uint8_t active, int16_t x0, int16_t y0) {
  const bool on = active == ActiveLook;
  Origins().registers = {static_cast<uint16_t>(x0), static_cast<uint16_t>(y0)};
  const int x = x0, y = y0;
  const int c1 = Look(on, 10), c2 = Look(on, 2), c3 = Look(on, 0);

  FramedBoxAt(x, y, 0, 0, 130, 180, c1);
  FramedBoxAt(x, y, 3, 3, 127, 50, c2);
  FramedBoxAt(x, y, 3, 76, 127, 176, c2);
  FramedBoxAt(x, y, 8, 81, 122, 171, c3);

  // Upper cells: the A row in the cell colour, the A2 row always grey.
  Rectangle(ScaleX(x + 8), ScaleY(y + 8), ScaleX(x + 122), ScaleY(y + 45));
  UseFill(c3);
  Bar(ScaleX(x + 8) + 1, ScaleY(y + 8) + 1, ScaleX(x + 122) - 1, ScaleY(y + 28));
  UseFill(Grey);
  Bar(ScaleX(x + 8) + 1, ScaleY(y + 28) + 1, ScaleX(x + 122) - 1, ScaleY(y + 45) - 1);

  VirtualLine(x + 8, y + 28, x + 122, y + 28);
  for (int divider : {27, 65, 103}) VirtualLine(x + divider, y + 8, x + divider, y + 45);
  for (int row : {99, 117, 135, 153}) VirtualLine(x + 8, y + row, x + 122, y + row);
  for (int divider : {27, 65, 103}) VirtualLine(x + divider, y + 81, x + divider, y + 171);

  VirtualText(7, x + 66, y + 67, Tx("diagram.registers"));
  const struct {
    const char* name;
    int y;
  } labels[] = {{"A", 23}, {"A2", 41}, {"B", 95}, {"C", 113}, {"D", 131}, {"F", 149}, {"IP", 167}};
  for (const auto& label : labels) VirtualText(7, x + 18, y + label.y, label.name);
}

void DrawMemoryBlock(uint8_t style, int16_t x0, int16_t y0) {
  Origins().memory = {static_cast<uint16_t>(x0), static_cast<uint16_t>(y0)};
  const int x = x0, y = y0;
  SetFillStyle(SolidFill, style == MemoryPlain ? 7 : 6);
  DrawFramedBox(x, y, x + 178, y + 409);
  if (style == MemoryWindowsBlack) SetFillStyle(SolidFill, 0);
  DrawFramedBox(x + 5, y + 36, x + 173, y + 184);
  VirtualLine(x + 6, y + 56, x + 173, y + 56);
  DrawFramedBox(x + 5, y + 196, x + 173, y + 404);
  VirtualLine(x + 6, y + 216, x + 173, y + 216);
  VirtualText(8, x + 89, y + 16, Tx("memory.title"));
  VirtualText(7, x + 89, y + 50, Tx("memory.code"));
  VirtualText(7, x + 89, y + 210, Tx("memory.data"));
}

void DrawDataPaths(uint8_t active) {
  const bool on = active == ActiveLook;
  const int p1 = Look(on, 12), p2 = Look(on, 14), p3 = Look(on, 11);
  const int ax = Origins().alu.x, ay = Origins().alu.y;
  const int rx = Origins().registers.x, ry = Origins().registers.y;

  // 1. Steuerbus to the ALU.
  Band({ax + 76, 365, ax + 76, ay + 106, ax + 83, ay + 99, ax + 90, ay + 106, ax + 90, 365}, p1);
  OpenBand(ax + 76, ax + 90, 365, p1);
  // 2. Steuerbus to the register block.
  Band({rx + 58, 365, rx + 58, ry + 187, rx + 65, ry + 180, rx + 72, ry + 187, rx + 72, 365}, p1);
  OpenBand(rx + 58, rx + 72, 365, p1);
  // 3. ALU to the F row.
  Band({ax + 140, ay + 99, ax + 140, ry + 139, rx + 3, ry + 139, rx + 8, ry + 144, rx + 3, ry + 149,
        ax + 130, ry + 149, ax + 130, ay + 99},
       p1);
  // 4. B and IP to the Adressbus.
  Band({rx,      ry + 95,  rx - 14, ry + 95,  rx - 14, ry + 158, rx,      ry + 158,
        rx,      ry + 167, rx - 14, ry + 167, rx - 14, 333,      rx - 19, 338,
        rx - 24, 333,      rx - 24, ry + 86,  rx,      ry + 86},
       p2);
  // 5. Register A to the ALU's A input, with its label.
  Band({rx + 58,  ry + 8,  rx + 58, ay - 15, ax - 15, ay - 15, ax - 15, ay + 15, ax + 127, ay + 15,
        ax + 127, ay + 30, ax - 30, ay + 30, ax - 30, ay - 30, rx + 73, ay - 30, rx + 73,  ry + 8},
       p3);
  VirtualText(8, ax + 18, ay + 27, "A");
  // 6. ALU output to register A.
  Band({ax + 168, ay + 27, ax + 183, ay + 30, ax + 183, ay + 25, ax + 195, ay + 36, ax + 183,
        ay + 47, ax + 183, ay + 42, ax + 168, ay + 45},
       p3);
  // 7. Register A to the Datenbus and to the lower registers.
  Band({rx + 122, ry + 11,  rx + 159, ry + 11,  rx + 159, 304,      rx + 152, 311,
        rx + 145, 304,      rx + 145, ry + 133, rx + 137, ry + 133, rx + 130, ry + 126,
        rx + 137, ry + 119, rx + 145, ry + 119, rx + 145, ry + 26,  rx + 122, ry + 26},
       p3);
  // 8. Datenbus to OP.
  Band({ax - 30, 311, ax - 30, ay + 43, ax + 1, ay + 43, ax + 8, ay + 50, ax + 1, ay + 57, ax - 15,
        ay + 57, ax - 15, 311},
       p3);
  OpenBand(ax - 30, ax - 15, 311, p3);
  // 9. Registers to OP.
  Band({rx, ry + 133, ax - 8, ry + 133, ax - 15, ry + 126, ax - 8, ry + 119, rx, ry + 119}, p3);
}

void DrawControlBus(uint8_t active) {
  Band({69, 390, 69, 365, 445, 365, 445, 362, 454, 374, 445, 386, 445, 383, 89, 383, 89, 390},
       Look(active == ActiveLook, 12));
  BusName(400, 379, 445, Tx("diagram.controlBus"));
}

void DrawDataBus(uint8_t active) {
  Band({15, 390, 15, 311, 454, 311, 454, 329, 35, 329, 35, 390}, Look(active == ActiveLook, 11));
  VirtualText(8, 400, 325, Tx("diagram.dataBus"));
}

void DrawAddressBus(uint8_t active) {
  Band({42, 390, 42, 338, 445, 338, 445, 335, 454, 347, 445, 359, 445, 356, 62, 356, 62, 390},
       Look(active == ActiveLook, 14));
  BusName(400, 353, 445, Tx("diagram.addressBus"));
}
