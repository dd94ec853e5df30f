// Graphics start-up and shut-down, the virtual 640 x 480 plane and its
// scaling with the zoom state, text sizes, the screen frame, the menu lines,
// the file-name box and the byte texts.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

// Zoom state: divisors, device origin and the window slot drawn into (10: none).
struct ZoomState {
  uint8_t x = 10, y = 10;
  int16_t originX = 0, originY = 0;
  uint8_t window = 10;
};

struct GraphicsState {
  int16_t deviceWidth = 0;
  int16_t deviceHeight = 0;
  ZoomState zoom;
  uint8_t textSizeDivisor = 5;
  int16_t lineThickness = 1;
  // valueBuffers[0]: the value marker image; [1..6]: the background strips.
  std::array<std::vector<uint8_t>, 7> valueBuffers;
};
// The scaling and zoom state of the simulator bound on this thread.
GraphicsState& Graphics();

// Last text written to each menu line 0..21 ("" when cleared); kept for the state dump.
std::array<std::string, 22>& MenuLineTexts();

// Registers the drivers, font and the five built-in images.
void RegisterDrivers();
// Starts the graphics; returns the driver and mode in use.
void StartGraphics(int16_t& driver, int16_t& mode, const std::string& driverPath);
// Frees the value buffers and closes the graphics.
void StopGraphics();
// Virtual to device coordinates, following the zoom state.
int32_t ScaleX(int32_t v);
int32_t ScaleY(int32_t v);
// Virtual to device coordinates on the whole screen.
int32_t ScreenX(int32_t v);
int32_t ScreenY(int32_t v);
// Text size n (n/5 of the natural size on a 640-wide screen), zoomed.
void SetTextSize(uint8_t n);
// Clears the picture (or the zoom window's interior) and draws the header rules.
void ClearWorkArea();
// Draws the grey CPU and SPEICHER areas with their titles.
void DrawScreenFrame();
// Clears menu line `line` and writes `text` centred at `size` (narrowed to the
// band; outside the German edition two blank columns inside the screen's edge).
void WriteMenuLine(uint8_t line, uint8_t size, const std::string& text);
// As WriteMenuLine, for a notice shown over a menu line: narrowed, it keeps
// two blank columns before the screen's edge in every edition.
void WriteMenuNotice(uint8_t line, uint8_t size, const std::string& text);
// Clears the file-name box and writes `text` centred.
void ShowFileName(const std::string& text);
// True while a zoom window is current and its slot is open.
bool ZoomWindowActive();

// The user char size that SetTextSize(n) sets in the present zoom state.
struct CharSize {
  int multX = 0, divX = 1, multY = 0, divY = 1;
};
CharSize TextSizeFor(uint8_t n);
// The end of `text` that is at most `width` pixels wide at the char size in
// force: leading characters are dropped until it fits (the text itself if it does).
std::string FitTextEnd(const std::string& text, int width);
// Writes `text` centred at (centre, baseline) at `size`, kept within `width`
// pixels: padding blanks at the end go first, a text at most a quarter too
// wide is narrowed horizontally, a wider one shows its end (FitTextEnd).
void OutTextFitted(int32_t centre, int32_t baseline, int32_t width, const std::string& text,
                   const CharSize& size);
// Image registered by RegisterDrivers: 1..4 the credit images, 5 the marker image.
const std::vector<uint8_t>& RegisteredImage(int number);
