// Pop-up windows: saved screen, frame, text lines, zoom window, marker, block origins.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/console.h"
#include "platform/graphics.h"
#include "screen/graphics_setup.h"
#include "screen/windows.h"
#include "support/simulator_test.h"

namespace {

// Palette indices as GetPixel returns them, not RGB values. Black is index 5 here, not 0.
constexpr int Black = 5, Yellow = 14;

// Copies the frame, one byte per pixel, so a snapshot keeps its contents while later calls draw on
// the live screen. Two snapshots compare equal when no pixel differs.
std::vector<uint8_t> Frame() {
  return {FramePixels(), FramePixels() + FrameWidth() * FrameHeight()};
}

struct WindowsTest : ::testing::Test {
  void SetUp() override {
    StartScreen();
    DrawBusyScreen();
  }
  // A screen where every pixel matters: the frame, menu lines and a pattern.
  static void DrawBusyScreen() {
    ClearWorkArea();
    DrawScreenFrame();
    WriteMenuLine(0, 7, "<F1> Hilfe   <F2> Datei   <F3> Bearbeiten");
    WriteMenuLine(1, 8, "*****    Hauptmenue   *****");
    ShowFileName("TEST.CPU");
    // The lines fan across the work area, from (10,70)-(620,470) to (595,70)-(35,470), in changing
    // colours. A window that saved or restored the wrong area would therefore leave a visible
    // difference.
    for (int i = 0; i < 40; ++i) {
      SetColor(i % 16);
      Line(10 + 15 * i, 70, 620 - 15 * i, 470);
    }
    // The loop ends with colour 7 (39 % 16), so the drawing colour is set back to a known value
    // before the test body runs.
    SetColor(Black);
  }
};

TEST_F(WindowsTest, OpenDrawsDoubleFrameAndYellowInterior) {
  // The four numbers are two corners, not a corner and a size: y2 is expected to be 140 below.
  OpenWindow(50, 45, 400, 140, ErrorSlot);
  const WindowSlot& w = WindowSlots()[ErrorSlot];
  EXPECT_TRUE(w.open);
  EXPECT_EQ(w.x1, 50);
  EXPECT_EQ(w.y2, 140);
  struct Probe {
    int x, y, color;
  } probes[] = {{50, 90, Black},   {51, 90, Black},   {52, 90, Yellow},  {400, 90, Black},
                {399, 90, Black},  {398, 90, Yellow}, {200, 45, Black},  {200, 46, Black},
                {200, 47, Yellow}, {200, 140, Black}, {200, 139, Black}, {200, 138, Yellow}};
  // On each side the two outermost pixels are frame and the third is interior: at y = 90, x = 50
  // and 51 are Black and 52 is Yellow, mirrored by 400, 399 and 398.
  for (const Probe& p : probes) EXPECT_EQ(GetPixel(p.x, p.y), p.color) << p.x << "," << p.y;
}

TEST_F(WindowsTest, CloseRestoresTheScreenExactly) {
  const std::vector<uint8_t> before = Frame();
  OpenWindow(50, 45, 400, 140, ErrorSlot);
  WriteWindowLine(0, 9, ErrorSlot, "Fehler");
  // Without this check the test would also pass if opening and writing drew nothing at all.
  EXPECT_NE(Frame(), before);
  CloseWindow(ErrorSlot);
  EXPECT_FALSE(WindowSlots()[ErrorSlot].open);
  EXPECT_TRUE(WindowSlots()[ErrorSlot].savedScreen.empty());
  EXPECT_EQ(Frame(), before);
}

TEST_F(WindowsTest, NestedWindowsRestoreInReverseOrder) {
  const std::vector<uint8_t> before = Frame();
  OpenWindow(50, 45, 450, 142, HelpMenuSlot);
  WriteWindowLine(1, 7, HelpMenuSlot, "               <F1> Erste Seite");
  const std::vector<uint8_t> withMenu = Frame();
  // This window overlaps the first, so the screen it saves holds part of the menu. It has to close
  // first; the other order would put menu pixels back after the menu is gone.
  OpenWindow(100, 60, 400, 200, HelpTopicSlot);
  WriteWindowLine(0, 7, HelpTopicSlot, "Ein Thema");
  CloseWindow(HelpTopicSlot);
  EXPECT_EQ(Frame(), withMenu);
  CloseWindow(HelpMenuSlot);
  EXPECT_EQ(Frame(), before);
}

TEST_F(WindowsTest, WindowOverTheZoomWindowRestoresIt) {
  const std::vector<uint8_t> before = Frame();
  OpenZoomWindow(150, 80, ZoomSlot);
  ClearWorkArea();
  DrawScreenFrame();
  WriteMenuLine(0, 7, "Seite 1");
  const std::vector<uint8_t> zoomed = Frame();
  OpenWindow(50, 45, 400, 140, ErrorSlot);
  WriteWindowLine(0, 9, ErrorSlot, "Fehler");
  CloseWindow(ErrorSlot);
  EXPECT_EQ(Frame(), zoomed);
  // Closing the error window must leave the zoom running, since the zoom belongs to another slot.
  EXPECT_TRUE(ZoomWindowActive());
  CloseWindow(ZoomSlot);
  EXPECT_EQ(Frame(), before);
}

TEST_F(WindowsTest, OpeningAnOpenSlotKeepsTheFirstWindow) {
  const std::vector<uint8_t> before = Frame();
  OpenWindow(50, 45, 400, 140, ErrorSlot);
  const std::vector<uint8_t> first = Frame();
  // A second open must not save the screen again: the saved picture would then contain the first
  // window, and closing could not bring back the bare screen.
  OpenWindow(200, 200, 500, 400, ErrorSlot);
  EXPECT_EQ(Frame(), first);
  EXPECT_EQ(WindowSlots()[ErrorSlot].x1, 50);
  CloseWindow(ErrorSlot);
  EXPECT_EQ(Frame(), before);
  CloseWindow(ErrorSlot);  // closed: nothing happens
  EXPECT_EQ(Frame(), before);
}

TEST_F(WindowsTest, WindowLinesClearTheirBandOnTheGrid) {
  OpenWindow(100, 60, 500, 60 + 18 * 7 + 25, HelpTopicSlot);
  // Cover the interior so the cleared bands show.
  SetFillStyle(SolidFill, 3);
  Bar(102, 62, 498, 60 + 18 * 7 + 23);
  struct Case {
    uint8_t line;
    int bandTop, bandBottom, baseline;
  } cases[] = {{0, 63, 79, 75}, {7, 189, 205, 201}};
  for (const Case& c : cases) {
    WriteWindowLine(c.line, 7, HelpTopicSlot, "EINE ZEILE");
    EXPECT_EQ(GetPixel(110, c.bandTop), Yellow);
    EXPECT_EQ(GetPixel(110, c.bandBottom), Yellow);
    EXPECT_EQ(GetPixel(110, c.bandTop - 1), 3);
    EXPECT_EQ(GetPixel(110, c.bandBottom + 1), 3);
    EXPECT_EQ(GetPixel(102, c.bandTop), Yellow);  // the band spans the interior
    EXPECT_EQ(GetPixel(498, c.bandTop), Yellow);
    // Capitals stand on the baseline: ink on it, none below it.
    int lowest = -1;
    // Rows are scanned downwards, so the last hit is the lowest ink; with no ink, -1 fails the
    // comparison. The x range leaves out the frame, which is Black too.
    for (int y = c.bandTop; y <= c.bandBottom; ++y)
      for (int x = 102; x <= 498; ++x)
        if (GetPixel(x, y) == Black) lowest = y;
    EXPECT_EQ(lowest, c.baseline) << int(c.line);
  }
  const WindowSlot& w = WindowSlots()[HelpTopicSlot];
  ASSERT_EQ(w.lines.size(), 8u);
  EXPECT_EQ(w.lines[7], "EINE ZEILE");
  EXPECT_EQ(w.lines[3], "");
}

TEST_F(WindowsTest, TooWideWindowTextStaysInsideTheWindow) {
  const std::vector<uint8_t> before = Frame();
  OpenWindow(50, 45, 400, 140, ErrorSlot);
  const std::string path = "/HOME/ANNA/SCHULE/INFORMATIK/PROGRAMME/KLASSE10/AUFGABEN/TEST.CPU";
  WriteWindowLine(2, 8, ErrorSlot, path);
  // The stored line keeps the full text even where the drawing is cut off.
  EXPECT_EQ(WindowSlots()[ErrorSlot].lines[2], path);
  EXPECT_EQ(GetPixel(50, 90), Black);  // frame intact
  EXPECT_EQ(GetPixel(51, 90), Black);
  CloseWindow(ErrorSlot);
  // Closing puts back the window's own area, so ink that had spilled past the frame would still
  // show up here.
  EXPECT_EQ(Frame(), before);
}

TEST_F(WindowsTest, ZoomWindowSetsAndEndsTheZoomAndRestoresOrigins) {
  Origins().alu = {45, 102};
  Origins().memory = {455, 65};
  OpenZoomWindow(150, 80, ZoomSlot);
  EXPECT_EQ(Graphics().zoom.x, 16);
  EXPECT_EQ(Graphics().zoom.y, 16);
  EXPECT_EQ(Graphics().zoom.originX, 150);
  // The vertical origin lies one row below the window's top edge at 80, while the horizontal
  // origin is the left edge itself.
  EXPECT_EQ(Graphics().zoom.originY, 81);
  EXPECT_EQ(Graphics().zoom.window, ZoomSlot);
  EXPECT_EQ(WindowSlots()[ZoomSlot].x2, 560);
  EXPECT_EQ(WindowSlots()[ZoomSlot].y2, 380);
  // These changes made during the zoom must be undone by the close, which brings back the origins
  // held when the window opened.
  Origins().alu = {10, 20};
  Origins().memory = {200, 65};

  // Another slot closing leaves the zoom alone.
  OpenWindow(50, 45, 400, 140, ErrorSlot);
  CloseWindow(ErrorSlot);
  EXPECT_EQ(Graphics().zoom.window, ZoomSlot);

  CloseWindow(ZoomSlot);
  EXPECT_EQ(Graphics().zoom.x, 10);
  EXPECT_EQ(Graphics().zoom.originX, 0);
  EXPECT_EQ(Graphics().zoom.originY, 0);
  // With no zoom active, this field holds 10 instead of a window's slot.
  EXPECT_EQ(Graphics().zoom.window, 10);
  EXPECT_EQ(Origins().alu.x, 45);
  EXPECT_EQ(Origins().alu.y, 102);
  EXPECT_EQ(Origins().memory.x, 455);
}

TEST_F(WindowsTest, ZoomWindowOpenedTwiceKeepsTheFirstOrigins) {
  Origins().registers = {250, 150};
  OpenZoomWindow(150, 80, ZoomSlot);
  Origins().registers = {1, 2};
  // If this second open saved the origins again, the close would restore {1, 2} instead of {250,
  // 150}.
  OpenZoomWindow(150, 80, ZoomSlot);
  CloseWindow(ZoomSlot);
  EXPECT_EQ(Origins().registers.x, 250);
  EXPECT_EQ(Origins().registers.y, 150);
}

TEST_F(WindowsTest, SlotsOutsideTheTableAreIgnored) {
  const std::vector<uint8_t> before = Frame();
  // Slot 10 is a special case: it equals the zoom's window value when no zoom is active, so
  // closing it must not be taken for closing the zoom window.
  for (uint8_t slot : {uint8_t{8}, uint8_t{10}, uint8_t{255}}) {
    OpenWindow(50, 45, 400, 140, slot);
    WriteWindowLine(0, 9, slot, "Fehler");
    PutMarker(slot);
    OpenZoomWindow(150, 80, slot);
    CloseWindow(slot);
  }
  EXPECT_EQ(Frame(), before);
  EXPECT_EQ(Graphics().zoom.window, 10);
}

TEST_F(WindowsTest, MarkerGoesIntoOpenWindowsOnly) {
  RegisterDrivers();
  const std::vector<uint8_t> before = Frame();
  // The slot is still closed, so no marker may appear.
  PutMarker(HelpMenuSlot);
  EXPECT_EQ(Frame(), before);

  OpenWindow(50, 45, 450, 142, HelpMenuSlot);
  PutMarker(HelpMenuSlot);
  // The image as PutImage would lay it down, compared against a copy of the screen.
  const std::vector<uint8_t>& image = RegisteredImage(5);
  ASSERT_FALSE(image.empty());
  // The marker's corner lies 20 pixels right of and below the window's corner at (50,45). Both
  // corners count, giving 80 x 49 pixels.
  std::vector<uint8_t> copy(ImageSize(70, 65, 70 + 79, 65 + 48));
  GetImage(70, 65, 70 + 79, 65 + 48, copy.data());
  ASSERT_EQ(copy.size(), image.size());
  EXPECT_EQ(copy, image);
  CloseWindow(HelpMenuSlot);
  EXPECT_EQ(Frame(), before);
}

}  // namespace
