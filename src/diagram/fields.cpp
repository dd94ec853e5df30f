// Value fields of the block diagram. Each field is cleared in the look of
// the figure under it, found by reading one pixel of that figure: colour 7
// means the grey look, anything else the active one.
#include "diagram/fields.h"

#include "core/hextext.h"
#include "core/machine.h"
#include "core/mnemonic.h"
#include "core/utf8.h"
#include "diagram/blocks.h"
#include "platform/graphics.h"
#include "screen/graphics_setup.h"
#include "screen/windows.h"

static constexpr int Grey = 7;

// Fill for a field: grey if the test pixel is grey, else the active fill
// (activeColor < 0 means the empty fill, the background colour).
static void UseFieldFill(int testX, int testY, int activeColor) {
  if (GetPixel(testX, testY) == Grey) {
    SetFillStyle(SolidFill, Grey);
  } else if (activeColor < 0) {
    SetFillStyle(EmptyFill, 0);
  } else {
    SetFillStyle(SolidFill, activeColor);
  }
}

// Bar inside the outline of the virtual cell (x1, y1)-(x2, y2).
static void InnerBar(int x1, int y1, int x2, int y2) {
  Bar(ScaleX(x1) + 1, ScaleY(y1) + 1, ScaleX(x2) - 1, ScaleY(y2) - 1);
}

static void VirtualText(int x, int y, const std::string& text) {
  OutTextXY(ScaleX(x), ScaleY(y), text);
}

// The bit text of a value at size 7, centred at virtual x, narrowed where our
// font would run its low nibble over the divider at cellRight (the nibble
// cells end there and the hex column begins).
static void BitText(int x, int y, int cellRight, const std::string& bits) {
  const int32_t centre = ScaleX(x);
  OutTextFitted(centre, ScaleY(y), 2 * (ScaleX(cellRight) - 2 - centre), bits, TextSizeFor(7));
}

std::string FlagWords(uint8_t f) {
  std::string words = (f & FlagNG) ? "NG" : "PL";
  words += (f & FlagZR) ? " ZR" : " NZ";
  words += (f & FlagCY) ? " CY" : " NC";
  return words;
}

void ShowOpcodeAndMnemonic(uint8_t showHex, uint8_t opcode, const std::string& text) {
  const int sx = Origins().controlUnit.x, sy = Origins().controlUnit.y;
  UseFieldFill(ScaleX(sx + 5), ScaleY(sy + 5), -1);
  InnerBar(sx + 210, sy + 38, sx + 275, sy + 58);
  InnerBar(sx + 293, sy + 38, sx + 358, sy + 58);
  SetTextSize(7);
  VirtualText(sx + 243, sy + 52, showHex != 0 ? ByteToHexText(opcode) : std::string());
  SetTextSize(5);
  VirtualText(sx + 326, sy + 51, text);
}

void RefreshInstructionRegister() {
  const InstructionRegister& ir = Machine().instructionRegister;
  if (ir.opcode == 0) {
    ShowOpcodeAndMnemonic(0, 0, "");
  } else {
    ShowOpcodeAndMnemonic(1, ir.opcode, ListInstruction(false, ir.opcode, ir.operand).text);
  }
}

void ShowAluField(uint8_t field, uint8_t value) {
  const int ax = Origins().alu.x, ay = Origins().alu.y;
  SetFillStyle(SolidFill, Grey);
  SetTextSize(7);
  if (field == 0) {
    if (GetPixel(ScaleX(ax) + 10, ScaleY(ay) + 20) != Grey) SetFillStyle(SolidFill, 11);
    InnerBar(ax + 27, ay + 15, ax + 127, ay + 30);
    BitText(ax + 66, ay + 27, ax + 103, ByteToBinText(value));
    VirtualText(ax + 115, ay + 27, ByteToHexText(value));
  } else if (field == 1) {
    if (GetPixel(ScaleX(ax) + 1, ScaleY(ay) + 1) != Grey) SetFillStyle(EmptyFill, 0);
    InnerBar(ax + 27, ay + 40, ax + 65, ay + 59);
    InnerBar(ax + 65, ay + 40, ax + 103, ay + 59);
    InnerBar(ax + 103, ay + 40, ax + 127, ay + 59);
    BitText(ax + 66, ay + 54, ax + 103, ByteToBinText(value));
    VirtualText(ax + 115, ay + 54, ByteToHexText(value));
  } else if (field == 2) {
    if (GetPixel(ScaleX(ax) + 1, ScaleY(ay) + 1) != Grey) SetFillStyle(SolidFill, 12);
    InnerBar(ax + 148, ay + 24, ax + 168, ay + 48);
    SetTextSize(9);
    // The sign as a character; codes from 80h read as Latin-1.
    VirtualText(ax + 158, ay + 41, EncodeUtf8(value));
  }
}

// Clears the cells of register row slot in the look of the block; returns the row's top.
static int ClearRegisterCells(uint8_t slot) {
  const int rx = Origins().registers.x, ry = Origins().registers.y;
  SetFillStyle(SolidFill, Grey);
  if (GetPixel(ScaleX(rx + 5), ScaleY(ry + 5)) != Grey && slot != SlotA2) {
    SetFillStyle(EmptyFill, 0);
  }

  int top = ry + 65 + 18 * slot;
  if (slot == SlotA) top = ry + 11;
  if (slot == SlotA2) top = ry + 29;

  const int y1 = ScaleY(top), y2 = ScaleY(top + 15);
  Bar(ScaleX(rx + 27) + 1, y1, ScaleX(rx + 65) - 1, y2);
  Bar(ScaleX(rx + 65) + 1, y1, ScaleX(rx + 103) - 1, y2);
  Bar(ScaleX(rx + 103) + 1, y1, ScaleX(rx + 122) - 1, y2);
  // The flag words run across the nibble divider, so the F row loses it.
  if (slot == SlotF) Bar(ScaleX(rx + 64), y1 - 1, ScaleX(rx + 66), ScaleY(top + 14) + 1);
  return top;
}

void ShowRegister(uint8_t slot, uint8_t value) {
  if (slot > SlotA2) return;  // only the seven rows of the block exist
  const int rx = Origins().registers.x;
  const int top = ClearRegisterCells(slot);
  SetTextSize(7);
  if (slot == SlotF)
    VirtualText(rx + 67, top + 12, FlagWords(value));
  else
    BitText(rx + 67, top + 12, rx + 103, ByteToBinText(value));
  VirtualText(rx + 113, top + 12, ByteToHexText(value));
}

void ClearA2Row() { ClearRegisterCells(SlotA2); }

void RefreshRegisterDisplays() {
  for (uint8_t slot = SlotA; slot <= SlotIP; ++slot) ShowRegister(slot, Machine().current[slot]);
  ShowAluField(0, Machine().current[SlotA]);
}

void ShowMicroStep(const std::string& text) {
  UseFieldFill(ScaleX(80), ScaleY(380), -1);
  DrawFramedBox(155, 367, 275, 381);
  SetTextSize(5);
  VirtualText(215, 377, text);
}

void ShowAddress(uint8_t value) {
  UseFieldFill(ScaleX(215), ScaleY(340), -1);
  DrawFramedBox(205, 340, 225, 354);
  SetTextSize(5);
  VirtualText(215, 350, ByteToHexText(value));
}
