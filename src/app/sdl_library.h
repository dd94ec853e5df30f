// SDL2, loaded when a window opens: the binary does not link it, so the batch
// tools and headless runs never pay for mapping it and its many dependencies.
// The window calls SDL only through the table of functions below.
#pragma once
#include <SDL.h>

#include <string>

// The SDL functions the window uses; Name stands for SDL_Name.
// clang-format off
#define CPUSIM_SDL_FUNCTIONS(X)                                                              \
  X(InitSubSystem) X(QuitSubSystem) X(WasInit) X(GetError) X(GetCurrentVideoDriver)          \
  X(getenv) X(SetHint) X(GetDisplayBounds) X(GetDisplayUsableBounds) X(GetWindowDisplayIndex) \
  X(CreateWindow) X(DestroyWindow) X(SetWindowMinimumSize) X(SetWindowTitle)                 \
  X(GetWindowSize) X(SetWindowSize) X(SetWindowPosition) X(GetWindowPosition)                \
  X(SetWindowBordered) X(RaiseWindow) X(GetWindowFlags) X(SetWindowFullscreen)               \
  X(GetWindowSurface) X(UpdateWindowSurface) X(UpdateWindowSurfaceRects) X(FillRect)         \
  X(MapRGB) X(LockSurface) X(UnlockSurface) X(ConvertPixels)                                 \
  X(WaitEventTimeout) X(PollEvent) X(PushEvent) X(FlushEvents) X(StartTextInput)
// clang-format on

struct SDL_SysWMinfo;  // SDL_syswm.h, which brings the X11 headers, only where needed

struct SdlLibrary {
#define CPUSIM_SDL_MEMBER(Name) decltype(&::SDL_##Name) Name = nullptr;
  CPUSIM_SDL_FUNCTIONS(CPUSIM_SDL_MEMBER)
#undef CPUSIM_SDL_MEMBER
  SDL_bool(SDLCALL* GetWindowWMInfo)(SDL_Window*, SDL_SysWMinfo*) = nullptr;
};

// The name of the shared library loaded.
constexpr const char* SdlLibraryName = "libSDL2-2.0.so.0";

// Opens `library` and fills `table` with its functions; on failure `error` says why.
bool OpenSdlLibrary(const char* library, SdlLibrary& table, std::string& error);
// Loads SDL for the window (once; later calls give the first result).
bool LoadSdlLibrary(std::string& error);
// The loaded table (valid after LoadSdlLibrary succeeded).
const SdlLibrary& Sdl();
// The one line the window prints when SDL cannot be loaded.
std::string SdlMissingLine(const std::string& error);
