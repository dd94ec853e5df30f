// Value fields: each clears in the look its test pixel reports (also inside
// the zoom window), flag words of F, the removed divider in the F row, the
// empty operation indicator and the empty instruction register.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "core/machine.h"
#include "diagram/blocks.h"
#include "diagram/fields.h"
#include "platform/console.h"
#include "platform/graphics.h"
#include "screen/graphics_setup.h"
#include "screen/windows.h"
#include "support/simulator_test.h"

namespace {

constexpr int Background = 0, Black = 5, Grey = 7, Marked = 4;

int Pixel(int x, int y) { return FramePixels()[y * FrameWidth() + x]; }

// True when any pixel of the device rectangle has the colour.
bool AnyPixel(int x1, int y1, int x2, int y2, int color) {
  for (int y = y1; y <= y2; ++y)
    for (int x = x1; x <= x2; ++x)
      if (Pixel(x, y) == color) return true;
  return false;
}

struct FieldsTest : ::testing::Test {
  void SetUp() override {
    StartScreen();
    ClearDevice();
  }
};

TEST(FlagWords, SignZeroCarryWords) {
  struct Case {
    uint8_t f;
    const char* words;
  } cases[] = {{0x81, "NG NZ CY"},
               {0x89, "NG ZR CY"},
               {0x00, "PL NZ NC"},
               {0x08, "PL ZR NC"},
               {0x76, "PL NZ NC"}};
  for (const Case& c : cases) EXPECT_EQ(FlagWords(c.f), c.words) << int(c.f);
}

// One field: the figure under it, the display call, the virtual top-left of
// the cleared area, and the fill it clears to in the active look.
struct FieldCase {
  const char* what;
  std::function<void(bool active)> drawFigure;
  std::function<void()> show;
  std::function<int()> clearedX, clearedY;
  int activeFill;
};

const FieldCase fieldCases[] = {
    // clang-format off
    {"OP-Code box", [](bool a) { DrawControlUnit(a ? 1 : 0, 15, 390); },
     [] { ShowOpcodeAndMnemonic(1, 0x43, "MOV A,c"); }, [] { return 15 + 210; },
     [] { return 390 + 38; }, Background},
    {"Mnemonic box", [](bool a) { DrawControlUnit(a ? 1 : 0, 15, 390); },
     [] { ShowOpcodeAndMnemonic(1, 0x43, "MOV A,c"); }, [] { return 15 + 293; },
     [] { return 390 + 38; }, Background},
    {"ALU A row",
     [](bool a) {
       DrawAluBlock(a ? 5 : 4, 45, 102);
       DrawRegisterBlock(a ? 1 : 0, 235, 120);
       DrawDataPaths(a ? 1 : 0);
     },
     [] { ShowAluField(0, 0xA5); }, [] { return 45 + 27; }, [] { return 102 + 15; }, 11},
    {"ALU OP row", [](bool a) { DrawAluBlock(a ? 5 : 4, 45, 102); },
     [] { ShowAluField(1, 0xA5); }, [] { return 45 + 103; }, [] { return 102 + 40; }, Background},
    {"operation indicator", [](bool a) { DrawAluBlock(a ? 1 : 0, 45, 102); },
     [] { ShowAluField(2, '+'); }, [] { return 45 + 148; }, [] { return 102 + 24; }, 12},
    {"register row B", [](bool a) { DrawRegisterBlock(a ? 1 : 0, 235, 120); },
     [] { ShowRegister(1, 0x73); }, [] { return 235 + 103; }, [] { return 120 + 82; },
     Background},
    {"register row A2", [](bool a) { DrawRegisterBlock(a ? 1 : 0, 235, 120); },
     [] { ShowRegister(6, 0x05); }, [] { return 235 + 103; }, [] { return 120 + 28; }, Grey},
    {"micro-step box", [](bool a) { DrawControlBus(a ? 1 : 0); },
     [] { ShowMicroStep("IP -> A.Bus"); }, [] { return 155; }, [] { return 367; }, Background},
    {"address box", [](bool a) { DrawAddressBus(a ? 1 : 0); }, [] { ShowAddress(0x0C); },
     [] { return 205; }, [] { return 340; }, Background},
    // clang-format on
};

TEST_F(FieldsTest, FieldClearsInTheLookOfItsFigure) {
  for (bool zoom : {false, true}) {
    for (bool active : {true, false}) {
      for (const FieldCase& c : fieldCases) {
        ClearDevice();
        if (zoom) OpenZoomWindow(150, 80, ZoomSlot);
        ASSERT_EQ(ZoomWindowActive(), zoom);
        c.drawFigure(active);
        // The pixel just inside the cleared area's corner, marked so that a
        // missing clear shows.
        const int x = ScaleX(c.clearedX()) + 1, y = ScaleY(c.clearedY()) + 1;
        SetFillStyle(SolidFill, Marked);
        Bar(x, y, x, y);
        c.show();
        EXPECT_EQ(Pixel(x, y), active ? c.activeFill : Grey)
            << c.what << (active ? " active" : " grey") << (zoom ? " in zoom" : "");
        if (zoom) CloseWindow(ZoomSlot);
      }
    }
  }
}

TEST_F(FieldsTest, FlagRowLosesItsDividerOtherRowsKeepIt) {
  DrawRegisterBlock(1, 235, 120);
  const int dividerX = 235 + 65;
  const int fRowY = 120 + 138, bRowY = 120 + 84;  // above the texts' strokes
  ASSERT_EQ(Pixel(dividerX, fRowY), Black);
  ShowRegister(4, 0x81);
  ShowRegister(1, 0x81);
  EXPECT_EQ(Pixel(dividerX, fRowY), Background);
  EXPECT_EQ(Pixel(dividerX, bRowY), Black);
  // The row lines above and below the F row stay.
  EXPECT_EQ(Pixel(dividerX, 120 + 135), Black);
  EXPECT_EQ(Pixel(dividerX, 120 + 153), Black);
}

TEST_F(FieldsTest, BlankSignLeavesAnEmptyIndicator) {
  DrawAluBlock(1, 45, 102);
  ShowAluField(2, 'X');
  const int x1 = 45 + 149, y1 = 102 + 25, x2 = 45 + 167, y2 = 102 + 47;
  ASSERT_TRUE(AnyPixel(x1, y1, x2, y2, Black));
  ShowAluField(2, ' ');
  EXPECT_FALSE(AnyPixel(x1, y1, x2, y2, Black));
  EXPECT_EQ(Pixel(x1, y1), 12);
}

TEST_F(FieldsTest, OpcodeShownOnlyWithShowHex) {
  const int opX1 = 15 + 211, opX2 = 15 + 274, mnX1 = 15 + 294, mnX2 = 15 + 357;
  const int y1 = 390 + 39, y2 = 390 + 57;
  for (uint8_t showHex : {0, 1}) {
    DrawControlUnit(1, 15, 390);
    ShowOpcodeAndMnemonic(showHex, 0x43, "MOV A,c");
    EXPECT_EQ(AnyPixel(opX1, y1, opX2, y2, Black), showHex != 0) << int(showHex);
    EXPECT_TRUE(AnyPixel(mnX1, y1, mnX2, y2, Black)) << int(showHex);
  }
}

TEST_F(FieldsTest, InstructionRegisterWithOpcodeZeroIsEmpty) {
  const int opX1 = 15 + 211, mnX2 = 15 + 357, y1 = 390 + 39, y2 = 390 + 57;
  DrawControlUnit(1, 15, 390);
  ShowOpcodeAndMnemonic(1, 0x43, "MOV A,c");
  ASSERT_TRUE(AnyPixel(opX1, y1, mnX2, y2, Black));
  Machine().instructionRegister = {0, 0x0C};
  RefreshInstructionRegister();
  EXPECT_FALSE(AnyPixel(opX1, y1, 15 + 274, y2, Black));
  EXPECT_FALSE(AnyPixel(15 + 294, y1, mnX2, y2, Black));
}

TEST_F(FieldsTest, InstructionRegisterShowsThePlaceholderForm) {
  DrawControlUnit(1, 15, 390);
  ShowOpcodeAndMnemonic(1, 0x43, "MOV A,c");
  const std::vector<uint8_t> expected(FramePixels(), FramePixels() + FrameWidth() * FrameHeight());
  DrawControlUnit(1, 15, 390);
  Machine().instructionRegister = {0x43, 0x0C};
  RefreshInstructionRegister();
  const std::vector<uint8_t> shown(FramePixels(), FramePixels() + FrameWidth() * FrameHeight());
  EXPECT_TRUE(shown == expected);
}

TEST_F(FieldsTest, UnknownSlotAndFieldDrawNothing) {
  DrawRegisterBlock(1, 235, 120);
  DrawAluBlock(1, 45, 102);
  const std::vector<uint8_t> before(FramePixels(), FramePixels() + FrameWidth() * FrameHeight());
  ShowRegister(7, 0x12);
  ShowRegister(255, 0x12);
  ShowAluField(3, 0x12);
  const std::vector<uint8_t> after(FramePixels(), FramePixels() + FrameWidth() * FrameHeight());
  EXPECT_EQ(before, after);
}

TEST_F(FieldsTest, RefreshPutsRegisterValuesBackAfterARedraw) {
  Machine().current = {0xC8, 0x73, 0x9B, 0x21, 0x81, 0x1E, 0, 0, 0, 0};
  const int hexX1 = 235 + 104, hexX2 = 235 + 121;
  const int rowTops[] = {120 + 11, 120 + 83, 120 + 101, 120 + 119, 120 + 137, 120 + 155};
  DrawAluBlock(5, 45, 102);
  DrawRegisterBlock(1, 235, 120);
  DrawDataPaths(1);
  for (int top : rowTops) ASSERT_FALSE(AnyPixel(hexX1, top, hexX2, top + 14, Black)) << top;
  RefreshRegisterDisplays();
  for (int top : rowTops) EXPECT_TRUE(AnyPixel(hexX1, top, hexX2, top + 14, Black)) << top;
  EXPECT_TRUE(AnyPixel(45 + 104, 102 + 16, 45 + 126, 102 + 29, Black));  // ALU A row hex
  EXPECT_FALSE(AnyPixel(hexX1, 120 + 29, hexX2, 120 + 44, Black));       // A2 untouched
}

}  // namespace

// The bit text keeps its low nibble left of the divider to the hex column,
// in the register rows and in the ALU rows, for the widest digits.
TEST_F(FieldsTest, BitTextStaysInItsNibbleCells) {
  DrawRegisterBlock(1, 235, 120);
  DrawAluBlock(1, 45, 102);
  for (uint8_t value : {0x00, 0xFF, 0x88}) {
    ShowRegister(SlotB, value);  // row 203..218, divider at 338
    ShowAluField(1, value);      // OP row 142..161, divider at 148
    for (int y = 204; y <= 217; ++y) EXPECT_NE(GetPixel(337, y), 5) << int(value) << " y " << y;
    for (int y = 143; y <= 160; ++y) EXPECT_NE(GetPixel(147, y), 5) << int(value) << " y " << y;
  }
}
