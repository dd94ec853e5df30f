// Program entry, main loop, file menu, command menu and the exit dialogue.
#include "control/menus.h"

#include <string>
#include <vector>

#include "control/commands.h"
#include "control/control_state.h"
#include "control/cycle.h"
#include "control/history.h"
#include "control/pace.h"
#include "control/pace_texts.h"
#include "core/encoding.h"
#include "core/execute.h"
#include "core/listing.h"
#include "core/machine.h"
#include "diagram/blocks.h"
#include "diagram/fields.h"
#include "diagram/standard_diagram.h"
#include "edit/codeline.h"
#include "edit/editor.h"
#include "edit/files.h"
#include "edit/memwindows.h"
#include "help/help.h"
#include "help/intro.h"
#include "platform/console.h"
#include "platform/dosfiles.h"
#include "platform/graphics.h"
#include "screen/graphics_setup.h"
#include "screen/windows.h"
#include "text/texts.h"
#include "ui/input.h"

uint8_t& RedrawFlag() { return ControlRecord().redrawFlag; }

uint8_t& LeaveFlag() { return ControlRecord().leaveFlag; }

// Writes the two menu lines of the main menu.
static void WriteMainMenuLines() {
  WriteMenuLine(0, 7, Tx("menu.main.0"));
  WriteMenuLine(1, 8, Tx("menu.main.1"));
}

// Writes the two menu lines of the file menu.
static void WriteFileMenuLines() {
  WriteMenuLine(0, 6, Tx("menu.file.0"));
  WriteMenuLine(1, 8, Tx("menu.file.1"));
}

// Writes the two menu lines of the command-processing menu.
static void WriteCommandMenuLines() {
  WriteMenuLine(0, 5, Tx("menu.command.0"));
  WriteMenuLine(1, 7, Tx("menu.command.1"));
}

bool ExitDialogue() {
  WriteMenuLine(0, 8, "");
  WriteMenuLine(1, 8, Tx("exit.question"));
  // One byte only: a function key answers with its 00h, which counts as no.
  if (!IsYesKey(ReadKey())) return false;
  if (!ProgramInMemory()) return true;
  WriteMenuLine(1, 8, TxFill("exit.save", CurrentFileName()));
  if (!IsYesKey(ReadKey())) return true;
  // A save that did not write the file keeps the program running, so nothing is lost.
  return SaveProgram();
}

// Runs when the window is closed: ends at once when nothing unsaved is in
// memory, else asks the exit questions first. When the program goes on, the
// screen, the pop-up windows and the menu lines are put back as they were, even
// if a failed save showed its error over a window that was already open.
static void HandleWindowClose() {
  if (!ProgramInMemory() || !ProgramChangedSinceFileOp()) throw ProgramQuit{};
  const int right = GetMaxX(), bottom = GetMaxY();
  std::vector<uint8_t> screen(ImageSize(0, 0, right, bottom));
  GetImage(0, 0, right, bottom, screen.data());
  const auto slots = WindowSlots();
  const auto lines = MenuLineTexts();
  if (ExitDialogue()) throw ProgramQuit{};
  PutImage(0, 0, screen.data(), CopyPut);
  WindowSlots() = slots;
  MenuLineTexts() = lines;
}

void MainMenu() {
  do {
    LeaveFlag() = 0;
    if (RedrawFlag() == 1) {
      ClearWorkArea();
      DrawScreenFrame();
      if (ProgramInMemory()) {
        DrawMemoryBlock(MemoryPlain, 455, 65);
        RefreshDataWindow();
        RefreshCodeWindow();
      }
      ShowFileName(CurrentFileName());
      WriteMainMenuLines();
    }
    switch (ReadMenuKey(4)) {
      case 0:
        if (ExitDialogue()) LeaveFlag() = 1;
        RedrawFlag() = 1;
        break;
      case 1:
        MainMenuHelp();
        RedrawFlag() = 0;
        break;
      case 2:
        FileMenu();
        RedrawFlag() = 1;
        break;
      case 3:
        CommandMenu();
        RedrawFlag() = 1;
        break;
      case 4:
        ShowIntroduction();
        RedrawFlag() = 1;
        break;
      default: break;
    }
  } while (LeaveFlag() != 1);
}

// A new program in memory: a new history and counts from zero.
static void StartProgramRecord() {
  StartHistory();
  ResetCounts();
}

void FileMenu() {
  LeaveFlag() = 0;
  RedrawFlag() = 1;
  ClearWorkArea();
  DrawMemoryBlock(MemoryWindowsBlack, 200, 65);
  if (ProgramInMemory()) {
    RefreshDataWindow();
    RefreshCodeWindow();
  }
  while (LeaveFlag() != 1) {
    if (RedrawFlag() == 1) {
      ShowFileName(CurrentFileName());
      WriteFileMenuLines();
    }
    switch (ReadMenuKey(5)) {
      case 0: LeaveFlag() = 1; break;
      case 1:
        FileMenuHelp();
        RedrawFlag() = 0;
        break;
      case 2:
        if (CreateProgram()) StartProgramRecord();
        RedrawFlag() = 1;
        break;
      case 3: RedrawFlag() = EditorMenu({EditorMenuHelp, RecordAction}) ? 1 : 0; break;
      case 4:
        if (LoadProgram()) StartProgramRecord();
        DrawMemoryBlock(MemoryWindowsBlack, 200, 65);
        if (ProgramInMemory()) {
          RefreshCodeWindow();
          RefreshDataWindow();
        }
        RedrawFlag() = 1;
        break;
      case 5:
        SaveProgram();
        RedrawFlag() = 1;
        break;
      default: break;
    }
  }
  LeaveFlag() = 0;
  RedrawFlag() = 1;
}

// The Einzelbefehl window: where the pending command acts and the command
// in the Codesegment line form.
static void OpenSingleCommandWindow() {
  const SingleCommand& sc = Machine().singleCommand;
  const uint16_t word = InstructionLength(sc.opcode) == 2
                            ? static_cast<uint16_t>(sc.opcode << 8 | sc.operand)
                            : sc.opcode;
  const std::string line = CodeLineText(Machine().current[SlotIP], word, sc.text);
  OpenWindow(465, 155, 610, 195, SingleCommandSlot);
  WriteWindowLine(0, 5, SingleCommandSlot, Tx("single.title"));
  WriteWindowLine(1, 5, SingleCommandSlot, line);
}

// Draws the whole block diagram with the register and memory displays.
static void DrawCommandScreen() {
  DrawStandardDiagram({.aluMode = AluResting, .memoryY = 65, .paths = PathsOrder::UnderBuses});
  Machine().aluA2Shown = false;  // the register block is drawn with the A2 row empty
  RefreshRegisterDisplays();
  RefreshDataWindow();
  if (ProgramInMemory()) RefreshCodeWindow();
  ShowFileName(CurrentFileName());
}

// Keys of the command menu beside ESC and F1..F10.
constexpr uint8_t HistoryForwardKey = 11;  // Shift+F10
constexpr uint8_t BreakpointKey = 12;      // Ctrl+F9
constexpr uint8_t ShiftF10 = 0x5D;
constexpr uint8_t CtrlF9 = 0x66;

// + and - change the tempo without leaving the command menu's key wait.
static void CommandMenuPlainKey(uint8_t b) {
  if (HandleTempoKey(b)) WaitOutNotice();
}
static uint8_t CommandMenuExtendedKey(uint8_t c) {
  if (c == ShiftF10) return HistoryForwardKey;
  if (c == CtrlF9) return BreakpointKey;
  return 0;
}

// ReadMenuKey(10) of the command menu, with Shift+F10, Ctrl+F9 and the tempo keys besides.
static uint8_t ReadCommandMenuKey() {
  return ReadMenuKey(10, {CommandMenuPlainKey, CommandMenuExtendedKey});
}

// Ctrl+F9: sets or clears the breakpoint at the instruction under the IP; its
// Codesegment line shows the mark. Only an address where an instruction starts takes one.
static void ToggleBreakpoint() {
  const uint8_t ip = Machine().current[SlotIP];
  if (ip == 0 || ip >= Machine().breakpoints.size() || ListingEntry(Machine(), ip).empty()) return;
  Machine().breakpoints[ip] = !Machine().breakpoints[ip];
  if (ProgramInMemory()) RefreshCodeWindow();
}

// After a move in the history: the windows and register fields show the machine.
static void ShowHistoryMove(bool moved, bool back) {
  CloseWindow(SingleCommandSlot);
  if (moved) {
    RefreshRegisterDisplays();
    ShowKeptDisplays();
    if (ProgramInMemory()) RefreshCodeWindow();
    ShowNotice(HistoryNoticeText(HistoryPosition(), HistoryCount()));
  } else {
    ShowNotice(back ? HistoryAtStartText() : HistoryAtEndText());
  }
  WaitOutNotice();
}

void CommandMenu() {
  LeaveFlag() = 0;
  RedrawFlag() = 1;
  DrawCommandScreen();
  RecordAction();  // the state in view is now seen with the diagram drawn anew
  while (LeaveFlag() != 1) {
    if (RedrawFlag() == 1) WriteCommandMenuLines();
    CloseWindow(SingleCommandSlot);
    LoadInstructionRegister(Machine(), ProgramInMemory());
    if (Machine().singleCommand.opcode != 0) OpenSingleCommandWindow();
    ShowOpcodeAndMnemonic(0, 0, "");
    ShowQueuedNotice();
    const uint8_t key = ReadCommandMenuKey();
    switch (key) {
      case 0:
        CloseWindow(SingleCommandSlot);
        LeaveFlag() = 1;
        break;
      case 1:
        CommandMenuHelp();
        RedrawFlag() = 0;
        break;
      case 2:
        RedrawFlag() = 0;  // Schritt sets it once its steps overwrite the menu lines
        ExecuteInstruction(SchrittMode);
        break;
      case 3:
        RedrawFlag() = 0;
        ExecuteInstruction(BefehlMode);
        break;
      case 4:
        EnterSingleCommand();
        RedrawFlag() = 1;
        break;
      case 5:
        CloseWindow(SingleCommandSlot);
        StepIpBack();
        ShowRegister(SlotIP, Machine().current[SlotIP]);
        RedrawFlag() = 0;
        break;
      case 6:
        CloseWindow(SingleCommandSlot);
        StepIpForward();
        ShowRegister(SlotIP, Machine().current[SlotIP]);
        RedrawFlag() = 0;
        break;
      case 7:
        ChangeRegister();
        RedrawFlag() = 1;
        break;
      case 8:
        CloseWindow(SingleCommandSlot);
        Undo();
        RedrawFlag() = 0;
        break;
      case 9:
        RedrawFlag() = 0;  // as Schritt
        RunLauf();
        break;
      case 10:
        ShowHistoryMove(HistoryBack(), true);
        RedrawFlag() = 0;
        break;
      case HistoryForwardKey:
        ShowHistoryMove(HistoryForward(), false);
        RedrawFlag() = 0;
        break;
      case BreakpointKey:
        ToggleBreakpoint();
        RedrawFlag() = 0;
        break;
      default: break;
    }
    RecordAction();
  }
  LeaveFlag() = 0;
  RedrawFlag() = 1;
}

// Takes the directory and name of a program file named on the command line
// and loads it through the LADEN dialogue.
static void LoadStartupProgram(const std::string& argument) {
  ClearWorkArea();
  std::string dir, name, ext;
  FSplit(argument, dir, name, ext);
  CurrentDirectory() = dir;
  StartupName() = name;
  if (LoadProgram()) StartProgramRecord();
  StartupName().clear();
}

int RunCpusim() {
  SetCreditsHandler(ShowCredits);
  RegisterDrivers();
  Machine().current[SlotIP] = 1;
  Machine().previous[SlotIP] = 1;
  int16_t driver = 0, mode = 0;
  StartGraphics(driver, mode, "");
  SetCloseHandler(HandleWindowClose);
  StartHistory();
  try {
    CurrentDirectory() = GetDir();
    if (CurrentDirectory().empty() || CurrentDirectory().back() != '/') CurrentDirectory() += '/';
    const std::string argument = ParamStr(1);
    if (!argument.empty()) LoadStartupProgram(argument);
    RedrawFlag() = 1;
    MainMenu();
  } catch (const ProgramQuit&) {
    // The window was closed: end as after the exit dialogue.
  }
  SetCloseHandler(nullptr);
  StopGraphics();
  WriteTextLine(Tx("exit.driver") + std::to_string(driver));
  WriteTextLine("");
  WriteTextLine(Tx("exit.mode") + std::to_string(mode));
  ControlRecord().programExited = true;
  return 0;
}

bool ProgramExited() { return ControlRecord().programExited; }
