// The console: a DOS-style key byte queue, delays and the text screen.
#include "platform/console.h"

#include <cstdio>
#include <cstdlib>
#include <deque>

#include "platform/platform_state.h"

// The console of the simulator bound on this thread.
static ConsoleState& Con() { return PlatformRecord().console; }

void SetConsoleBackend(ConsoleBackend* newBackend) { Con().backend = newBackend; }

long UnattendedRunLimit() { return Con().backend ? Con().backend->UnattendedRunLimit() : -1; }

bool KeyPressed() {
  if (Con().backend) {
    Con().backend->Present();
    if (Con().keyQueue.empty()) Con().backend->WaitForInput(false);
  }
  return !Con().keyQueue.empty();
}

uint8_t ReadKey() {
  if (Con().backend) Con().backend->Present();
  while (Con().keyQueue.empty()) {
    if (!Con().backend) {
      // Unit tests run without a back end: a read past the queued keys is a test fault.
      std::fprintf(stderr,
                   "cpusim console: ReadKey called with an empty key queue and no back end "
                   "(the test did not queue enough keys)\n");
      std::abort();
    }
    Con().backend->WaitForInput(true);
  }
  uint8_t b = Con().keyQueue.front();
  Con().keyQueue.pop_front();
  return b;
}

int PeekKeyByte() { return Con().keyQueue.empty() ? -1 : Con().keyQueue.front(); }

void Delay(int ms) {
  if (ms < 0) ms = 0;
  Con().delayStats.count++;
  Con().delayStats.totalMs += ms;
  if (Con().backend) {
    Con().backend->Present();
    Con().backend->Pause(ms);
  }
}

void PushKeyByte(uint8_t b) { Con().keyQueue.push_back(b); }

void PushExtendedKey(uint8_t code) {
  Con().keyQueue.push_back(0x00);
  Con().keyQueue.push_back(code);
}

void PushKeyBytes(const std::vector<uint8_t>& bytes) {
  Con().keyQueue.insert(Con().keyQueue.end(), bytes.begin(), bytes.end());
}

std::size_t QueuedKeyCount() { return Con().keyQueue.size(); }

void ClearKeyQueue() { Con().keyQueue.clear(); }

DelayStats GetDelayStats() { return Con().delayStats; }

void WriteTextLine(const std::string& line) {
  Con().textScreen += line;
  Con().textScreen += '\n';
}

const std::string& TextScreenOutput() { return Con().textScreen; }

void SetCloseHandler(CloseHandler handler) { Con().closeHandler = handler; }

void RequestClose() {
  if (!Con().closeHandler) throw ProgramQuit{};
  // The handler may wait for keys; a second close request meanwhile is ignored.
  if (Con().closeInProgress) return;
  struct Guard {
    Guard() { Con().closeInProgress = true; }
    ~Guard() { Con().closeInProgress = false; }
  } guard;
  Con().closeHandler();
}

void SetWindowTitle(const std::string& title) {
  if (title == Con().windowTitle) return;
  Con().windowTitle = title;
  Con().titleChanged = true;
}

const char* TakeNewWindowTitle() {
  if (!Con().titleChanged) return nullptr;
  Con().titleChanged = false;
  return Con().windowTitle.c_str();
}
