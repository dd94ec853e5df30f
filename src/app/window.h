// The SDL window: shows the framebuffer through the palette on the window's
// own surface, filling it by the largest scale that fits (letterboxed), and
// sends only the rectangles that changed since the last picture.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "app/sdl_library.h"
#include "app/window_picture.h"
#include "platform/console.h"
#include "platform/keymap.h"
#include "platform/pause_clock.h"

class SdlScreen {
 public:
  enum class Failure { None, NoLibrary, NoDisplay, Other };

  SdlScreen() = default;
  ~SdlScreen();
  SdlScreen(const SdlScreen&) = delete;
  SdlScreen& operator=(const SdlScreen&) = delete;

  // Loads SDL and opens the window for a logicalW x logicalH picture; on
  // failure `error` and `failure` say what went wrong. `fixedK` 1..4 fixes the factor.
  bool Open(int logicalW, int logicalH, bool hidden, int fixedK, std::string& error,
            Failure& failure);
  // The resolution factor chosen for the desktop at opening.
  int Factor() const { return factor_; }
  // Draws what changed since the last picture and sends it to the screen.
  void ShowFrame();
  // Shows the frame only when the framebuffer or the window changed.
  void PresentIfChanged();
  // The window needs drawing again (resized).
  void MarkDirty() { dirty_ = true; }
  // The window was uncovered: send the whole surface again.
  void MarkExposed() { exposed_ = true; }
  // The key whose name the picture shows at window point (x, y) or within a few
  // pixels of it; KeyId::None when there is none.
  KeyId KeyAt(int x, int y) const;
  // Full screen on or off; without a window manager a borderless window of the screen's size.
  void ToggleFullscreen();
  void Close();

 private:
  void RenderAll(SDL_Surface* surface);
  void RenderRects(SDL_Surface* surface, const std::vector<PixelRect>& changed);
  PixelRect RenderInto(SDL_Surface* surface, const PixelRect& changed);

  SDL_Window* window_ = nullptr;
  bool ownsSdl_ = false;
  int factor_ = 1;
  // What the surface shows: the frame it was drawn from, its palette, its place.
  SDL_Surface* surface_ = nullptr;
  int surfaceW_ = 0, surfaceH_ = 0;
  std::vector<uint8_t> shown_;
  int shownW_ = 0, shownH_ = 0;
  uint32_t shownPalette_[16] = {};
  PixelRect dest_;
  PictureScaler scaler_;
  std::vector<uint32_t> staging_;  // for surfaces that are not 8-bit-per-channel 32-bit
  uint64_t shownVersion_ = 0;
  bool dirty_ = true;
  bool exposed_ = false;
  // Full screen made by hand (no window manager): the window's place before it.
  bool ownFullscreen_ = false;
  int savedX_ = 0, savedY_ = 0, savedW_ = 0, savedH_ = 0;
};

// The console back end of the window: real time, events handled in every wait,
// pauses ending at chained deadlines.
class WindowConsole : public ConsoleBackend {
 public:
  explicit WindowConsole(SdlScreen& screen) : screen_(screen) {}
  void Present() override { screen_.PresentIfChanged(); }
  void WaitForInput(bool blocking) override;
  void Pause(int ms) override;

 private:
  void Handle(const SDL_Event& event);
  SdlScreen& screen_;
  PauseClock clock_;
};

// DOS key bytes for an SDL key press (empty: none, or the key is handled as text input).
std::vector<uint8_t> DosBytesForKey(SDL_Keycode key, uint16_t mod);
