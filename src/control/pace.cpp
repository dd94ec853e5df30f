// Tempo, notices and Lauf. The tempo is the value marker's pause per slide
// step; the notice clock is the sum of all delays, so it runs in virtual time
// in headless runs and in real time in the window.
#include "control/pace.h"

#include <algorithm>
#include <vector>

#include "control/control_state.h"
#include "control/cycle.h"
#include "control/history.h"
#include "control/menus.h"
#include "control/pace_texts.h"
#include "core/execute.h"
#include "core/machine.h"
#include "diagram/fields.h"
#include "diagram/marker.h"
#include "edit/files.h"
#include "platform/console.h"
#include "platform/graphics.h"
#include "screen/graphics_setup.h"
#include "screen/windows.h"

namespace {
constexpr int NoticeMs = 1000;
constexpr int NoticeSliceMs = 50;
constexpr int LaufSliceMs = 25;
constexpr int LaufPauseFactor = 20;
constexpr int LaufPauseMinMs = 100;
constexpr uint8_t NoticeLine = 1;
constexpr uint8_t NoticeSize = 7;

// Index of a rung; the ladder holds the default.
std::size_t RungOf(int ms) {
  return static_cast<std::size_t>(std::find(TempoRungs.begin(), TempoRungs.end(), ms) -
                                  TempoRungs.begin());
}

// The pace of the simulator bound on this thread.
ControlState& Pace() { return ControlRecord(); }

long Clock() { return GetDelayStats().totalMs; }

// The device rectangle that WriteMenuLine clears for the notice line.
void NoticeRect(int& x1, int& y1, int& x2, int& y2) {
  const int top = 22 * NoticeLine;
  x1 = ScaleX(150) + 2;
  y1 = ScaleY(top + 3);
  x2 = ScaleX(639);
  y2 = ScaleY(top + 25);
}

// Takes queued keys during a Lauf: + and - change the tempo, any other key stops it.
void PollLaufKeys() {
  while (!Pace().laufStop && QueuedKeyCount() > 0) {
    const uint8_t b = ReadKey();
    if (HandleTempoKey(b)) continue;
    if (b == 0 && QueuedKeyCount() > 0) ReadKey();
    Pace().laufStop = true;
  }
}
}  // namespace

// After every slide step: the notice's second runs out; in a Schritt + and -
// at the front of the queue take effect at once, in a Lauf any key is taken.
void PaceDuringSlide() {
  EndNotice(false);
  if (Pace().laufRunning) {
    PollLaufKeys();
    return;
  }
  for (int b = PeekKeyByte(); b == '+' || b == '-'; b = PeekKeyByte()) HandleTempoKey(ReadKey());
}

bool IsTempoRung(int ms) {
  return std::find(TempoRungs.begin(), TempoRungs.end(), ms) != TempoRungs.end();
}

void SetTempo(int ms) {
  if (!IsTempoRung(ms)) return;
  Pace().rung = RungOf(ms);
  SetSlidePause(ms);
  SetWindowTitle(TempoTitleText(ms));
}

int TempoMs() { return TempoRungs[Pace().rung]; }

bool StepTempo(int direction) {
  if (direction < 0 && Pace().rung == 0) return false;
  if (direction > 0 && Pace().rung + 1 == TempoRungs.size()) return false;
  SetTempo(TempoRungs[direction < 0 ? Pace().rung - 1 : Pace().rung + 1]);
  return true;
}

bool HandleTempoKey(uint8_t b) {
  if (b != '+' && b != '-') return false;
  StepTempo(b == '+' ? -1 : 1);
  const int atEnd = Pace().rung == 0 ? -1 : Pace().rung + 1 == TempoRungs.size() ? 1 : 0;
  ShowNotice(TempoNoticeText(TempoMs(), atEnd));
  return true;
}

void ShowNotice(const std::string& text) {
  if (!Pace().notice.shown) {
    int x1, y1, x2, y2;
    NoticeRect(x1, y1, x2, y2);
    Pace().notice.image.resize(ImageSize(x1, y1, x2, y2));
    GetImage(x1, y1, x2, y2, Pace().notice.image.data());
    Pace().notice.text = MenuLineTexts()[NoticeLine];
    Pace().notice.shown = true;
  }
  WriteMenuNotice(NoticeLine, NoticeSize, text);
  Pace().notice.until = Clock() + NoticeMs;
}

void EndNotice(bool now) {
  if (!Pace().notice.shown || (!now && Clock() < Pace().notice.until)) return;
  int x1, y1, x2, y2;
  NoticeRect(x1, y1, x2, y2);
  PutImage(x1, y1, Pace().notice.image.data(), CopyPut);
  MenuLineTexts()[NoticeLine] = Pace().notice.text;
  Pace().notice.shown = false;
}

void WaitOutNotice() {
  while (Pace().notice.shown && QueuedKeyCount() == 0 && Clock() < Pace().notice.until)
    Delay(static_cast<int>(std::min<long>(NoticeSliceMs, Pace().notice.until - Clock())));
  EndNotice(true);
}

void QueueNotice(const std::string& text) { Pace().notice.queued = text; }

void ShowQueuedNotice() {
  if (Pace().notice.queued.empty()) return;
  ShowNotice(Pace().notice.queued);
  Pace().notice.queued.clear();
  WaitOutNotice();
}

void WaitForStepKey() {
  WaitOutNotice();  // a tempo changed during the slide keeps its second
  for (;;) {
    const uint8_t b = ReadKey();
    if (HandleTempoKey(b)) {
      WaitOutNotice();
      continue;
    }
    if (b == 0) ReadKey();
    EndNotice(true);
    return;
  }
}

int LaufPauseMs() { return std::max(LaufPauseMinMs, LaufPauseFactor * TempoMs()); }

bool LaufPause() {
  for (int waited = 0; !Pace().laufStop && waited < LaufPauseMs();) {
    const int slice = std::min(LaufSliceMs, LaufPauseMs() - waited);
    Delay(slice);
    waited += slice;
    EndNotice(false);
    PollLaufKeys();
  }
  return !Pace().laufStop;
}

bool LaufStopRequested() { return Pace().laufStop; }

void RunLauf() {
  Pace().laufRunning = true;
  Pace().laufStop = false;
  bool lineShown = false;
  // Without anyone at the keyboard the run stops after so many instructions, as at a key.
  const long limit = UnattendedRunLimit();
  for (long executed = 0;; ++executed) {
    const bool first = executed == 0;
    if (limit >= 0 && executed >= limit) break;
    if (!first) {
      // As the command menu's pass before each key.
      CloseWindow(SingleCommandSlot);
      if (Machine().current[SlotIP] > ProgramEnd(Machine()) &&
          Machine().singleCommand.opcode == 0) {
        QueueNotice(LaufEndText());
        break;
      }
      LoadInstructionRegister(Machine(), ProgramInMemory());
      ShowOpcodeAndMnemonic(0, 0, "");
      const uint8_t ip = Machine().current[SlotIP];
      if (Machine().singleCommand.opcode == 0 && ip < Machine().breakpoints.size() &&
          Machine().breakpoints[ip]) {
        QueueNotice(BreakpointText(ip));
        break;
      }
    }
    // At tempo 0 the Lauf goes instruction by instruction as Befehl does, with
    // the Lauf's pause after each, so a loop of a lesson ends in seconds.
    const bool quick = TempoMs() == 0;
    if (quick && !lineShown) {
      RedrawFlag() = 1;
      WriteMenuLine(0, 8, LaufLineText());
      WriteMenuLine(1, 8, "");
    }
    lineShown = quick;  // a Schritt writes its own lines
    const ErrorNumber error = ExecuteInstruction(quick ? BefehlMode : LaufMode);
    RecordAction();
    if (error != ErrorNone || Pace().laufStop) break;
    if (quick && !LaufPause()) break;
  }
  EndNotice(true);
  Pace().laufRunning = false;
  Pace().laufStop = false;
}
