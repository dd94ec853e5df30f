// The SDL window: shows the framebuffer through the palette, scaled by the
// largest whole factor that fits and letterboxed, and feeds the keys to the console.
#pragma once
#include <SDL.h>

#include <cstdint>
#include <string>
#include <vector>

class SdlScreen {
 public:
  SdlScreen() = default;
  ~SdlScreen();
  SdlScreen(const SdlScreen&) = delete;
  SdlScreen& operator=(const SdlScreen&) = delete;

  // Opens the window for a width x height framebuffer; `noDisplay` tells
  // whether the failure was the missing display itself.
  bool Open(int width, int height, bool hidden, std::string& error, bool& noDisplay);
  // Converts the framebuffer, uploads it and shows it.
  void ShowFrame();
  // Shows the frame only when the framebuffer or the window changed.
  void PresentIfChanged();
  // The window needs drawing again (exposed, resized).
  void MarkDirty() { dirty_ = true; }
  void ToggleFullscreen();
  void Close();

 private:
  bool EnsureTexture(int width, int height);
  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* texture_ = nullptr;
  int textureWidth_ = 0, textureHeight_ = 0;
  std::vector<uint32_t> rgb_;
  uint64_t shownVersion_ = 0;
  bool dirty_ = true;
  bool ownsSdl_ = false;
};

// DOS key bytes for an SDL key press (empty: none, or the key is handled as text input).
std::vector<uint8_t> DosBytesForKey(SDL_Keycode key, uint16_t mod);
