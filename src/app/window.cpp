// The window front door: SDL2 window, renderer and key mapping, and the
// console back end that presents inside every wait.
#include "app/window.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <exception>
#include <iostream>

#include "app/keyscript.h"
#include "app/run_window.h"
#include "app/session.h"
#include "app/state_json.h"
#include "control/menus.h"
#include "control/pace.h"
#include "platform/console.h"
#include "platform/dosfiles.h"
#include "platform/graphics.h"

SdlScreen::~SdlScreen() { Close(); }

// Starts SDL video. Display libraries that SDL tries and rejects print their own
// complaints to stderr; the reason SDL reports is shown instead, in one line.
static int InitVideoQuietly() {
  std::fflush(stderr);
  int saved = dup(2);
  int devNull = open("/dev/null", O_WRONLY | O_CLOEXEC);
  if (saved >= 0 && devNull >= 0) dup2(devNull, 2);
  int rc = SDL_InitSubSystem(SDL_INIT_VIDEO);
  if (saved >= 0 && devNull >= 0) dup2(saved, 2);
  if (devNull >= 0) close(devNull);
  if (saved >= 0) close(saved);
  return rc;
}

bool SdlScreen::Open(int width, int height, bool hidden, std::string& error, bool& noDisplay) {
  noDisplay = false;
  if (!SDL_WasInit(SDL_INIT_VIDEO)) {
    if (InitVideoQuietly() != 0) {
      error = SDL_GetError();
      noDisplay = true;
      return false;
    }
    ownsSdl_ = true;
  }
  // SDL falls back to drivers that show nothing; accept them only when asked for by name.
  const char* driver = SDL_GetCurrentVideoDriver();
  std::string name = driver ? driver : "";
  if ((name == "offscreen" || name == "dummy") && !SDL_getenv("SDL_VIDEODRIVER")) {
    error = "no screen found, only SDL's " + name + " video driver";
    noDisplay = true;
    Close();
    return false;
  }
  // The largest whole factor that fits the desktop's usable area.
  int factor = 1;
  SDL_Rect usable;
  if (!hidden && SDL_GetDisplayUsableBounds(0, &usable) == 0 && width > 0 && height > 0)
    factor = std::max(1, std::min(usable.w / width, (usable.h - 40) / height));
  Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | (hidden ? SDL_WINDOW_HIDDEN : 0);
  window_ = SDL_CreateWindow("cpusim", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                             width * factor, height * factor, flags);
  if (!window_) {
    error = SDL_GetError();
    noDisplay = true;
    Close();
    return false;
  }
  SDL_SetWindowMinimumSize(window_, std::max(1, width / 4), std::max(1, height / 4));
  renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED);
  if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
  if (!renderer_) {
    error = SDL_GetError();
    Close();
    return false;
  }
  if (!EnsureTexture(width, height)) {
    error = SDL_GetError();
    Close();
    return false;
  }
  dirty_ = true;
  return true;
}

bool SdlScreen::EnsureTexture(int width, int height) {
  if (texture_ && width == textureWidth_ && height == textureHeight_) return true;
  if (texture_) SDL_DestroyTexture(texture_);
  texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING,
                               width, height);
  textureWidth_ = texture_ ? width : 0;
  textureHeight_ = texture_ ? height : 0;
  return texture_ != nullptr;
}

void SdlScreen::ShowFrame() {
  if (!renderer_) return;
  int w = FrameWidth(), h = FrameHeight();
  bool haveFrame = w > 0 && h > 0 && FramePixels() && EnsureTexture(w, h);
  if (haveFrame) {
    void* pixels = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(texture_, nullptr, &pixels, &pitch) == 0) {
      if (pitch == w * 4) {
        FrameToRgb(static_cast<uint32_t*>(pixels));
      } else {
        rgb_.resize(static_cast<std::size_t>(w) * h);
        FrameToRgb(rgb_.data());
        for (int y = 0; y < h; y++)
          std::copy_n(rgb_.data() + static_cast<std::size_t>(y) * w, w,
                      reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(pixels) + y * pitch));
      }
      SDL_UnlockTexture(texture_);
    }
  }
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  SDL_RenderClear(renderer_);
  if (haveFrame) {
    int outW = 0, outH = 0;
    SDL_GetRendererOutputSize(renderer_, &outW, &outH);
    // Whole factors where they fit; a window smaller than the frame shrinks it.
    int factor = std::min(outW / w, outH / h);
    SDL_Rect dest;
    if (factor >= 1) {
      dest.w = w * factor;
      dest.h = h * factor;
    } else {
      double scale = std::min(static_cast<double>(outW) / w, static_cast<double>(outH) / h);
      dest.w = std::max(1, static_cast<int>(w * scale));
      dest.h = std::max(1, static_cast<int>(h * scale));
    }
    dest.x = (outW - dest.w) / 2;
    dest.y = (outH - dest.h) / 2;
    SDL_RenderCopy(renderer_, texture_, nullptr, &dest);
  }
  SDL_RenderPresent(renderer_);
  shownVersion_ = FrameVersion();
  dirty_ = false;
}

void SdlScreen::PresentIfChanged() {
  if (const char* title = TakeNewWindowTitle(); title && window_) SDL_SetWindowTitle(window_, title);
  if (dirty_ || FrameVersion() != shownVersion_) ShowFrame();
}

void SdlScreen::ToggleFullscreen() {
  if (!window_) return;
  bool full = SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP;
  SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
  dirty_ = true;
}

void SdlScreen::Close() {
  if (texture_) SDL_DestroyTexture(texture_);
  if (renderer_) SDL_DestroyRenderer(renderer_);
  if (window_) SDL_DestroyWindow(window_);
  texture_ = nullptr;
  renderer_ = nullptr;
  window_ = nullptr;
  textureWidth_ = textureHeight_ = 0;
  if (ownsSdl_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
  ownsSdl_ = false;
}

std::vector<uint8_t> DosBytesForKey(SDL_Keycode key, uint16_t mod) {
  bool numLock = mod & KMOD_NUM;
  auto ext = [](uint8_t code) { return std::vector<uint8_t>{0x00, code}; };
  if (key >= SDLK_F1 && key <= SDLK_F10) {
    // As the PC keyboard gives them: Alt, Ctrl and Shift each have their own ten codes.
    uint8_t first = (mod & KMOD_ALT)     ? 0x68
                    : (mod & KMOD_CTRL)  ? Key::CtrlF1
                    : (mod & KMOD_SHIFT) ? 0x54
                                         : Key::F1;
    return ext(static_cast<uint8_t>(first + (key - SDLK_F1)));
  }
  switch (key) {
    case SDLK_HOME: return ext(Key::Home);
    case SDLK_UP: return ext(Key::Up);
    case SDLK_PAGEUP: return ext(Key::PgUp);
    case SDLK_LEFT: return ext(Key::Left);
    case SDLK_RIGHT: return ext(Key::Right);
    case SDLK_END: return ext(Key::End);
    case SDLK_DOWN: return ext(Key::Down);
    case SDLK_PAGEDOWN: return ext(Key::PgDn);
    case SDLK_INSERT: return ext(Key::Ins);
    case SDLK_DELETE: return ext(Key::Del);
    case SDLK_ESCAPE: return {Key::Esc};
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return {Key::Enter};
    case SDLK_BACKSPACE: return {Key::Backspace};
    case SDLK_TAB: return {Key::Tab};
    default: break;
  }
  // The keypad without Num Lock works as the cursor block.
  if (!numLock) {
    switch (key) {
      case SDLK_KP_7: return ext(Key::Home);
      case SDLK_KP_8: return ext(Key::Up);
      case SDLK_KP_9: return ext(Key::PgUp);
      case SDLK_KP_4: return ext(Key::Left);
      case SDLK_KP_6: return ext(Key::Right);
      case SDLK_KP_1: return ext(Key::End);
      case SDLK_KP_2: return ext(Key::Down);
      case SDLK_KP_3: return ext(Key::PgDn);
      case SDLK_KP_0: return ext(Key::Ins);
      case SDLK_KP_PERIOD: return ext(Key::Del);
      default: break;
    }
  }
  return {};
}

namespace {

// The console back end of the window: real time, events pumped in every wait.
class WindowBackend : public ConsoleBackend {
 public:
  explicit WindowBackend(SdlScreen& screen) : screen_(screen) {}

  void Present() override { screen_.PresentIfChanged(); }

  void WaitForInput(bool blocking) override {
    SDL_Event event;
    if (!blocking) {
      // A poll: take what is pending; wait briefly so that polling loops do not spin.
      if (SDL_WaitEventTimeout(&event, 5)) Handle(event);
      while (SDL_PollEvent(&event)) Handle(event);
      screen_.PresentIfChanged();
      return;
    }
    while (QueuedKeyCount() == 0) {
      if (SDL_WaitEventTimeout(&event, 250)) Handle(event);
      screen_.PresentIfChanged();
    }
  }

  void Pause(int ms) override {
    Uint64 deadline = SDL_GetTicks64() + static_cast<Uint64>(std::max(ms, 0));
    SDL_Event event;
    for (;;) {
      Uint64 now = SDL_GetTicks64();
      if (now >= deadline) break;
      if (SDL_WaitEventTimeout(&event, static_cast<int>(deadline - now))) Handle(event);
    }
    screen_.PresentIfChanged();
  }

 private:
  void Handle(const SDL_Event& event) {
    switch (event.type) {
      case SDL_QUIT:
        RequestClose();  // the program's handler decides; may throw ProgramQuit
        break;
      case SDL_WINDOWEVENT:
        if (event.window.event == SDL_WINDOWEVENT_EXPOSED ||
            event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
          screen_.MarkDirty();
        break;
      case SDL_KEYDOWN:
        if (event.key.keysym.sym == SDLK_F11) {
          screen_.ToggleFullscreen();
        } else {
          PushKeyBytes(DosBytesForKey(event.key.keysym.sym, event.key.keysym.mod));
        }
        break;
      case SDL_TEXTINPUT: {
        // Printable characters arrive as text, so the keyboard layout is respected.
        std::vector<uint8_t> bytes;
        std::string ignored;
        std::string text = event.text.text;
        for (std::size_t i = 0; i < text.size();) {
          std::size_t len = 1;
          unsigned char c = static_cast<unsigned char>(text[i]);
          if (c >= 0xF0) len = 4;
          else if (c >= 0xE0) len = 3;
          else if (c >= 0xC0) len = 2;
          Utf8ToDosBytes(text.substr(i, len), bytes, ignored);  // characters without a key are dropped
          i += len;
        }
        PushKeyBytes(bytes);
        break;
      }
      default:
        break;
    }
  }

  SdlScreen& screen_;
};

}  // namespace

int RunWindow(const RunOptions& options) {
  ResetAllModules();
  if (options.ega) SelectAdapter(Adapter::Ega);
  SetTempo(options.tempoMs);
  std::vector<std::string> args{"cpusim"};
  if (!options.program.empty()) args.push_back(options.program);
  SetParamStrings(args);

  SdlScreen screen;
  std::string error;
  bool noDisplay = false;
  if (!screen.Open(640, options.ega ? 350 : 480, false, error, noDisplay)) {
    if (noDisplay)
      std::cerr << "cpusim: no display available (" << error
                << "); use --headless to run without a window\n";
    else
      std::cerr << "cpusim: cannot open the window (" << error << ")\n";
    return 1;
  }
  SDL_StartTextInput();
  WindowBackend backend(screen);
  SetConsoleBackend(&backend);
  int rc = 0;
  try {
    rc = RunCpusim();
    SetProgramRunEnded(true);
  } catch (const ProgramQuit&) {
    SetProgramRunEnded(true);
  } catch (const std::exception& e) {
    std::cerr << "cpusim: the program failed: " << e.what() << "\n";
    rc = 1;
  }
  SetConsoleBackend(nullptr);
  screen.Close();
  std::cout << TextScreenOutput() << std::flush;
  return rc;
}
