// The web page's entry: the page passes its settings as arguments
// (--ega, --virtual-time, --factor K, --lang CODE, --tempo MS, then optionally the
// program file to load at start).
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <exception>
#include <string>
#include <vector>

#include "control/menus.h"
#include "control/pace.h"
#include "platform/console.h"
#include "app/console_web.h"
#include "platform/dosfiles.h"
#include "platform/graphics.h"
#include "text/texts.h"

// The program's directory, kept in the browser's storage by the page.
static constexpr const char* ProgramDirectory = "/programme";

// The rung named by `text` in decimal digits, or -1.
static int TempoArgument(const std::string& text) {
  if (text.empty() || text.size() > 3 || text.find_first_not_of("0123456789") != std::string::npos)
    return -1;
  return std::atoi(text.c_str());
}

int main(int argc, char** argv) {
  bool ega = false, virtualTime = false;
  std::vector<std::string> args{"cpusim"};
  for (int i = 1; i < argc; i++) {
    std::string arg = argv[i];
    if (arg == "--ega") ega = true;
    else if (arg == "--virtual-time") virtualTime = true;
    else if (arg == "--factor" && i + 1 < argc) SetResolutionFactor(std::atoi(argv[++i]));
    // The page's ?lang=: an unknown code keeps German.
    else if (arg == "--lang" && i + 1 < argc) SetLanguage(argv[++i]);
    // The page's ?tempo=: anything but a rung keeps the default.
    else if (arg == "--tempo" && i + 1 < argc) SetTempo(TempoArgument(argv[++i]));
    else args.push_back(arg);
  }
  // emscripten starts with a umask of 0777; new program files would get no
  // permissions at all (read-only for the file services) without the usual one.
  umask(022);
  if (chdir(ProgramDirectory) != 0) {
    // without the directory the program works in "/" (nothing is kept then)
  }
  SelectAdapter(ega ? Adapter::Ega : Adapter::Vga);
  SetParamStrings(args);
  InstallWebConsole(virtualTime);
  std::string failure;
  try {
    RunCpusim();
  } catch (const ProgramQuit&) {
  } catch (const std::exception& e) {
    failure = std::string("cpusim: the program failed: ") + e.what() + "\n";
  }
  SetConsoleBackend(nullptr);
  ReportProgramEnd(TextScreenOutput() + failure);
  return 0;
}
