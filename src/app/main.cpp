// The front doors of cpusim: the window, headless runs and the batch tools.
#include <sys/stat.h>
#include <unistd.h>

#include <CLI/CLI.hpp>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <string_view>
#include <vector>

#include "app/batch.h"
#include "app/input_file.h"
#include "app/isa_reference.h"
#include "app/output_file.h"
#include "app/run_window.h"
#include "app/session.h"
#include "app/simulator.h"
#include "app/user_folder.h"
#include "control/pace.h"
#include "platform/dosfiles.h"
#include "text/texts.h"

static constexpr const char* Version = CPUSIM_VERSION;
static constexpr std::string_view Utf8ByteOrderMark = "\xEF\xBB\xBF";

static const char* FrontDoors =
    "cpusim - teaching simulator of a tiny 8-bit von Neumann computer\n"
    "\n"
    "Front doors:\n"
    "  cpusim [--user-folder] [--ega] [--scale K] [PROGRAM]\n"
    "      the simulator in a window (PROGRAM: a program file, loaded at start)\n"
    "  cpusim --headless [--ega] [--scale K] [--realtime] [--keys SCRIPT | --keys-file FILE]\n"
    "         [--screenshot OUT.png] [--state OUT.json] [--record OUT.gif] [--steps N] [PROGRAM]\n"
    "      runs the program without a window on the scripted keys, then writes the\n"
    "      screenshot, the state record and the recording\n"
    "      (window and headless runs take --tempo MS, the pace of the value marker;\n"
    "      in the command menu + and - change it, F9 runs the program (Lauf),\n"
    "      Ctrl+F9 sets or clears a breakpoint at the IP, and F10 and Shift+F10\n"
    "      step back and forth through the history)\n"
    "      Limits: a headless Lauf stops after 100,000 instructions (or N) as if a key\n"
    "      had been pressed; --record adds no pictures beyond 50 MB and says so\n"
    "  cpusim --asm SOURCE -o PROGRAM.CPU    assembles a text file into a program file\n"
    "  cpusim --list PROGRAM.CPU             prints a program file as the Codesegment shows it\n"
    "  cpusim --disasm PROGRAM.CPU           prints a program file as a source for --asm\n"
    "  cpusim --run PROGRAM.CPU [--steps N] [--micro] [--explain] [--count]\n"
    "                   [--quiet] [--set R=HH,...]\n"
    "      executes a program file as Befehl (F3) would; it stops after 10,000,000\n"
    "      instructions (or N) with \"Schrittgrenze\" (exit code 3)\n"
    "  cpusim --isa [--format text|markdown|web]\n"
    "      prints every instruction form with its opcode, length, flags and micro steps\n"
    "  cpusim --check TASK.AUF PROGRAM.CPU|FOLDER... [--format text|csv|json]\n"
    "      checks program files against the cases of a task, one report per program\n"
    "  cpusim --help | --version\n"
    "Every front door takes --lang de|en (German by default; the window follows\n"
    "the locale, LC_ALL, LC_MESSAGES or LANG, when --lang is not given)";

static const char* ScriptHelp =
    "Key scripts: tokens separated by blanks. Key names F1..F12, ESC, ENTER, BKSP, TAB, UP,\n"
    "DOWN, LEFT, RIGHT, HOME, END, PGUP, PGDN, INS, DEL, SHIFT+F1..SHIFT+F10, CTRL+F1..CTRL+F10,\n"
    "ALT+F1..ALT+F10, SPACE; a text in double quotes is typed character by character (\\\" types\n"
    "a quote, \\\\ a backslash).\n"
    "Example: --keys 'F2 F2 ENTER F3 F2 \"mov a,0c\" ENTER ESC ESC'";

static int Fail(const std::string& message) {
  std::cerr << "cpusim: " << message << "\n";
  return 2;
}

// "de|en": the codes of every language.
static std::string LanguageCodes() {
  std::string codes;
  for (const Language& language : Languages())
    codes += (codes.empty() ? "" : "|") + std::string(language.code);
  return codes;
}

// The file the program's LADEN will open for PROGRAM: its name with ".CPU",
// found case-insensitively ("" when PROGRAM names no file).
static std::string ProgramFileOnDisk(const std::string& program) {
  std::string dir, name, ext;
  FSplit(program, dir, name, ext);
  if (name.empty()) return "";
  return ResolvePath(dir + name + ".CPU");
}

// "" when PROGRAM can be started with, else why not. Anything but a directory
// will do: a FIFO or device is started with, and LADEN refuses it in its window.
static std::string ProgramFileProblem(const std::string& program) {
  const std::string onDisk = ProgramFileOnDisk(program);
  struct stat st;
  if (!onDisk.empty() && stat(onDisk.c_str(), &st) == 0) {
    return S_ISDIR(st.st_mode) ? "the program file " + onDisk + " is a directory" : "";
  }
  if (!onDisk.empty() && errno == ELOOP)
    return "the program file " + onDisk + " is a loop of symbolic links";
  if (!onDisk.empty() && errno != ENOENT)
    return "cannot reach the program file " + onDisk + " (" + std::strerror(errno) + ")";
  return "program file not found: " + program;
}

// The input that writing `output` would overwrite (the same file, also
// through a link), as "the source S.ASM"; "" when none.
static std::string InputOverwrittenBy(
    const std::string& output, const std::vector<std::pair<std::string, std::string>>& inputs) {
  if (output.empty()) return "";
  for (const auto& [what, path] : inputs)
    if (!path.empty() && SameExistingFile(output, path)) return what + " " + path;
  return "";
}

static int RefuseOverwritingInput(const std::string& output, const std::string& input) {
  return Fail(output + " is the same file as " + input + "; nothing was written");
}

// The directory an output file goes into exists.
static bool OutputDirectoryExists(const std::string& path) {
  std::size_t slash = path.rfind('/');
  std::string dir = slash == std::string::npos ? "." : (slash == 0 ? "/" : path.substr(0, slash));
  struct stat st;
  return stat(dir.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

static bool ReadKeyFile(const std::string& path, std::string& text, std::string& error) {
  std::string why;
  if (!ReadInputFile(path, MaxTextInputBytes + 1, text, why)) {
    error = "cannot read the key file " + path + " (" + why + ")";
    return false;
  }
  if (text.size() > MaxTextInputBytes) {
    error = "the key file " + path + " is larger than " + MaxTextInputText;
    return false;
  }
  // A UTF-8 byte order mark at the start is skipped, as in a source for --asm.
  if (text.rfind(Utf8ByteOrderMark, 0) == 0) text.erase(0, Utf8ByteOrderMark.size());
  return true;
}

int main(int argc, char** argv) {
  // The value the batch tools and the language set below work on; the window
  // and the headless runs make a fresh one of their own.
  Simulator simulator;
  SimulatorScope bound(simulator);
  CLI::App app{FrontDoors, "cpusim"};
  app.footer(ScriptHelp);
  app.set_help_flag("-h,--help", "Lists every front door and option, then ends");

  bool version = false, headless = false, ega = false, realtime = false;
  bool micro = false, explain = false, quiet = false, isa = false, count = false,
       userFolder = false;
  std::string program, keys, keysFile, screenshot, state, record, asmSource, output, listProgram,
      runProgram, setRegisters, disasmProgram;
  long steps = -1;
  std::vector<std::string> check;
  std::string format;
  std::string language;
  int tempo = -1;
  int scale = 1;

  app.add_flag("--version", version, "Prints the version, then ends");
  app.add_flag("--user-folder", userFolder,
               "Window: starts in ~/cpusim, the user's programs folder, made on first use and "
               "given each lesson program once (the desktop entry and make run use it)");
  app.add_flag("--headless", headless, "Runs without a window, fed by a key script");
  app.add_flag("--ega", ega, "EGA screen of 640 x 350 (driver 3, mode 1) instead of VGA 640 x 480");
  app.add_option("--tempo", tempo,
                 "Window and headless: pause of the value marker per step in ms, one of 0, 5, 10, "
                 "25 (the default), 50, 100; + and - change it in the command menu")
      ->type_name("MS")
      ->check(CLI::Validator(
          [](std::string& text) {
            for (int rung : TempoRungs)
              if (text == std::to_string(rung)) return std::string();
            return "must be one of 0, 5, 10, 25, 50, 100 (ms), not " + text;
          },
          ""));
  CLI::Option* scaleOption =
      app.add_option("--scale", scale,
                     "Draws the picture at K times the pixels each way (1 to 4; 2 gives a "
                     "1280 x 960 screenshot), with text and lines in K times the detail; the "
                     "window otherwise takes the largest K that fits the desktop")
          ->type_name("K")
          ->check(CLI::Validator(
              [](std::string& text) {
                return text.size() == 1 && text[0] >= '1' && text[0] <= '4'
                           ? std::string()
                           : "must be 1, 2, 3 or 4, not " + text;
              },
              ""));
  app.add_flag("--realtime", realtime, "Headless: delays really wait instead of counting");
  CLI::Option* keysOption =
      app.add_option("--keys", keys, "Headless: the key script")->type_name("SCRIPT");
  CLI::Option* keysFileOption =
      app.add_option("--keys-file", keysFile, "Headless: a file holding the key script")
          ->type_name("FILE")
          ->check(CLI::ExistingFile.description(""));
  keysOption->excludes(keysFileOption);
  app.add_option("--screenshot", screenshot, "Headless: writes the last picture as PNG")
      ->type_name("OUT.png");
  app.add_option("--state", state, "Headless: writes the state record as JSON")
      ->type_name("OUT.json");
  app.add_option("--record", record,
                 "Headless: writes every picture of the run as an animated GIF, with its timing; "
                 "pictures beyond 50 MB are left out")
      ->type_name("OUT.gif");
  app.add_option("--asm", asmSource, "Assembles SOURCE into the program file given with -o")
      ->type_name("SOURCE")
      ->check(CLI::ExistingFile.description(""));
  app.add_option("-o", output, "The program file --asm writes")->type_name("PROGRAM.CPU");
  app.add_option("--list", listProgram, "Prints a program file")
      ->type_name("PROGRAM.CPU")
      ->check(CLI::ExistingFile.description(""));
  app.add_option("--disasm", disasmProgram,
                 "Prints a program file as a source that --asm turns back into it")
      ->type_name("PROGRAM.CPU")
      ->check(CLI::ExistingFile.description(""));
  app.add_option("--run", runProgram, "Executes a program file from IP 01")
      ->type_name("PROGRAM.CPU")
      ->check(CLI::ExistingFile.description(""));
  app.add_option("--steps", steps,
                 "--run: stops after N instructions (10,000,000 without it); headless: a Lauf "
                 "stops after N instructions (100,000 without it)")
      ->type_name("N")
      ->check(CLI::Validator(
          [](std::string& text) {
            bool digits = !text.empty() && text.size() <= 18 &&
                          text.find_first_not_of("0123456789") == std::string::npos;
            return digits ? std::string() : "needs a whole number of 0 or more, not " + text;
          },
          ""));
  app.add_option("--lang", language, "Language of every text shown or printed: " + LanguageCodes())
      ->type_name("CODE")
      ->check(CLI::Validator(
          [](std::string& text) {
            for (const Language& l : Languages())
              if (text == l.code) return std::string();
            return "unknown language " + text + ", known: " + LanguageCodes();
          },
          ""));
  app.add_option("--check", check, "Checks program files or folders against a task file")
      ->expected(1, -1)
      ->type_name("TASK.AUF PROGRAM.CPU");
  app.add_option("--format", format,
                 "--check: the report as text (one line per program), csv or json; "
                 "--isa: text (the default), markdown (a table) or web (the page's data file)")
      ->type_name("FORMAT");
  app.add_flag("--micro", micro, "--run: prints the micro steps of each instruction");
  app.add_flag("--explain", explain,
               "--run: prints each micro step with a sentence of what it does and moves");
  app.add_flag(
      "--count", count,
      "--run: prints the instructions, cycles and micro steps executed before the last line");
  app.add_flag("--quiet", quiet, "--run: leaves out the per-instruction lines");
  app.add_option("--set", setRegisters, "--run: start values of registers, e.g. A=12,B=80")
      ->type_name("R=HH,...");
  app.add_flag("--isa", isa,
               "Prints the instruction reference: every form the editor and --asm accept");
  app.add_option("PROGRAM", program, "Program file loaded at start (window and headless)");

  try {
    app.parse(argc, argv);
  } catch (const CLI::CallForHelp&) {
    std::cout << app.help();
    return 0;
  } catch (const CLI::ParseError& e) {
    return Fail(std::string(e.what()) + " (see cpusim --help)");
  }

  if (version) {
    std::cout << "cpusim " << Version << "\n";
    return 0;
  }

  int tools = (!asmSource.empty()) + (!listProgram.empty()) + (!runProgram.empty()) +
              (!disasmProgram.empty()) + (!check.empty()) + isa;
  bool headlessOnly = !keys.empty() || !keysFile.empty() || !screenshot.empty() || !state.empty() ||
                      !record.empty() || realtime;
  bool runOnly = micro || explain || count || quiet || !setRegisters.empty();
  if (tools > 1)
    return Fail("--asm, --list, --disasm, --run, --check and --isa cannot be combined");
  // A program named after other options belongs to the check too.
  if (!check.empty() && !program.empty()) {
    check.push_back(program);
    program.clear();
  }
  if (tools == 1 && (headless || ega || userFolder || tempo >= 0 || headlessOnly ||
                     scaleOption->count() > 0 || !program.empty()))
    return Fail("the batch tools take no window or headless options and no PROGRAM");
  if (runOnly && runProgram.empty())
    return Fail("--micro, --explain, --count, --quiet and --set need --run");
  if (steps >= 0 && runProgram.empty() && !headless)
    return Fail("--steps needs --run or --headless");
  if (!format.empty() && check.empty() && !isa) return Fail("--format needs --check or --isa");
  if (!format.empty() && check.empty() && format != "text" && format != "markdown" &&
      format != "web")
    return Fail("--isa --format takes text, markdown or web, not " + format);
  if (!format.empty() && !check.empty() && format != "text" && format != "csv" && format != "json")
    return Fail("--check --format takes text, csv or json, not " + format);
  if (!output.empty() && asmSource.empty()) return Fail("-o needs --asm");
  if (headlessOnly && !headless)
    return Fail(
        "--keys, --keys-file, --screenshot, --state, --record and --realtime need --headless");

  // Batch and headless runs speak German unless told otherwise, so scripts stay
  // stable; the window follows the locale.
  if (language.empty()) language = (tools == 0 && !headless) ? LocaleLanguage() : "";
  if (language.empty()) language = "de";
  SetLanguage(language);

  if (!asmSource.empty()) {
    if (output.empty()) return Fail("--asm needs -o PROGRAM.CPU");
    const std::string overwritten = InputOverwrittenBy(output, {{"the source", asmSource}});
    if (!overwritten.empty()) return RefuseOverwritingInput(output, overwritten);
    return RunAsmTool(asmSource, output, std::cout, std::cerr);
  }
  if (isa) {
    if (format == "markdown")
      std::cout << IsaMarkdown();
    else if (format == "web")
      std::cout << IsaWebData();
    else
      std::cout << IsaText();
    return 0;
  }
  if (!listProgram.empty()) return RunListTool(listProgram, std::cout, std::cerr);
  if (!disasmProgram.empty()) return RunDisasmTool(disasmProgram, std::cout, std::cerr);
  if (!runProgram.empty()) {
    RunToolOptions options;
    options.programPath = runProgram;
    options.steps = steps;
    options.micro = micro;
    options.explain = explain;
    options.count = count;
    options.quiet = quiet;
    options.setRegisters = setRegisters;
    return RunRunTool(options, std::cout, std::cerr);
  }

  if (!check.empty()) {
    CheckToolOptions options;
    options.taskPath = check.front();
    options.programs.assign(check.begin() + 1, check.end());
    if (!format.empty()) options.format = format;
    return RunCheckTool(options, std::cout, std::cerr);
  }

  if (userFolder) {
    if (headless) return Fail("--user-folder is for the window, not --headless");
    std::string folder = UserFolderPath(), error;
    if (folder.empty()) return Fail("--user-folder: the home folder is unknown (HOME is not set)");
    if (!PrepareUserFolder(folder, LessonsFolderOf(RunningProgramFile()), error))
      return Fail(error);
    if (chdir(folder.c_str()) != 0) return Fail("cannot enter the programs folder " + folder);
  }

  RunOptions options;
  options.ega = ega;
  options.realtime = realtime;
  options.program = program;
  options.language = language;
  options.tempoMs = tempo;
  options.scale = scale;
  options.scaleFixed = scaleOption->count() > 0;
  options.laufSteps = steps;
  if (!program.empty()) {
    const std::string problem = ProgramFileProblem(program);
    if (!problem.empty()) return Fail(problem);
  }
  if (!headless) return RunWindow(options);

  if (!keysFile.empty()) {
    std::string error;
    if (!ReadKeyFile(keysFile, keys, error)) return Fail(error);
  }
  for (const std::string* out : {&screenshot, &state, &record})
    if (!out->empty() && !OutputDirectoryExists(*out))
      return Fail("the directory for " + *out + " does not exist");
  const std::vector<std::pair<std::string, std::string>> inputs = {
      {"the program file", program.empty() ? "" : ProgramFileOnDisk(program)},
      {"the key file", keysFile}};
  for (const std::string* out : {&screenshot, &state, &record}) {
    const std::string overwritten = InputOverwrittenBy(*out, inputs);
    if (!overwritten.empty()) return RefuseOverwritingInput(*out, overwritten);
  }
  return RunHeadless(options, keys, screenshot, state, record);
}
