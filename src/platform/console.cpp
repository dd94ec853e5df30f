// The console: a DOS-style key byte queue, delays and the text screen.
#include "platform/console.h"

#include <cstdio>
#include <cstdlib>
#include <deque>

static std::deque<uint8_t> keyQueue;
static ConsoleBackend* backend = nullptr;
static DelayStats delayStats;
static std::string textScreen;
static CloseHandler closeHandler = nullptr;
static bool closeInProgress = false;
static std::string windowTitle = "cpusim";
static bool titleChanged = false;

void SetConsoleBackend(ConsoleBackend* newBackend) { backend = newBackend; }

long UnattendedRunLimit() { return backend ? backend->UnattendedRunLimit() : -1; }

bool KeyPressed() {
  if (backend) {
    backend->Present();
    if (keyQueue.empty()) backend->WaitForInput(false);
  }
  return !keyQueue.empty();
}

uint8_t ReadKey() {
  if (backend) backend->Present();
  while (keyQueue.empty()) {
    if (!backend) {
      // Unit tests run without a back end: a read past the queued keys is a test fault.
      std::fprintf(stderr,
                   "cpusim console: ReadKey called with an empty key queue and no back end "
                   "(the test did not queue enough keys)\n");
      std::abort();
    }
    backend->WaitForInput(true);
  }
  uint8_t b = keyQueue.front();
  keyQueue.pop_front();
  return b;
}

int PeekKeyByte() { return keyQueue.empty() ? -1 : keyQueue.front(); }

void Delay(int ms) {
  if (ms < 0) ms = 0;
  delayStats.count++;
  delayStats.totalMs += ms;
  if (backend) {
    backend->Present();
    backend->Pause(ms);
  }
}

void PushKeyByte(uint8_t b) { keyQueue.push_back(b); }

void PushExtendedKey(uint8_t code) {
  keyQueue.push_back(0x00);
  keyQueue.push_back(code);
}

void PushKeyBytes(const std::vector<uint8_t>& bytes) {
  keyQueue.insert(keyQueue.end(), bytes.begin(), bytes.end());
}

std::size_t QueuedKeyCount() { return keyQueue.size(); }

void ClearKeyQueue() { keyQueue.clear(); }

DelayStats GetDelayStats() { return delayStats; }

void WriteTextLine(const std::string& line) {
  textScreen += line;
  textScreen += '\n';
}

const std::string& TextScreenOutput() { return textScreen; }

void SetCloseHandler(CloseHandler handler) { closeHandler = handler; }

void RequestClose() {
  if (!closeHandler) throw ProgramQuit{};
  // The handler may wait for keys; a second close request meanwhile is ignored.
  if (closeInProgress) return;
  struct Guard {
    Guard() { closeInProgress = true; }
    ~Guard() { closeInProgress = false; }
  } guard;
  closeHandler();
}

void SetWindowTitle(const std::string& title) {
  if (title == windowTitle) return;
  windowTitle = title;
  titleChanged = true;
}

const char* TakeNewWindowTitle() {
  if (!titleChanged) return nullptr;
  titleChanged = false;
  return windowTitle.c_str();
}

void ResetConsole() {
  SetWindowTitle("cpusim");
  keyQueue.clear();
  delayStats = {};
  textScreen.clear();
  closeHandler = nullptr;
  closeInProgress = false;
}
