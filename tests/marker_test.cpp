// Value marker: the marker box, the stop rule of the slides, their pauses,
// the route legs, and that every slide and route leaves the screen exactly
// as it was (whole screen, zoom window, 350-row mode, moved blocks).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "diagram/blocks.h"
#include "diagram/fields.h"
#include "diagram/marker.h"
#include "platform/console.h"
#include "platform/graphics.h"
#include "platform/platform_state.h"
#include "screen/graphics_setup.h"
#include "screen/windows.h"
#include "support/simulator_test.h"

namespace {

// Runs the marker animations on the frame buffer and checks where the marker passes and that the
// picture is whole again afterwards. A test draws a screen, calls Record to save it and attach the
// FrameRecorder, runs a slide or route, detaches the recorder and then reads its places. At each
// pause the recorder compares the frame with the saved one, so the marker's position comes from
// the pixels and not from the animation code. Trace compares whole frames once the animation is
// over. Screen, block origins, delay counters and back end are shared state, so each test begins
// with a new VGA screen.
constexpr int Background = 0, Black = 5, Grey = 7;

// Returns a copy, one byte per pixel and row after row, so later drawing does not alter a saved
// picture.
std::vector<uint8_t> Frame() {
  return {FramePixels(), FramePixels() + FrameWidth() * FrameHeight()};
}

int Pixel(int x, int y) { return FramePixels()[y * FrameWidth() + x]; }

// "" when the frame equals `before`, else the number of changed pixels and the first.
std::string Trace(const std::vector<uint8_t>& before) {
  // Both frames must come from the same screen mode, because `before` is indexed with the size of
  // the current frame.
  const std::vector<uint8_t> now = Frame();
  long changed = 0;
  std::string first;
  for (size_t i = 0; i < now.size(); ++i) {
    if (now[i] == before[i]) continue;
    // The count rises for each difference, but the text is built at the first alone. At a width of
    // 640, index 1290 would give (10, 2).
    if (changed++ == 0) {
      first = "(" + std::to_string(i % FrameWidth()) + ", " + std::to_string(i / FrameWidth()) +
              ") is " + std::to_string(now[i]) + " not " + std::to_string(before[i]);
    }
  }
  return changed == 0 ? "" : std::to_string(changed) + " pixels changed, first " + first;
}

struct Point {
  // -1 means that no difference has been found; a pause with an unchanged picture is recorded as
  // (-1, -1).
  int x = -1, y = -1;
  bool operator==(const Point&) const = default;
};

// Lets a failed comparison print the coordinates.
std::ostream& operator<<(std::ostream& out, const Point& p) {
  return out << "(" << p.x << ", " << p.y << ")";
}

// Console back end that, at every pause, records the top-left corner of
// what differs from the picture before the slide: the marker's place.
struct FrameRecorder : ConsoleBackend {
  // Must hold a picture of the current frame size before the first pause, since Pause reads whole
  // rows from it.
  std::vector<uint8_t> baseline;
  std::vector<Point> places;
  void Present() override {}
  // FAIL returns from this function alone: the slide goes on, and the test is marked as failed.
  void WaitForInput(bool) override { FAIL() << "a slide waited for a key"; }
  // The requested time is ignored, so the recorder adds no waiting.
  void Pause(int) override {
    const int w = FrameWidth(), h = FrameHeight();
    const uint8_t* now = FramePixels();
    Point corner;
    for (int y = 0; y < h; ++y) {
      const int row = y * w;
      // Equal rows are skipped as a whole, so just the rows the marker touches are searched pixel
      // by pixel.
      if (std::memcmp(now + row, baseline.data() + row, w) == 0) continue;
      if (corner.y < 0) corner.y = y;
      for (int x = 0; x < w; ++x) {
        // y comes from the first row that differs, x is the smallest differing column over all
        // rows. The two need not belong to the same pixel.
        if (now[row + x] != baseline[row + x] && (corner.x < 0 || x < corner.x)) corner.x = x;
      }
    }
    places.push_back(corner);
  }
};

struct MarkerTest : ::testing::Test {
  FrameRecorder recorder;
  void SetUp() override { Start(Adapter::Vga); }
  // The recorder is a member of the fixture, so the pointer has to be taken back before the
  // fixture is destroyed, also when an ASSERT left the test early.
  void TearDown() override { SetConsoleBackend(nullptr); }
  static void Start(Adapter adapter) { StartScreen(adapter); }
  // Plain grey screen with the standard block origins: every marker pixel shows.
  static void PlainScreenWithStandardOrigins() {
    // The marker is painted in 5 and 0. On a ground of 7 each of its pixels differs, so the
    // recorded corner is exact.
    SetFillStyle(SolidFill, Grey);
    Bar(0, 0, FrameWidth() - 1, FrameHeight() - 1);
    // No block is drawn on this screen, so the origins that the routes start from are set
    // directly.
    Origins().controlUnit = {15, 390};
    Origins().alu = {45, 102};
    Origins().registers = {235, 120};
  }
  // The Befehlsbearbeitung screen with values in every field.
  static void DrawDiagram(int16_t sx, int16_t sy, int16_t ax, int16_t ay, int16_t rx, int16_t ry) {
    ClearWorkArea();
    DrawScreenFrame();
    DrawControlUnit(1, sx, sy);
    DrawAluBlock(5, ax, ay);
    DrawRegisterBlock(1, rx, ry);
    DrawDataPaths(1);
    DrawControlBus(1);
    DrawDataBus(1);
    DrawAddressBus(1);
    // The cast keeps the low byte: slot 5 gives 5 * 3Ch = 12Ch and shows 2Ch.
    for (uint8_t slot = 0; slot <= 6; ++slot) ShowRegister(slot, static_cast<uint8_t>(0x3C * slot));
    ShowAluField(0, 0xA5);
    ShowAluField(1, 0x5A);
    ShowAluField(2, '+');
    ShowOpcodeAndMnemonic(1, 0x43, "MOV A,c");
    ShowMicroStep("Speicher -> Bef.Reg.");
    ShowAddress(0x1E);
  }
  // Call this when the screen is finished and right before the animation. Anything drawn later
  // would count as part of the marker.
  void Record() {
    recorder.baseline = Frame();
    recorder.places.clear();
    SetConsoleBackend(&recorder);
  }
};

TEST_F(MarkerTest, MarkerBoxHasDoubleEdgeAndIsCaptured) {
  PlainScreenWithStandardOrigins();
  // The box is 20 by 16 pixels, from (100, 200) to (119, 215). Its edge is two pixels thick, so
  // the inside runs from (102, 202) to (117, 213), and column 120 is still grey.
  DrawValueMarker(100, 200, 0x3F);
  EXPECT_EQ(Pixel(100, 200), Black);
  EXPECT_EQ(Pixel(119, 215), Black);
  EXPECT_EQ(Pixel(118, 214), Black);
  EXPECT_EQ(Pixel(117, 213), Background);
  EXPECT_EQ(Pixel(102, 202), Background);
  EXPECT_EQ(Pixel(120, 205), Grey);
  // The captured image reproduces the marker elsewhere.
  PutImage(300, 100, Graphics().valueBuffers[0].data(), CopyPut);
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 20; ++x)
      ASSERT_EQ(Pixel(300 + x, 100 + y), Pixel(100 + x, 200 + y)) << x << "," << y;
}

// Where the marker was seen at the first and the last pause, and how often it paused.
TEST_F(MarkerTest, SlidesStopLessThanOneStepShort) {
  // Steps are 5 pixels across and 4 down, and the end itself is not paused on: 190 to 340 is seen
  // from 195 to 335, which is 140 / 5 + 1 = 29 pauses. The first step is taken whatever the
  // distance, so 100 to 102 shows 105, beyond the end, and equal ends move one step left or up.
  struct Case {
    const char* what;
    std::function<void()> slide;
    Point first, last;
    long steps;
  } cases[] = {
      // clang-format off
      {"right 190 to 340", [] { SlideMarkerX(190, 130, 340, 1); }, {195, 130}, {335, 130}, 29},
      {"left 340 to 205", [] { SlideMarkerX(340, 203, 205, 1); }, {335, 203}, {210, 203}, 26},
      {"right, distance not a multiple", [] { SlideMarkerX(100, 50, 112, 1); }, {105, 50},
       {110, 50}, 2},
      {"right by less than a step", [] { SlideMarkerX(100, 50, 102, 1); }, {105, 50}, {105, 50}, 1},
      {"equal ends step left", [] { SlideMarkerX(100, 50, 100, 1); }, {95, 50}, {95, 50}, 1},
      {"down 313 to 454", [] { SlideMarkerY(482, 313, 454, 1); }, {482, 317}, {482, 453}, 35},
      {"up 257 to 239", [] { SlideMarkerY(290, 257, 239, 1); }, {290, 253}, {290, 241}, 4},
      {"equal ends step up", [] { SlideMarkerY(290, 239, 239, 1); }, {290, 235}, {290, 235}, 1},
      // clang-format on
  };
  for (const Case& c : cases) {
    PlainScreenWithStandardOrigins();
    // Starts the delay counters afresh, so that the counts below belong to this case alone.
    PlatformRecord().console = ConsoleState{};
    Record();
    c.slide();
    SetConsoleBackend(nullptr);
    ASSERT_FALSE(recorder.places.empty()) << c.what;
    EXPECT_EQ(recorder.places.front(), c.first) << c.what;
    EXPECT_EQ(recorder.places.back(), c.last) << c.what;
    EXPECT_EQ(GetDelayStats().count, c.steps) << c.what;
    // Each pause lasts 25 ms, so the 29 steps of the first case add up to 725 ms.
    EXPECT_EQ(GetDelayStats().totalMs, 25 * c.steps) << c.what;
    EXPECT_EQ(Trace(recorder.baseline), "") << c.what;
  }
}

// The legs of each route at the standard origins, seen at the first and the
// last pause. Memory bytes below 80h start or end on the Datenbus row.
struct RouteCase {
  const char* what;
  std::function<void()> route;
  Point first, last;
};
// The first place is already one step from the source: leaving a register at x 340, the marker is
// first seen at 335 going left and at 345 going right. In memory a byte is 18 pixels wide: FBh is
// three bytes after F8h, so it starts at 482 + 3 * 18 = 536.
const RouteCase routeCases[] = {
    // clang-format off
    {"B to address box", [] { AnimateToAddressBus(1, 0, 0x80); }, {335, 203}, {205, 339}},
    {"IP to address box", [] { AnimateToAddressBus(5, 0, 0x01); }, {335, 275}, {205, 339}},
    {"memory 10h to address box", [] { AnimateToAddressBus(7, 0x10, 0x10); }, {477, 313},
     {204, 340}},
    {"memory FBh to address box", [] { AnimateToAddressBus(8, 0xFB, 0xFB); }, {536, 450},
     {204, 340}},
    {"second byte to address box", [] { AnimateToAddressBus(9, 0, 0x0C); }, {518, 174},
     {204, 340}},
    {"fetch", [] { AnimateFetchToInstructionRegister(0x43); }, {500, 174}, {242, 428}},
    {"flags to control unit", [] { AnimateFlagsToControlUnit(0x81); }, {335, 257}, {47, 428}},
    {"D to OP", [] { AnimateToOperand(3, 0, 0x21); }, {335, 239}, {148, 144}},
    {"A2 to OP", [] { AnimateToOperand(6, 0, 0x05); }, {335, 148}, {148, 144}},
    {"memory 10h to OP", [] { AnimateToOperand(7, 0x10, 0x99); }, {477, 313}, {148, 144}},
    {"memory F8h to OP", [] { AnimateToOperand(8, 0xF8, 0x99); }, {482, 450}, {148, 144}},
    {"second byte to OP", [] { AnimateToOperand(9, 0, 0x0C); }, {518, 174}, {148, 144}},
    {"A to A2", [] { AnimateAToA2(0x12); }, {335, 130}, {335, 148}},
    {"A to D", [] { AnimateAToDestination(3, 0, 0x12); }, {345, 130}, {335, 239}},
    {"A to IP", [] { AnimateAToDestination(5, 0, 0x12); }, {345, 130}, {335, 275}},
    {"A to memory 10h", [] { AnimateAToDestination(7, 0x10, 0x12); }, {345, 130}, {478, 313}},
    {"A to memory F8h", [] { AnimateAToDestination(8, 0xF8, 0x12); }, {345, 130}, {482, 453}},
    {"A to an unknown destination", [] { AnimateAToDestination(6, 0, 0x12); }, {345, 130},
     {375, 130}},
    {"ALU to A", [] { AnimateAluToA(0x12); }, {195, 130}, {335, 130}},
    {"ALU to flags", [] { AnimateAluToFlags(0x81); }, {170, 176}, {335, 257}},
    // clang-format on
};

TEST_F(MarkerTest, RoutesFollowTheirLegs) {
  for (const RouteCase& c : routeCases) {
    PlainScreenWithStandardOrigins();
    // Each route gets its own baseline and an empty list of places, so front and back belong to
    // this route.
    Record();
    c.route();
    SetConsoleBackend(nullptr);
    ASSERT_FALSE(recorder.places.empty()) << c.what;
    EXPECT_EQ(recorder.places.front(), c.first) << c.what;
    EXPECT_EQ(recorder.places.back(), c.last) << c.what;
  }
}

TEST_F(MarkerTest, SourcesWithoutARouteMoveNothing) {
  PlainScreenWithStandardOrigins();
  // These numbers have no way to the address box. A count of 0 pauses shows that no slide was
  // started, not just that the picture was restored.
  for (uint8_t source : {2, 3, 4, 6, 10, 255}) AnimateToAddressBus(source, 0x90, 1);
  EXPECT_EQ(GetDelayStats().count, 0);
}

TEST_F(MarkerTest, SlidesAndRoutesLeaveNoTraceOnTheDiagram) {
  struct Layout {
    const char* what;
    Adapter adapter;
    bool zoom;
    int16_t sx, sy, ax, ay, rx, ry;
  } layouts[] = {
      {"standard", Adapter::Vga, false, 15, 390, 45, 102, 235, 120},
      {"moved blocks", Adapter::Vga, false, 20, 395, 50, 101, 240, 124},
      {"zoom window", Adapter::Vga, true, 15, 390, 45, 102, 235, 120},
      {"350 rows", Adapter::Ega, false, 15, 390, 45, 102, 235, 120},
  };
  // The short slides and those with equal ends matter here, because the marker passes its end
  // point and the ground beyond it has to be restored as well.
  const std::function<void()> slides[] = {
      [] { SlideMarkerX(190, 130, 340, 0xA5); }, [] { SlideMarkerX(340, 203, 205, 0xA5); },
      [] { SlideMarkerX(101, 311, 103, 0xA5); }, [] { SlideMarkerX(17, 428, 17, 0xA5); },
      [] { SlideMarkerY(482, 313, 454, 0xA5); }, [] { SlideMarkerY(13, 313, 144, 0xA5); },
      [] { SlideMarkerY(203, 101, 107, 0xA5); }, [] { SlideMarkerY(290, 239, 239, 0xA5); },
  };
  for (const Layout& layout : layouts) {
    Start(layout.adapter);
    // The window is opened before the diagram is drawn, so that the diagram and the marker both
    // appear in it.
    if (layout.zoom) OpenZoomWindow(150, 80, ZoomSlot);
    // Checked in both directions, so a layout without zoom cannot run by mistake inside a window
    // still open.
    ASSERT_EQ(ZoomWindowActive(), layout.zoom);
    DrawDiagram(layout.sx, layout.sy, layout.ax, layout.ay, layout.rx, layout.ry);
    const std::vector<uint8_t> before = Frame();
    for (size_t i = 0; i < std::size(slides); ++i) {
      slides[i]();
      // The picture is not redrawn between animations, so a trace stays visible to the later
      // checks too. The first failure reported names the one that left it.
      EXPECT_EQ(Trace(before), "") << layout.what << ": slide " << i;
    }
    for (const RouteCase& c : routeCases) {
      c.route();
      EXPECT_EQ(Trace(before), "") << layout.what << ": route " << c.what;
    }
    if (layout.zoom) CloseWindow(ZoomSlot);
  }
}

// Inside the zoom window the 5/8 scale rounds every start differently: a short left slide
// from each start position across the diagram leaves no trace.
TEST_F(MarkerTest, LeftSlidesInTheZoomWindowLeaveNoTraceFromAnyStart) {
  OpenZoomWindow(150, 80, ZoomSlot);
  ASSERT_TRUE(ZoomWindowActive());
  DrawDiagram(15, 390, 45, 102, 235, 120);
  const std::vector<uint8_t> before = Frame();
  for (int16_t y : {130, 203, 313}) {
    // Going 12 pixels left takes two steps, to x1 - 5 and x1 - 10. With 581 starts on three rows
    // that makes 1743 slides.
    for (int16_t x1 = 20; x1 <= 600; ++x1) {
      SlideMarkerX(x1, y, static_cast<int16_t>(x1 - 12), 0xA5);
      // The plain comparison is quick enough for that many slides; Trace builds its text only for
      // the one that fails, and the test ends there.
      if (!std::equal(before.begin(), before.end(), FramePixels()))
        FAIL() << "from (" << x1 << ", " << y << "): " << Trace(before);
    }
  }
  CloseWindow(ZoomSlot);
}

TEST_F(MarkerTest, SixthStripBufferStaysUnused) {
  PlainScreenWithStandardOrigins();
  // A reference to the buffer in use, while `before` is a copy, so the final comparison sees a
  // write made by the route.
  std::vector<uint8_t>& sixth = Graphics().valueBuffers[6];
  std::fill(sixth.begin(), sixth.end(), 0xEE);
  const std::vector<uint8_t> before = sixth;
  // This route has several legs and so uses several strips, which makes it a fair test that index
  // 6 is left alone.
  AnimateToOperand(9, 0, 0x0C);
  EXPECT_EQ(sixth, before);
}

}  // namespace
