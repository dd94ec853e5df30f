#include "support/test_screen.h"

#include <cstdint>

#include "app/session.h"
#include "screen/graphics_setup.h"

void StartTestScreen(Adapter adapter) {
  ResetAllModules();
  SelectAdapter(adapter);
  RegisterDrivers();
  int16_t driver = 0, mode = 0;
  StartGraphics(driver, mode, "");
}
