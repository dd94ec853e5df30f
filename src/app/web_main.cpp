// The web page's entry: the page passes its settings as arguments
// (--ega, --virtual-time, --scale K, --lang CODE, --tempo MS, then optionally the
// program file to load at start).
#include <dirent.h>
#include <emscripten.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <string>
#include <vector>

#include "app/console_web.h"
#include "app/run_setup.h"
#include "app/simulator.h"
#include "app/task_page.h"
#include "control/menus.h"
#include "control/pace.h"
#include "platform/console.h"
#include "platform/dosfiles.h"
#include "platform/graphics.h"
#include "text/texts.h"

// The program's directory, kept in the browser's storage by the page.
static constexpr const char* ProgramDirectory = "/programme";

// Makes every folder of the page's file system but the program directory take
// no new files. Only the program directory is kept in the browser's storage, so
// a file saved anywhere else would be lost at the next reload; SPEICHERN there
// is refused (access denied) instead of reported as saved.
static void ProtectOtherFolders(const std::string& folder) {
  if (folder == ProgramDirectory) return;
  if (DIR* dir = opendir(folder.c_str())) {
    while (const dirent* entry = readdir(dir)) {
      const std::string name = entry->d_name;
      if (name == "." || name == "..") continue;
      const std::string path = (folder == "/" ? "" : folder) + "/" + name;
      struct stat st;
      if (lstat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) ProtectOtherFolders(path);
    }
    closedir(dir);
  }
  chmod(folder.c_str(), 0555);
}

// The rung named by `text` in decimal digits, or -1.
static int TempoArgument(const std::string& text) {
  if (text.empty() || text.size() > 3 || text.find_first_not_of("0123456789") != std::string::npos)
    return -1;
  return std::atoi(text.c_str());
}

// The page's task (web/task.js): read from `text`, and with `check` run on
// the 256 bytes at `memory`, the program in memory named `programName`. The
// answer is JSON in memory from malloc, which the page frees. The page calls
// it while the program waits, and it never waits itself.
extern "C" EMSCRIPTEN_KEEPALIVE char* cpusim_task(const char* taskName, const char* text,
                                                  const uint8_t* memory, const char* programName,
                                                  int check) {
  std::array<uint8_t, 256> image{};
  if (memory != nullptr) std::copy(memory, memory + image.size(), image.begin());
  auto orEmpty = [](const char* s) { return s != nullptr ? s : ""; };
  const std::string json =
      PageTaskJson(orEmpty(taskName), orEmpty(text), image, orEmpty(programName), check != 0);
  char* answer = static_cast<char*>(std::malloc(json.size() + 1));
  if (answer != nullptr) std::memcpy(answer, json.c_str(), json.size() + 1);
  return answer;
}

int main(int argc, char** argv) {
  // The page's one simulator, never unbound: the page asks task checks in its
  // language even after the program has ended.
  BindSimulator(new Simulator);
  bool virtualTime = false;
  RunOptions options;
  for (int i = 1; i < argc; i++) {
    std::string arg = argv[i];
    if (arg == "--ega")
      options.ega = true;
    else if (arg == "--virtual-time")
      virtualTime = true;
    // The drawing factor, named as the other front doors name it.
    else if (arg == "--scale" && i + 1 < argc)
      options.scale = std::atoi(argv[++i]);
    // The page's ?lang=: an unknown code keeps German.
    else if (arg == "--lang" && i + 1 < argc)
      options.language = argv[++i];
    // The page's ?tempo=: anything but a rung keeps the default.
    else if (arg == "--tempo" && i + 1 < argc)
      options.tempoMs = TempoArgument(argv[++i]);
    else if (options.program.empty())
      options.program = arg;
  }
  // emscripten starts with a umask of 0777; new program files would get no
  // permissions at all (read-only for the file services) without the usual one.
  umask(022);
  if (chdir(ProgramDirectory) != 0) {
    // without the directory the program works in "/" (nothing is kept then)
  } else {
    ProtectOtherFolders("/");
  }
  PrepareRun(options);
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
