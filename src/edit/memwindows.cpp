// The windows of the SPEICHER block (diagram/blocks draws the block): the
// Codesegment window (11 lines around IP) and the Datensegment window (16 lines
// of 8 bytes). Everything is drawn relative to the memory block origin through
// ScaleX/ScaleY, so it works inside a zoom window.
#include "edit/memwindows.h"

#include "core/encoding.h"
#include "core/listing.h"
#include "core/machine.h"
#include "edit/codeline.h"
#include "platform/graphics.h"
#include "screen/graphics_setup.h"
#include "screen/windows.h"
#include "text/texts.h"

namespace {
constexpr int BreakpointColour = 4;  // red

int X(int v) { return ScaleX(Origins().memory.x + v); }
int Y(int v) { return ScaleY(Origins().memory.y + v); }

// The plain style fills the panel light grey; its probe pixel tells the styles apart.
bool PlainStyle() { return GetPixel(X(35), Y(6)) == 7; }

// A line band of either window: from one pixel inside the left frame to one inside the right.
void FillBand(int y1, int y2) { Bar(X(5) + 1, Y(y1), X(173) - 1, Y(y2)); }

// The line of the instruction at `address` (entries of 80h and above count as empty).
CodeWindowLine InstructionLine(bool marked, int address) {
  const uint8_t a = static_cast<uint8_t>(address);
  return {marked, a, OpcodeWordAt(Machine(), a), ListingEntry(Machine(), a)};
}
}  // namespace

void DrawCodeLine(bool marked, uint8_t line, uint8_t address, uint16_t opcodeWord,
                  const std::string& text) {
  SetTextJustify(LeftText, BottomText);
  SetFillStyle(EmptyFill, 0);
  if (marked) SetFillStyle(SolidFill, 11);
  if (PlainStyle()) SetFillStyle(SolidFill, 7);
  const int k = line;
  FillBand(60 + 11 * k, 70 + 11 * k);
  SetTextSize(5);
  OutTextXY(X(15), Y(68 + 11 * k), CodeLineText(address, opcodeWord, text));
  SetTextJustify(CenterText, BottomText);
  if (address < Machine().breakpoints.size() && Machine().breakpoints[address]) {
    // The breakpoint's mark: a red square before the address.
    SetFillStyle(SolidFill, BreakpointColour);
    Bar(X(8), Y(63 + 11 * k), X(12), Y(67 + 11 * k));
  }
}

void DrawDataLine(uint8_t markColumn, uint8_t line, uint8_t firstAddress, const uint8_t* bytes) {
  SetFillStyle(EmptyFill, 0);
  if (PlainStyle()) SetFillStyle(SolidFill, 7);
  const int k = line;
  FillBand(223 + 11 * k, 234 + 11 * k);
  if (markColumn != 0) {
    const int m = markColumn;
    SetFillStyle(SolidFill, 11);
    Bar(X(12 + 18 * m), Y(223 + 11 * k), X(26 + 18 * m), Y(234 + 11 * k));
  }
  SetTextSize(5);
  OutTextXY(X(88), Y(231 + 11 * k), DataLineText(firstAddress, bytes));
}

std::array<CodeWindowLine, 11> CodeWindowLines() {
  std::array<CodeWindowLine, 11> lines{};  // default: the no-instruction line 00:   00
  const int ip = Machine().current[SlotIP];
  const int end = ProgramEnd(Machine());
  // Lines 4 to 0: one instruction back each.
  int a = ip;
  for (int line = 4; line >= 0; --line) {
    if (--a < 1) continue;
    if (ListingEntry(Machine(), static_cast<unsigned>(a)).empty()) --a;
    lines[line] = InstructionLine(false, a);
  }
  // Lines 6 to 10: one instruction forward each.
  a = ip;
  for (int line = 6; line <= 10; ++line) {
    ++a;
    if (ListingEntry(Machine(), static_cast<unsigned>(a)).empty()) ++a;
    if (a <= end) lines[line] = InstructionLine(false, a);
  }
  lines[5] = InstructionLine(true, ip);
  return lines;
}

void RefreshCodeWindow() {
  const std::array<CodeWindowLine, 11> lines = CodeWindowLines();
  // Back lines first, then forward, then the marked line, as the window has always drawn them.
  static constexpr uint8_t kOrder[] = {4, 3, 2, 1, 0, 6, 7, 8, 9, 10, 5};
  for (uint8_t k : kOrder) {
    const CodeWindowLine& l = lines[k];
    DrawCodeLine(l.marked, k, l.address, l.opcodeWord, l.text);
  }
}

void RefreshDataWindow() {
  Machine().markedAddress = 0;  // every line is drawn unmarked
  for (int k = 0; k < 16; ++k) {
    const int first = DatensegmentStart + DatensegmentLineBytes * k;
    DrawDataLine(0, static_cast<uint8_t>(k), static_cast<uint8_t>(first), &Machine().memory[first]);
  }
}
