// Our stand-in for the DOS console: a byte keyboard queue in the DOS form
// (extended keys as 00h + code), a millisecond delay, and text output after
// graphics. Every wait lets the back end present the newest picture.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

// Extended key codes (second byte after 00h).
namespace Key {
constexpr uint8_t F1 = 0x3B, F2 = 0x3C, F3 = 0x3D, F4 = 0x3E, F5 = 0x3F, F6 = 0x40, F7 = 0x41,
                  F8 = 0x42, F9 = 0x43, F10 = 0x44, F11 = 0x85, F12 = 0x86, CtrlF1 = 0x5E,
                  Home = 0x47, Up = 0x48, PgUp = 0x49, Left = 0x4B, Right = 0x4D, End = 0x4F,
                  Down = 0x50, PgDn = 0x51, Ins = 0x52, Del = 0x53;
constexpr uint8_t Esc = 0x1B, Enter = 0x0D, Backspace = 0x08, Tab = 0x09;
}  // namespace Key

// The window or the headless runner behind the console.
struct ConsoleBackend {
  virtual ~ConsoleBackend() = default;
  // Called whenever the program polls or waits; shows the picture if it changed.
  virtual void Present() = 0;
  // Called when the program wants a key and the queue is empty (`blocking`
  // false for a KeyPressed poll). May push keys, sleep, or end the run.
  virtual void WaitForInput(bool blocking) = 0;
  // Pause of `ms` milliseconds (real or virtual).
  virtual void Pause(int ms) = 0;
  // Instructions a run that only a key stops (Lauf) executes before it stops as
  // at a key; -1: no limit, someone at the keyboard stops it.
  virtual long UnattendedRunLimit() const { return -1; }
};
// Installs the back end (nullptr: a plain queue that never blocks, for unit tests).
void SetConsoleBackend(ConsoleBackend* backend);
// The back end's UnattendedRunLimit (-1 without one).
long UnattendedRunLimit();

// True when a key byte is waiting.
bool KeyPressed();
// Next key byte; waits for one.
uint8_t ReadKey();
// The next key byte without taking it, -1 when none is queued; never waits.
int PeekKeyByte();
// Pauses `ms` milliseconds.
void Delay(int ms);

// Queue access for back ends and tests.
void PushKeyByte(uint8_t b);
void PushExtendedKey(uint8_t code);
void PushKeyBytes(const std::vector<uint8_t>& bytes);
std::size_t QueuedKeyCount();
void ClearKeyQueue();

// Delays counted since the last reset (virtual time).
struct DelayStats {
  long count = 0;
  long totalMs = 0;
};
DelayStats GetDelayStats();

// Text written to the text screen after graphics (the exit lines).
void WriteTextLine(const std::string& line);
const std::string& TextScreenOutput();

// Window closing. The window back end calls RequestClose from inside a wait;
// it runs the handler the program installed (at most one at a time). The
// handler may ask questions (nested waits) and throws ProgramQuit to end.
using CloseHandler = void (*)();
void SetCloseHandler(CloseHandler handler);
void RequestClose();
// Thrown to end the program from inside a wait; the entry point catches it
// and ends as after the exit dialogue.
struct ProgramQuit {};
// Thrown by a back end to abandon the run (end of a test session); not caught by the program.
struct RunAborted {};

// Window title: the program sets it; the window takes each new one (nullptr: unchanged
// since the last call) and shows it. It starts as "cpusim".
void SetWindowTitle(const std::string& title);
const char* TakeNewWindowTitle();
