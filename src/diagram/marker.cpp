// The value marker: a small box with a byte in hex that slides along the
// diagram, one step per pause (25 ms unless set), and leaves no trace. Only the strips the
// marker uncovers or is about to cover are saved and put back, through a
// ring of five strip buffers; the picture is never redrawn.
#include "diagram/marker.h"

#include <array>
#include <cstdint>
#include <vector>

#include "core/hextext.h"
#include "core/machine.h"
#include "diagram/diagram_state.h"
#include "platform/console.h"
#include "platform/graphics.h"
#include "screen/graphics_setup.h"
#include "screen/windows.h"

static constexpr int RingSize = 5;

void SetSlidePause(int ms) { DiagramRecord().stepPauseMs = ms < 0 ? 0 : ms; }
int SlidePause() { return DiagramRecord().stepPauseMs; }
void SetSlideStepHook(void (*hook)()) { DiagramRecord().stepHook = hook; }

// The pause that ends every slide step; without a pause the marker jumps.
static void StepPause() {
  const DiagramState& d = DiagramRecord();
  if (d.stepPauseMs > 0) Delay(d.stepPauseMs);
  if (d.stepHook) d.stepHook();
}

using Buffer = std::vector<uint8_t>;
using Ring = std::array<Buffer*, RingSize>;

// The five strip buffers of the ring; the sixth strip buffer stays unused.
static Ring StripRing() {
  Ring ring{};
  for (int i = 0; i < RingSize; ++i) ring[i] = &Graphics().valueBuffers[1 + i];
  return ring;
}

// Slot i takes slot i + 1's buffer; the last slot takes the old first one.
static void Rotate(Ring& ring) {
  Buffer* first = ring[0];
  for (int i = 0; i < RingSize - 1; ++i) ring[i] = ring[i + 1];
  ring[RingSize - 1] = first;
}

// Saves the virtual rectangle; a buffer too small for it at the present
// scale is grown first, so the image never runs past its end.
static void Save(int x1, int y1, int x2, int y2, Buffer& buffer) {
  const int dx1 = ScaleX(x1), dy1 = ScaleY(y1), dx2 = ScaleX(x2), dy2 = ScaleY(y2);
  const std::size_t size = ImageSize(dx1, dy1, dx2, dy2);
  if (buffer.size() < size) buffer.resize(size);
  GetImage(dx1, dy1, dx2, dy2, buffer.data());
}

static void Put(int x, int y, const Buffer& buffer) {
  if (!buffer.empty()) PutImage(ScaleX(x), ScaleY(y), buffer.data(), CopyPut);
}

void DrawValueMarker(int16_t x, int16_t y, uint8_t value) {
  Rectangle(ScaleX(x), ScaleY(y), ScaleX(x + 19), ScaleY(y + 15));
  Rectangle(ScaleX(x), ScaleY(y), ScaleX(x + 18), ScaleY(y + 14));
  SetFillStyle(SolidFill, 0);
  Bar(ScaleX(x) + 1, ScaleY(y) + 1, ScaleX(x + 18) - 1, ScaleY(y + 14) - 1);
  SetTextSize(5);
  OutTextXY(ScaleX(x + 10), ScaleY(y + 10), ByteToHexText(value));
  Save(x, y, x + 19, y + 15, Graphics().valueBuffers[0]);
}

// Every step puts the strip left behind back, saves the strip ahead and
// then puts the marker. Below full scale a strip can share a pixel column
// or row with its neighbour, and the marker image can be a pixel larger or
// smaller than its place; saving before the put keeps every strip clean, and
// a marker moving left or up is put flush with the far edge of its place, so
// what it covers always lies in the five strips of the ring.

void SlideMarkerX(int16_t x1, int16_t y, int16_t x2, uint8_t value) {
  Ring ring = StripRing();
  const Buffer& marker = Graphics().valueBuffers[0];
  const int width = ScaleX(x1 + 19) - ScaleX(x1);  // marker image width - 1, in pixels
  int p;
  if (x1 < x2) {
    for (int i = 0; i < RingSize; ++i) Save(x1 + 5 * i, y, x1 + 5 * i + 4, y + 15, *ring[i]);
    DrawValueMarker(x1, y, value);
    p = x1 + 5;
    do {
      Put(p - 5, y, *ring[0]);
      Rotate(ring);
      Save(p + 20, y, p + 24, y + 15, *ring[4]);
      PutImage(ScaleX(p), ScaleY(y), marker.data(), CopyPut);
      p += 5;
      StepPause();
    } while (p < x2);
    for (int i = 0; i < RingSize; ++i) Put(p - 5 + 5 * i, y, *ring[i]);
  } else {
    for (int i = 0; i < RingSize; ++i) {
      Save(x1 + 15 - 5 * i, y, x1 + 19 - 5 * i, y + 15, *ring[i]);
    }
    DrawValueMarker(x1, y, value);
    p = x1 - 5;
    do {
      Put(p + 20, y, *ring[0]);
      Rotate(ring);
      Save(p - 5, y, p - 1, y + 15, *ring[4]);
      PutImage(ScaleX(p + 19) - width, ScaleY(y), marker.data(), CopyPut);
      p -= 5;
      StepPause();
    } while (p > x2);
    for (int i = 0; i < RingSize; ++i) Put(p + 20 - 5 * i, y, *ring[i]);
  }
}

void SlideMarkerY(int16_t x, int16_t y1, int16_t y2, uint8_t value) {
  Ring ring = StripRing();
  const Buffer& marker = Graphics().valueBuffers[0];
  const int height = ScaleY(y1 + 15) - ScaleY(y1);  // marker image height - 1, in pixels
  int p;
  if (y1 < y2) {
    for (int i = 0; i < RingSize; ++i) Save(x, y1 + 4 * i, x + 19, y1 + 4 * i + 3, *ring[i]);
    DrawValueMarker(x, y1, value);
    p = y1 + 4;
    do {
      Put(x, p - 4, *ring[0]);
      Rotate(ring);
      Save(x, p + 16, x + 19, p + 19, *ring[4]);
      PutImage(ScaleX(x), ScaleY(p), marker.data(), CopyPut);
      p += 4;
      StepPause();
    } while (p < y2);
    for (int i = 0; i < RingSize; ++i) Put(x, p - 4 + 4 * i, *ring[i]);
  } else {
    for (int i = 0; i < RingSize; ++i) {
      Save(x, y1 + 12 - 4 * i, x + 19, y1 + 15 - 4 * i, *ring[i]);
    }
    DrawValueMarker(x, y1, value);
    p = y1 - 4;
    do {
      Put(x, p + 16, *ring[0]);
      Rotate(ring);
      Save(x, p - 4, x + 19, p - 1, *ring[4]);
      PutImage(ScaleX(x), ScaleY(p + 15) - height, marker.data(), CopyPut);
      p -= 4;
      StepPause();
    } while (p > y2);
    for (int i = 0; i < RingSize; ++i) Put(x, p + 16 - 4 * i, *ring[i]);
  }
}

// ---- routes ----

static int RegistersX() { return Origins().registers.x; }
static int RegistersY() { return Origins().registers.y; }
static int AluX() { return Origins().alu.x; }
static int AluY() { return Origins().alu.y; }
static int ControlY() { return Origins().controlUnit.y; }

// Fixed places on the Datenbus, the address box and the Codesegment window.
static constexpr int DataBusY = 313;
static constexpr int AddressBoxX = 205, AddressBoxY = 340;

// Column x and line y of a memory byte's cell in the Datensegment window.
static int CellX(uint8_t address) { return 482 + 18 * (address % DatensegmentLineBytes); }
static int CellY(uint8_t address) { return 113 + 11 * (address / DatensegmentLineBytes); }
static bool InDataWindow(uint8_t address) { return address >= DatensegmentStart; }

// The y at which the marker enters or leaves a register row (slots 0..6).
static int RowY(uint8_t slot) {
  if (slot == 0) return RegistersY() + 10;
  if (slot == 6) return RegistersY() + 28;
  return RegistersY() + 65 + 18 * slot;
}

// From (startX, Datenbus) through the control unit up the Adressbus to the address box.
static void ThroughControlUnit(int startX, uint8_t value) {
  const int inside = ControlY() + 38;
  SlideMarkerX(startX, DataBusY, 17, value);
  SlideMarkerY(17, DataBusY, inside, value);
  SlideMarkerX(17, inside, 44, value);
  SlideMarkerY(44, inside, AddressBoxY, value);
  SlideMarkerX(44, AddressBoxY, AddressBoxX, value);
}

// From (13, y) up the riser to the OP row's hex cell.
static void UpToOperand(int y, uint8_t value) {
  SlideMarkerY(13, y, AluY() + 42, value);
  SlideMarkerX(13, AluY() + 42, AluX() + 105, value);
}

void AnimateToAddressBus(uint8_t source, uint8_t address, uint8_t value) {
  const int rx = RegistersX(), ry = RegistersY();
  if (source == 1 || source == 5) {
    const int row = ry + 65 + 18 * source;
    SlideMarkerX(rx + 105, row, AddressBoxX, value);
    SlideMarkerY(AddressBoxX, row, AddressBoxY, value);
  } else if (source == 7 || source == 8) {
    const int x = CellX(address);
    if (InDataWindow(address)) SlideMarkerY(x, CellY(address), DataBusY, value);
    ThroughControlUnit(x, value);
  } else if (source == 9) {
    SlideMarkerY(518, 170, DataBusY, value);
    ThroughControlUnit(518, value);
  }
}

void AnimateFetchToInstructionRegister(uint8_t value) {
  const int inside = ControlY() + 38;
  SlideMarkerY(500, 170, DataBusY, value);
  SlideMarkerX(500, DataBusY, 17, value);
  SlideMarkerY(17, DataBusY, inside, value);
  SlideMarkerX(17, inside, Origins().controlUnit.x + 232, value);
}

void AnimateFlagsToControlUnit(uint8_t value) {
  const int rx = RegistersX(), ry = RegistersY(), inside = ControlY() + 38;
  SlideMarkerX(rx + 105, ry + 137, rx + 55, value);
  SlideMarkerY(rx + 55, ry + 137, ry + 119, value);
  SlideMarkerX(rx + 55, ry + 119, 17, value);
  SlideMarkerY(17, ry + 119, inside, value);
  SlideMarkerX(17, inside, 50, value);
}

void AnimateToOperand(uint8_t source, uint8_t address, uint8_t value) {
  const int rx = RegistersX(), ry = RegistersY();
  if (source <= 6) {
    const int row = RowY(source);
    SlideMarkerX(rx + 105, row, rx + 55, value);
    SlideMarkerY(rx + 55, row, ry + 119, value);
    SlideMarkerX(rx + 55, ry + 119, 13, value);
    UpToOperand(ry + 119, value);
  } else if (source == 7 || source == 8) {
    const int x = CellX(address);
    if (InDataWindow(address)) SlideMarkerY(x, CellY(address), DataBusY, value);
    SlideMarkerX(x, DataBusY, 13, value);
    UpToOperand(DataBusY, value);
  } else {
    SlideMarkerY(518, 170, DataBusY, value);
    SlideMarkerX(518, DataBusY, 13, value);
    UpToOperand(DataBusY, value);
  }
}

void AnimateAToA2(uint8_t value) {
  const int rx = RegistersX(), ry = RegistersY();
  SlideMarkerX(rx + 105, ry + 10, rx + 55, value);
  SlideMarkerY(rx + 55, ry + 10, ry + 28, value);
  SlideMarkerX(rx + 55, ry + 28, rx + 105, value);
}

void AnimateAToDestination(uint8_t destination, uint8_t address, uint8_t value) {
  const int rx = RegistersX(), ry = RegistersY();
  SlideMarkerX(rx + 105, ry + 10, rx + 143, value);
  if (destination >= 1 && destination <= 5) {
    const int row = RowY(destination);
    SlideMarkerY(rx + 143, ry + 10, ry + 119, value);
    SlideMarkerX(rx + 143, ry + 119, rx + 55, value);
    SlideMarkerY(rx + 55, ry + 119, row, value);
    SlideMarkerX(rx + 55, row, rx + 105, value);
  } else if (destination == 7 || destination == 8) {
    const int x = CellX(address);
    SlideMarkerY(rx + 143, ry + 10, DataBusY, value);
    SlideMarkerX(rx + 143, DataBusY, x, value);
    if (InDataWindow(address)) SlideMarkerY(x, DataBusY, CellY(address), value);
  }
}

void AnimateAluToA(uint8_t value) {
  SlideMarkerX(AluX() + 145, RegistersY() + 10, RegistersX() + 105, value);
}

void AnimateAluToFlags(uint8_t value) {
  const int ax = AluX(), ay = AluY(), rx = RegistersX(), ry = RegistersY();
  SlideMarkerY(ax + 125, ay + 70, ry + 137, value);
  SlideMarkerX(ax + 125, ry + 137, rx + 105, value);
}
