// Our stand-in for the BGI graphics the program draws with: one indexed
// 16-colour framebuffer with a palette, the drawing state, and the drawing
// operations with the BGI meanings the rest of the program relies on.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/keymap.h"

// Adapter the platform pretends to have; chosen before InitGraph. An IBM 8514
// system also has VGA, so it takes the VGA and EGA drivers too.
enum class Adapter { Vga, Ega, Ibm8514 };
void SelectAdapter(Adapter adapter);
// Resolution factor k (1..4; other values are ignored) for the next InitGraph
// or SetGraphMode: the program keeps its coordinates (GetMaxX, GetMaxY), the
// frame has k x k pixels for each of them, lines are k pixels wide per pixel
// and text is drawn at k times the detail.
void SetResolutionFactor(int k);
// Factor of the frame in use (while graphics run), else the one set for the next mode.
int ResolutionFactor();

// Fill patterns, text justification and write modes in BGI numbering.
constexpr int EmptyFill = 0;
constexpr int SolidFill = 1;
constexpr int LeftText = 0, CenterText = 1, RightText = 2;
constexpr int BottomText = 0, TopText = 2;
constexpr int CopyPut = 0;
constexpr int SolidLine = 0;
constexpr int NormWidth = 1, ThickWidth = 3;

// Starts graphics: driver 0 detects (VGA 9, EGA 3 or IBM 8514 6) and takes its
// highest mode; a driver the adapter lacks leaves -2, a bad mode -10 in `driver`.
void InitGraph(int& driver, int& mode, const std::string& path);
// Highest mode number of the detected driver (VGA 2, EGA 1, IBM 8514 1).
int GetMaxMode();
// Switches mode (VGA 0: 640x200, 1: 640x350, 2: 640x480; EGA 0: 640x200, 1: 640x350;
// IBM 8514 0: 640x480, 1: 1024x768), clears and resets the drawing state.
void SetGraphMode(int mode);
// Mode in use.
int GetGraphMode();
// Largest x and y pixel coordinate of the mode.
int GetMaxX();
int GetMaxY();
// Makes palette entry `entry` show standard colour `color` (0..15).
void SetPalette(int entry, int color);
// Makes palette entry 0 show standard colour `color`.
void SetBkColor(int color);
// Drawing colour for lines, outlines and text.
void SetColor(int color);
// Only copy mode exists.
void SetWriteMode(int mode);
// Horizontal (left/centre) and vertical (bottom = baseline) text justification.
void SetTextJustify(int horiz, int vert);
// Font number and direction are accepted; text is always the stroked font, horizontal.
// charSize 0 keeps the user char size; n > 0 sets n/4 of the natural size.
void SetTextStyle(int font, int direction, int charSize);
// Text scale multx/divx horizontally, multy/divy vertically (1:1 is the natural size).
void SetUserCharSize(int multx, int divx, int multy, int divy);
// Solid lines only; thickness 1 or 3 pixels.
void SetLineStyle(int style, unsigned pattern, int thickness);
// EmptyFill (colour 0) or SolidFill with `color`.
void SetFillStyle(int pattern, int color);
// Line in the drawing colour and line thickness.
void Line(int x1, int y1, int x2, int y2);
// Current position, used by LineTo.
void MoveTo(int x, int y);
void LineTo(int x, int y);
// Outline of the rectangle in the drawing colour and line thickness.
void Rectangle(int x1, int y1, int x2, int y2);
// Filled rectangle in the fill, corners inclusive, no outline.
void Bar(int x1, int y1, int x2, int y2);
// Polygon of n points (x, y pairs), filled with the fill, outlined in the drawing colour.
void FillPoly(int n, const int* points);
// Whole screen to colour 0, current position to (0, 0).
void ClearDevice();
// Stroked text at (x, y) with the justification and char size in force.
void OutTextXY(int x, int y, const std::string& utf8Text);
// OutTextXY narrowed to at most `width` pixels: blank columns between the glyphs
// go first (one stays between any two), so every glyph keeps its form; only
// what they cannot give narrows the char size.
void OutTextNarrowed(int x, int y, const std::string& utf8Text, int width);
// Width in pixels of a text at the char size in force.
int TextWidth(const std::string& utf8Text);
// Colour number of a pixel; 0 outside the screen. Above factor 1 the colour
// most of its k x k frame pixels have.
int GetPixel(int x, int y);
// Bytes needed to hold the image of the rectangle, in frame pixels (4-byte
// header: uint16 width, uint16 height, little endian; then one byte per frame
// pixel). 0 when a side exceeds 65535 frame pixels.
std::size_t ImageSize(int x1, int y1, int x2, int y2);
// Copies the rectangle's frame pixels into `buffer` (ImageSize bytes); outside pixels read 0.
void GetImage(int x1, int y1, int x2, int y2, void* buffer);
// Puts an image taken by GetImage (or built as one, in frame pixels) with its
// top-left at program pixel (x, y), clipped; op 0 copy (1 xor, 2 or, 3 and, 4 not).
void PutImage(int x, int y, const void* buffer, int op);
// An image of program pixels (as GetImage takes at factor 1) with each pixel
// k x k, for PutImage on a frame at factor k.
std::vector<uint8_t> EnlargedImage(const std::vector<uint8_t>& image, int k);
// Ends graphics.
void CloseGraph();

// ---- key names in the picture, for clicks and taps ----
// A key name the program wrote ("<F2>Schritt", "<ESC>"), in frame pixels.
struct KeyPlace {
  KeyId key;
  int x, y, w, h;
};
// The key names the frame shows as they were drawn (covered or cleared ones
// are gone), newest first.
std::vector<KeyPlace> ShownKeyPlaces();
// The key of the shown name at frame pixel (x, y), else of the nearest one
// less than `reach` frame pixels away; KeyId::None when there is none.
KeyId KeyAtFramePixel(int x, int y, int reach);

// ---- access for the back ends and tests ----
// Framebuffer width/height in frame pixels: the mode's size times the
// resolution factor (0 before InitGraph).
int FrameWidth();
int FrameHeight();
// One colour number per frame pixel, row by row.
const uint8_t* FramePixels();
// RGB (0xRRGGBB) that palette entry `entry` shows.
uint32_t PaletteRgb(int entry);
// Counter that changes with every drawing operation; back ends present when it moved.
uint64_t FrameVersion();
// Converts the whole framebuffer through the palette into 0xRRGGBB pixels.
void FrameToRgb(uint32_t* out);
// Ink tracking (tests): while on, every frame pixel remembers what drew it
// last: n > 0 the n-th text drawn since tracking was turned on; a negative
// number a line or an outline (of a rectangle or a polygon: box edges, the
// edges of buses and arrowheads), -(1 + the number of texts drawn before it);
// kInkOfFill a fill, an image, the clearing or nothing. Turning it on or off
// forgets what was drawn.
constexpr int kInkOfFill = 0;
void TrackInk(bool on);
// What drew a frame pixel last (kInkOfFill outside the frame or while not tracking).
int InkOwner(int frameX, int frameY);
// Number of texts drawn since tracking was turned on (or the graphics reset).
int TrackedTextCount();
// The text of owner n > 0; empty for any other owner.
std::string TrackedText(int owner);
// True when no pixel of text n has been drawn over since, but by lines: a
// text partly under a window (or drawn again) is not whole.
bool TrackedTextWhole(int owner);
