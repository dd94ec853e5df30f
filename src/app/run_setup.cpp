// The one set-up of a run, shared by every front door.
#include "app/run_setup.h"

#include <string>
#include <vector>

#include "control/pace.h"
#include "platform/dosfiles.h"
#include "platform/graphics.h"
#include "text/texts.h"

void PrepareRun(const RunOptions& options) {
  SetLanguage(options.language);
  SelectAdapter(options.ega ? Adapter::Ega : Adapter::Vga);
  SetResolutionFactor(options.scale);
  SetTempo(options.tempoMs);
  std::vector<std::string> args{"cpusim"};
  if (!options.program.empty()) args.push_back(options.program);
  SetParamStrings(args);
}
