#include "support/test_screen.h"

#include <cstdint>

#include "app/frames.h"
#include "app/keyscript.h"
#include "app/png.h"
#include "app/session.h"
#include "app/state_json.h"
#include "screen/graphics_setup.h"

void StartTestScreen(Adapter adapter, int factor) {
  ResetAllModules();
  SelectAdapter(adapter);
  SetResolutionFactor(factor);
  RegisterDrivers();
  int16_t driver = 0, mode = 0;
  StartGraphics(driver, mode, "");
}
