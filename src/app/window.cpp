// The window front door: the SDL2 window, its key mapping, and the console
// back end that presents inside every wait.
#include "app/window.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <exception>
#include <iostream>

#include "app/run_setup.h"
#include "app/run_window.h"
#include "app/session.h"
#include "app/simulator.h"
#include "app/state_json.h"
#include "app/x11_screen.h"
#include "control/menus.h"
#include "control/pace.h"
#include "platform/console.h"
#include "platform/dosfiles.h"
#include "platform/graphics.h"
#include "platform/keymap.h"
#include "platform/pause_clock.h"
#include "text/texts.h"

SdlScreen::~SdlScreen() { Close(); }

// Starts SDL video. Display libraries that SDL tries and rejects print their own
// complaints to stderr; the reason SDL reports is shown instead, in one line.
static int InitVideoQuietly() {
  std::fflush(stderr);
  int saved = dup(2);
  int devNull = open("/dev/null", O_WRONLY | O_CLOEXEC);
  if (saved >= 0 && devNull >= 0) dup2(devNull, 2);
  int rc = Sdl().InitSubSystem(SDL_INIT_VIDEO);
  if (saved >= 0 && devNull >= 0) dup2(saved, 2);
  if (devNull >= 0) close(devNull);
  if (saved >= 0) close(saved);
  return rc;
}

// Room for the title bar and frame that a window manager adds.
constexpr int DecorationHeight = 40;

bool SdlScreen::Open(int logicalW, int logicalH, bool hidden, int fixedK, std::string& error,
                     Failure& failure) {
  failure = Failure::None;
  if (!LoadSdlLibrary(error)) {
    failure = Failure::NoLibrary;
    return false;
  }
  const SdlLibrary& sdl = Sdl();
  // The window's own surface, drawn here: no GL stack behind it.
  sdl.SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  if (!sdl.WasInit(SDL_INIT_VIDEO)) {
    if (InitVideoQuietly() != 0) {
      error = sdl.GetError();
      failure = Failure::NoDisplay;
      return false;
    }
    ownsSdl_ = true;
  }
  // SDL falls back to drivers that show nothing; accept them only when asked for by name.
  const char* driver = sdl.GetCurrentVideoDriver();
  std::string name = driver ? driver : "";
  if ((name == "offscreen" || name == "dummy") && !sdl.getenv("SDL_VIDEODRIVER")) {
    error = "no screen found, only SDL's " + name + " video driver";
    failure = Failure::NoDisplay;
    Close();
    return false;
  }
  // The graphics draw at the factor of the largest picture the desktop can show
  // (full screen), reduced by area averaging wherever it is shown smaller. The
  // window opens at that factor where it fits the usable area, else filling it.
  // A fixed factor keeps the window at the largest whole size that fits.
  int openW = logicalW, openH = logicalH;
  SDL_Rect usable, screen;
  const bool measured =
      !hidden && logicalW > 0 && logicalH > 0 && sdl.GetDisplayUsableBounds(0, &usable) == 0;
  if (measured && fixedK == 0 && sdl.GetDisplayBounds(0, &screen) == 0) {
    factor_ = FillFactor(screen.w, screen.h, logicalW, logicalH);
    const int roomW = usable.w, roomH = usable.h - DecorationHeight;
    if (logicalW * factor_ <= roomW && logicalH * factor_ <= roomH) {
      openW = logicalW * factor_;
      openH = logicalH * factor_;
    } else if (roomW > 0 && roomH > 0) {
      PixelRect fill = FitPicture(roomW, roomH, logicalW, logicalH);
      openW = fill.w;
      openH = fill.h;
    }
  } else {
    int whole = 1;
    if (measured)
      whole = std::max(1, std::min(usable.w / logicalW, (usable.h - DecorationHeight) / logicalH));
    factor_ =
        ChooseResolutionFactor(logicalW * whole, logicalH * whole, logicalW, logicalH, fixedK);
    openW = logicalW * whole;
    openH = logicalH * whole;
  }
  Uint32 flags = SDL_WINDOW_RESIZABLE | (hidden ? SDL_WINDOW_HIDDEN : 0);
  window_ = sdl.CreateWindow("cpusim", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, openW, openH,
                             flags);
  if (!window_) {
    error = sdl.GetError();
    failure = Failure::NoDisplay;
    Close();
    return false;
  }
  sdl.SetWindowMinimumSize(window_, std::max(1, logicalW / 4), std::max(1, logicalH / 4));
  if (!sdl.GetWindowSurface(window_)) {
    error = sdl.GetError();
    failure = Failure::Other;
    Close();
    return false;
  }
  dirty_ = true;
  return true;
}

// Where the colours go in a surface of 8-bit channels in 32-bit pixels; false for other layouts.
static bool PackingOf(const SDL_PixelFormat& format, PixelPacking& packing) {
  if (format.BytesPerPixel != 4) return false;
  if (format.Rmask != (0xFFu << format.Rshift) || format.Gmask != (0xFFu << format.Gshift) ||
      format.Bmask != (0xFFu << format.Bshift))
    return false;
  packing.redShift = format.Rshift;
  packing.greenShift = format.Gshift;
  packing.blueShift = format.Bshift;
  packing.opaque = format.Amask;
  return true;
}

PixelRect SdlScreen::RenderInto(SDL_Surface* surface, const PixelRect& changed) {
  uint32_t palette[16];
  for (int i = 0; i < 16; i++) palette[i] = PaletteRgb(i);
  PixelPacking packing;
  if (PackingOf(*surface->format, packing)) {
    auto* origin = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(surface->pixels) +
                                               static_cast<std::size_t>(dest_.y) * surface->pitch) +
                   dest_.x;
    return scaler_.Render(FramePixels(), palette, packing, changed, origin, surface->pitch / 4);
  }
  // Other layouts: drawn as 0xRRGGBB, then converted by SDL.
  staging_.resize(static_cast<std::size_t>(dest_.w) * dest_.h);
  PixelRect done =
      scaler_.Render(FramePixels(), palette, PixelPacking{}, changed, staging_.data(), dest_.w);
  if (done.w > 0 && done.h > 0) {
    const uint32_t* from = staging_.data() + static_cast<std::size_t>(done.y) * dest_.w + done.x;
    uint8_t* to = static_cast<uint8_t*>(surface->pixels) +
                  static_cast<std::size_t>(dest_.y + done.y) * surface->pitch +
                  static_cast<std::size_t>(dest_.x + done.x) * surface->format->BytesPerPixel;
    Sdl().ConvertPixels(done.w, done.h, SDL_PIXELFORMAT_XRGB8888, from, dest_.w * 4,
                        surface->format->format, to, surface->pitch);
  }
  return done;
}

void SdlScreen::RenderAll(SDL_Surface* surface) {
  const SdlLibrary& sdl = Sdl();
  int w = FrameWidth(), h = FrameHeight();
  const Uint32 black = sdl.MapRGB(surface->format, 0, 0, 0);
  if (w > 0 && h > 0 && FramePixels()) {
    dest_ = FitPicture(surface->w, surface->h, w, h);
    // The bars beside and above/below the picture.
    const SDL_Rect bars[] = {{0, 0, surface->w, dest_.y},
                             {0, dest_.y + dest_.h, surface->w, surface->h - dest_.y - dest_.h},
                             {0, dest_.y, dest_.x, dest_.h},
                             {dest_.x + dest_.w, dest_.y, surface->w - dest_.x - dest_.w, dest_.h}};
    for (const SDL_Rect& bar : bars)
      if (bar.w > 0 && bar.h > 0) sdl.FillRect(surface, &bar, black);
    scaler_.Prepare(w, h, dest_.w, dest_.h);
    RenderInto(surface, {0, 0, w, h});
    shown_.assign(FramePixels(), FramePixels() + static_cast<std::size_t>(w) * h);
  } else {
    sdl.FillRect(surface, nullptr, black);
    dest_ = {};
    shown_.clear();
  }
  shownW_ = w;
  shownH_ = h;
  for (int i = 0; i < 16; i++) shownPalette_[i] = PaletteRgb(i);
}

void SdlScreen::RenderRects(SDL_Surface* surface, const std::vector<PixelRect>& changed) {
  std::vector<SDL_Rect> sent;
  const uint8_t* pixels = FramePixels();
  for (const PixelRect& r : changed) {
    PixelRect done = RenderInto(surface, r);
    if (done.w > 0 && done.h > 0)
      sent.push_back({dest_.x + done.x, dest_.y + done.y, done.w, done.h});
    for (int y = r.y; y < r.y + r.h; y++) {
      std::size_t at = static_cast<std::size_t>(y) * shownW_ + r.x;
      std::copy_n(pixels + at, r.w, shown_.data() + at);
    }
  }
  if (!sent.empty())
    Sdl().UpdateWindowSurfaceRects(window_, sent.data(), static_cast<int>(sent.size()));
}

void SdlScreen::ShowFrame() {
  if (!window_) return;
  const SdlLibrary& sdl = Sdl();
  SDL_Surface* surface = sdl.GetWindowSurface(window_);
  if (!surface) return;
  int w = FrameWidth(), h = FrameHeight();
  bool same = !dirty_ && surface == surface_ && surface->w == surfaceW_ &&
              surface->h == surfaceH_ && w == shownW_ && h == shownH_ && (w == 0 || FramePixels());
  for (int i = 0; same && i < 16; i++) same = shownPalette_[i] == PaletteRgb(i);
  bool locked = SDL_MUSTLOCK(surface) && sdl.LockSurface(surface) == 0;
  if (!same) {
    RenderAll(surface);
    surface_ = surface;
    surfaceW_ = surface->w;
    surfaceH_ = surface->h;
    if (locked) sdl.UnlockSurface(surface);
    sdl.UpdateWindowSurface(window_);
  } else {
    std::vector<PixelRect> changed;
    if (w > 0 && h > 0) changed = ChangedRects(shown_.data(), FramePixels(), w, h);
    if (!changed.empty()) RenderRects(surface, changed);
    if (locked) sdl.UnlockSurface(surface);
    if (exposed_) sdl.UpdateWindowSurface(window_);
  }
  shownVersion_ = FrameVersion();
  dirty_ = false;
  exposed_ = false;
}

void SdlScreen::PresentIfChanged() {
  if (const char* title = TakeNewWindowTitle(); title && window_)
    Sdl().SetWindowTitle(window_, title);
  if (dirty_ || exposed_ || FrameVersion() != shownVersion_) ShowFrame();
}

// How far beside a key name a click still counts, in window pixels.
constexpr int ClickReach = 4;

KeyId SdlScreen::KeyAt(int x, int y) const {
  const int w = FrameWidth(), h = FrameHeight();
  int fx = 0, fy = 0;
  if (w != shownW_ || h != shownH_ || !FramePixelAt(dest_, w, h, x, y, fx, fy)) return KeyId::None;
  const int reach = std::max(1, ClickReach * w / std::max(1, dest_.w));
  return KeyAtFramePixel(fx, fy, reach);
}

void SdlScreen::ToggleFullscreen() {
  if (!window_) return;
  const SdlLibrary& sdl = Sdl();
  dirty_ = true;
  if (ownFullscreen_) {
    ownFullscreen_ = false;
    sdl.SetWindowBordered(window_, SDL_TRUE);
    sdl.SetWindowSize(window_, savedW_, savedH_);
    sdl.SetWindowPosition(window_, savedX_, savedY_);
    return;
  }
  if (sdl.GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) {
    sdl.SetWindowFullscreen(window_, 0);
    return;
  }
  SDL_Rect screen;
  if (WithoutWindowManager(window_) &&
      sdl.GetDisplayBounds(std::max(sdl.GetWindowDisplayIndex(window_), 0), &screen) == 0) {
    // Nobody would answer a full-screen request: a borderless window of the screen's size.
    sdl.GetWindowPosition(window_, &savedX_, &savedY_);
    sdl.GetWindowSize(window_, &savedW_, &savedH_);
    ownFullscreen_ = true;
    sdl.SetWindowBordered(window_, SDL_FALSE);
    sdl.SetWindowPosition(window_, screen.x, screen.y);
    sdl.SetWindowSize(window_, screen.w, screen.h);
    sdl.RaiseWindow(window_);
    return;
  }
  sdl.SetWindowFullscreen(window_, SDL_WINDOW_FULLSCREEN_DESKTOP);
}

void SdlScreen::Close() {
  const SdlLibrary& sdl = Sdl();
  if (window_) sdl.DestroyWindow(window_);
  window_ = nullptr;
  surface_ = nullptr;
  surfaceW_ = surfaceH_ = 0;
  shown_.clear();
  shownW_ = shownH_ = 0;
  ownFullscreen_ = false;
  if (ownsSdl_) sdl.QuitSubSystem(SDL_INIT_VIDEO);
  ownsSdl_ = false;
}

// The neutral key of an SDL key; the keypad without Num Lock works as the cursor block.
static KeyId NeutralKey(SDL_Keycode key, bool numLock) {
  switch (key) {
    case SDLK_F1: return KeyId::F1;
    case SDLK_F2: return KeyId::F2;
    case SDLK_F3: return KeyId::F3;
    case SDLK_F4: return KeyId::F4;
    case SDLK_F5: return KeyId::F5;
    case SDLK_F6: return KeyId::F6;
    case SDLK_F7: return KeyId::F7;
    case SDLK_F8: return KeyId::F8;
    case SDLK_F9: return KeyId::F9;
    case SDLK_F10: return KeyId::F10;
    case SDLK_HOME: return KeyId::Home;
    case SDLK_UP: return KeyId::Up;
    case SDLK_PAGEUP: return KeyId::PgUp;
    case SDLK_LEFT: return KeyId::Left;
    case SDLK_RIGHT: return KeyId::Right;
    case SDLK_END: return KeyId::End;
    case SDLK_DOWN: return KeyId::Down;
    case SDLK_PAGEDOWN: return KeyId::PgDn;
    case SDLK_INSERT: return KeyId::Ins;
    case SDLK_DELETE: return KeyId::Del;
    case SDLK_ESCAPE: return KeyId::Esc;
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return KeyId::Enter;
    case SDLK_BACKSPACE: return KeyId::Backspace;
    case SDLK_TAB: return KeyId::Tab;
    default: break;
  }
  if (numLock) return KeyId::None;
  switch (key) {
    case SDLK_KP_7: return KeyId::Home;
    case SDLK_KP_8: return KeyId::Up;
    case SDLK_KP_9: return KeyId::PgUp;
    case SDLK_KP_4: return KeyId::Left;
    case SDLK_KP_6: return KeyId::Right;
    case SDLK_KP_1: return KeyId::End;
    case SDLK_KP_2: return KeyId::Down;
    case SDLK_KP_3: return KeyId::PgDn;
    case SDLK_KP_0: return KeyId::Ins;
    case SDLK_KP_PERIOD: return KeyId::Del;
    default: return KeyId::None;
  }
}

std::vector<uint8_t> DosBytesForKey(SDL_Keycode key, uint16_t mod) {
  KeyMods mods{(mod & KMOD_SHIFT) != 0, (mod & KMOD_CTRL) != 0, (mod & KMOD_ALT) != 0};
  return DosBytesForKeyId(NeutralKey(key, mod & KMOD_NUM), mods);
}

void WindowConsole::WaitForInput(bool blocking) {
  SDL_Event event;
  if (!blocking) {
    // A poll: take what is pending; wait briefly so that polling loops do not spin.
    if (Sdl().WaitEventTimeout(&event, 5)) Handle(event);
    while (Sdl().PollEvent(&event)) Handle(event);
    screen_.PresentIfChanged();
    return;
  }
  clock_.Restart();
  while (QueuedKeyCount() == 0) {
    if (Sdl().WaitEventTimeout(&event, 250)) Handle(event);
    screen_.PresentIfChanged();
  }
}

void WindowConsole::Pause(int ms) {
  const int64_t deadline = clock_.Deadline(SteadyMicros(), ms);
  SDL_Event event;
  for (;;) {
    int64_t left = deadline - SteadyMicros();
    if (left <= 0) break;
    // Whole milliseconds, rounded up: waking early would only spin once more.
    if (Sdl().WaitEventTimeout(&event, static_cast<int>((left + 999) / 1000))) Handle(event);
  }
  screen_.PresentIfChanged();
}

void WindowConsole::Handle(const SDL_Event& event) {
  switch (event.type) {
    case SDL_QUIT:
      RequestClose();  // the program's handler decides; may throw ProgramQuit
      break;
    case SDL_WINDOWEVENT:
      if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) screen_.MarkDirty();
      if (event.window.event == SDL_WINDOWEVENT_EXPOSED) screen_.MarkExposed();
      break;
    case SDL_KEYDOWN:
      if (event.key.keysym.sym == SDLK_F11) {
        screen_.ToggleFullscreen();
      } else {
        PushKeyBytes(DosBytesForKey(event.key.keysym.sym, event.key.keysym.mod));
      }
      break;
    case SDL_MOUSEBUTTONDOWN:
      // A click (or a tap, which SDL reports as one) on a key name presses the key.
      if (event.button.button == SDL_BUTTON_LEFT)
        PushKeyBytes(DosBytesForKeyId(screen_.KeyAt(event.button.x, event.button.y), {}));
      break;
    case SDL_TEXTINPUT:
      // Printable characters arrive as text, so the keyboard layout is respected;
      // characters without a key are dropped.
      PushKeyBytes(TypedTextToDosBytes(event.text.text));
      break;
    default: break;
  }
}

int RunWindow(const RunOptions& options) {
  Simulator simulator;  // the state the program starts in
  return RunWindow(options, simulator);
}

int RunWindow(const RunOptions& options, Simulator& simulator) {
  SimulatorScope bound(simulator);
  PrepareRun(options);  // the factor is the window's once it is open

  SdlScreen screen;
  std::string error;
  SdlScreen::Failure failure = SdlScreen::Failure::None;
  if (!screen.Open(640, options.ega ? 350 : 480, false, options.scaleFixed ? options.scale : 0,
                   error, failure)) {
    if (failure == SdlScreen::Failure::NoLibrary)
      std::cerr << SdlMissingLine(error) << "\n";
    else if (failure == SdlScreen::Failure::NoDisplay)
      std::cerr << "cpusim: no display available (" << error
                << "); use --headless to run without a window\n";
    else
      std::cerr << "cpusim: cannot open the window (" << error << ")\n";
    return 1;
  }
  SetResolutionFactor(screen.Factor());
  Sdl().StartTextInput();
  WindowConsole backend(screen);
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
