// Loading SDL2 at run time with dlopen.
#include "app/sdl_library.h"

#include <dlfcn.h>

static SdlLibrary loaded;

bool OpenSdlLibrary(const char* library, SdlLibrary& table, std::string& error) {
  void* handle = dlopen(library, RTLD_NOW | RTLD_LOCAL);
  if (!handle) {
    const char* why = dlerror();
    error = std::string("cannot load ") + library + (why ? std::string(": ") + why : "");
    return false;
  }
  SdlLibrary filled;
  std::string missing;
#define CPUSIM_SDL_LOOKUP(Name)                                                       \
  filled.Name = reinterpret_cast<decltype(filled.Name)>(dlsym(handle, "SDL_" #Name)); \
  if (!filled.Name && missing.empty()) missing = "SDL_" #Name;
  CPUSIM_SDL_FUNCTIONS(CPUSIM_SDL_LOOKUP)
  CPUSIM_SDL_LOOKUP(GetWindowWMInfo)
#undef CPUSIM_SDL_LOOKUP
  if (!missing.empty()) {
    error = std::string(library) + " is too old (it lacks " + missing + ")";
    dlclose(handle);
    return false;
  }
  table = filled;
  return true;  // the handle stays open for the life of the process
}

bool LoadSdlLibrary(std::string& error) {
  static bool tried = false, ok = false;
  static std::string firstError;
  if (!tried) {
    tried = true;
    ok = OpenSdlLibrary(SdlLibraryName, loaded, firstError);
  }
  if (!ok) error = firstError;
  return ok;
}

const SdlLibrary& Sdl() { return loaded; }

std::string SdlMissingLine(const std::string& error) {
  return "cpusim: the window needs the SDL2 library, which is not available (" + error +
         "); install it (Debian: libsdl2-2.0-0) or use --headless to run without a window";
}
