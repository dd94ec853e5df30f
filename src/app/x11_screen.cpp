// The X11 query, through the libX11 that SDL has already loaded.
#include "app/x11_screen.h"

#include <SDL_syswm.h>
#include <dlfcn.h>

#include "app/sdl_library.h"

bool WithoutWindowManager(SDL_Window* window) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!Sdl().GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return false;
  void* x11 = dlopen("libX11.so.6", RTLD_NOW | RTLD_NOLOAD);
  if (!x11) return false;
  auto internAtom = reinterpret_cast<decltype(&XInternAtom)>(dlsym(x11, "XInternAtom"));
  auto rootWindow =
      reinterpret_cast<decltype(&XDefaultRootWindow)>(dlsym(x11, "XDefaultRootWindow"));
  auto getProperty =
      reinterpret_cast<decltype(&XGetWindowProperty)>(dlsym(x11, "XGetWindowProperty"));
  auto release = reinterpret_cast<decltype(&XFree)>(dlsym(x11, "XFree"));
  bool missing = false;
  if (internAtom && rootWindow && getProperty && release) {
    // A window manager that follows the desktop conventions names its check window on the root.
    Display* display = info.info.x11.display;
    Atom check = internAtom(display, "_NET_SUPPORTING_WM_CHECK", True);
    missing = true;
    if (check != None) {
      Atom type = None;
      int format = 0;
      unsigned long count = 0, after = 0;
      unsigned char* data = nullptr;
      if (getProperty(display, rootWindow(display), check, 0, 1, False, XA_WINDOW, &type, &format,
                      &count, &after, &data) == Success &&
          count == 1)
        missing = false;
      if (data) release(data);
    }
  }
  dlclose(x11);
  return missing;
}
