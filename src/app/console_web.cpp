// The web back end. The page's script (web/page.js) owns the canvas, the key
// handler and the event list; the calls below are its side of the seam.
#include "app/console_web.h"

#include <emscripten.h>

#include <array>
#include <cstdlib>
#include <string>
#include <vector>

#include "control/cycle.h"
#include "core/machine.h"
#include "edit/files.h"
#include "platform/console.h"
#include "platform/graphics.h"
#include "platform/keymap.h"
#include "platform/pause_clock.h"
#include "screen/graphics_setup.h"

// clang-format off
EM_JS(void, JsShowFrame, (const uint8_t* rgba, int width, int height, int factor), {
  Module.cpusimPage.showFrame(HEAPU8.subarray(rgba, rgba + width * height * 4), width, height,
                              factor);
});
EM_ASYNC_JS(void, JsWaitForEvents, (int timeoutMs), {
  await Module.cpusimPage.waitForEvents(timeoutMs);
});
EM_ASYNC_JS(void, JsPauseForEvents, (int ms), { await Module.cpusimPage.pause(ms); });
EM_JS(char*, JsTakeEvents, (), {
  const text = Module.cpusimPage.takeEvents();
  if (!text) return 0;
  const size = lengthBytesUTF8(text) + 1;
  const buffer = _malloc(size);
  stringToUTF8(text, buffer, size);
  return buffer;
});
EM_JS(void, JsPublishProgram, (int changed, const uint8_t* memory, const char* name), {
  Module.cpusimPage.publishProgram(changed !== 0, HEAPU8.slice(memory, memory + 256),
                                   UTF8ToString(name));
});
// The sentence of the micro step on screen, for the page to show and read out.
EM_JS(void, JsStepSentence, (const char* text), {
  const sentence = UTF8ToString(text);
  Module.cpusimStepSentence = sentence;
  document.dispatchEvent(new CustomEvent('cpusim-step', { detail: sentence }));
});
EM_JS(void, JsShowKeyPlaces, (const char* places), {
  Module.cpusimPage.showKeyPlaces(UTF8ToString(places));
});
EM_JS(void, JsShowMenuLines, (const char* first, const char* second), {
  Module.cpusimPage.showMenuLines(UTF8ToString(first), UTF8ToString(second));
});
EM_JS(void, JsSetTitle, (const char* title), { document.title = UTF8ToString(title); });
EM_JS(void, JsKeepFiles, (), { Module.cpusimPage.keepFiles(); });
EM_JS(void, JsProgramEnded, (const char* text), {
  Module.cpusimPage.programEnded(UTF8ToString(text));
});
// clang-format on

namespace {

// The page's events, one a line: "K NAME MODS" for a named key (MODS: letters
// s, c, a for Shift, Ctrl, Alt, or "-"), "T TEXT" for typed characters.
std::vector<uint8_t> BytesOfEvents(const std::string& events) {
  std::vector<uint8_t> bytes;
  std::size_t start = 0;
  while (start < events.size()) {
    std::size_t end = events.find('\n', start);
    if (end == std::string::npos) end = events.size();
    std::string line = events.substr(start, end - start);
    start = end + 1;
    if (line.size() < 2 || line[1] != ' ') continue;
    std::vector<uint8_t> add;
    if (line[0] == 'T') {
      add = TypedTextToDosBytes(line.substr(2));
    } else if (line[0] == 'K') {
      std::size_t blank = line.find(' ', 2);
      std::string name = line.substr(2, blank == std::string::npos ? std::string::npos : blank - 2);
      std::string mods = blank == std::string::npos ? "" : line.substr(blank + 1);
      KeyMods m{mods.find('s') != std::string::npos, mods.find('c') != std::string::npos,
                mods.find('a') != std::string::npos};
      add = DosBytesForKeyId(KeyIdFromName(name), m);
    }
    bytes.insert(bytes.end(), add.begin(), add.end());
  }
  return bytes;
}

class WebBackend : public ConsoleBackend {
 public:
  explicit WebBackend(bool virtualTime) : virtualTime_(virtualTime) {}

  // The picture goes out when the program yields, after a pause's deadline is set.
  void Present() override {}

  void WaitForInput(bool blocking) override {
    clock_.Restart();
    ShowFrame();
    PublishProgram();
    TakeEvents();
    if (QueuedKeyCount() > 0) return;
    if (!blocking && !virtualTime_) {
      // A poll: let the browser run and take what came meanwhile.
      JsWaitForEvents(5);
      TakeEvents();
      return;
    }
    while (QueuedKeyCount() == 0) {
      JsKeepFiles();  // files written since the last wait go to the browser's storage
      JsWaitForEvents(-1);
      TakeEvents();
    }
  }

  // As the window does: the page's events are taken during the pause, so a key
  // stops a Lauf and + or - act during a slide at once.
  void Pause(int ms) override {
    if (virtualTime_) return;
    int64_t deadline = clock_.Deadline(SteadyMicros(), ms);
    ShowFrame();
    for (;;) {
      int64_t left = deadline - SteadyMicros();
      if (left <= 0) break;
      JsPauseForEvents(static_cast<int>((left + 999) / 1000));
      TakeEvents();
    }
  }

 private:
  // The picture, and the window title (the tempo) as the page's title.
  void ShowFrame() {
    if (const char* title = TakeNewWindowTitle()) JsSetTitle(title);
    PublishStepSentence();
    int w = FrameWidth(), h = FrameHeight();
    if (w <= 0 || h <= 0 || !FramePixels()) return;
    if (FrameVersion() == shownVersion_ && w == shownWidth_ && h == shownHeight_) return;
    std::size_t n = static_cast<std::size_t>(w) * h;
    rgb_.resize(n);
    rgba_.resize(n * 4);
    FrameToRgb(rgb_.data());
    for (std::size_t i = 0; i < n; i++) {
      uint32_t c = rgb_[i];
      rgba_[i * 4] = static_cast<uint8_t>(c >> 16);
      rgba_[i * 4 + 1] = static_cast<uint8_t>(c >> 8);
      rgba_[i * 4 + 2] = static_cast<uint8_t>(c);
      rgba_[i * 4 + 3] = 255;
    }
    JsShowFrame(rgba_.data(), w, h, ResolutionFactor());
    ShowKeyPlaces();
    ShowMenuLines();
    shownVersion_ = FrameVersion();
    shownWidth_ = w;
    shownHeight_ = h;
  }

  // Tells the page the sentence of each new micro step shown.
  void PublishStepSentence() {
    const std::vector<std::string>& sentences = LastMicroStepSentences();
    const std::string& now = sentences.empty() ? shownSentence_ : sentences.back();
    if (sentences.empty() || now == shownSentence_) return;
    shownSentence_ = now;
    JsStepSentence(now.c_str());
  }

  // The key names the picture shows, one a line: "NAME X Y W H" in canvas pixels.
  void ShowKeyPlaces() {
    std::string text;
    for (const KeyPlace& p : ShownKeyPlaces()) {
      text += std::string(KeyIdName(p.key)) + " " + std::to_string(p.x) + " " +
              std::to_string(p.y) + " " + std::to_string(p.w) + " " + std::to_string(p.h) + "\n";
    }
    if (text == shownPlaces_) return;
    JsShowKeyPlaces(text.c_str());
    shownPlaces_ = text;
  }

  // The menu lines' texts, for the page's live region.
  void ShowMenuLines() {
    if (menuLineTexts[0] == shownLines_[0] && menuLineTexts[1] == shownLines_[1]) return;
    shownLines_ = {menuLineTexts[0], menuLineTexts[1]};
    JsShowMenuLines(shownLines_[0].c_str(), shownLines_[1].c_str());
  }

  void PublishProgram() {
    JsPublishProgram(ProgramChangedSinceFileOp(), Machine().memory.data(), currentFileName.c_str());
  }

  static void TakeEvents() {
    char* text = JsTakeEvents();
    if (!text) return;
    PushKeyBytes(BytesOfEvents(text));
    std::free(text);
  }

  bool virtualTime_;
  PauseClock clock_;
  uint64_t shownVersion_ = 0;
  std::string shownSentence_;
  int shownWidth_ = 0, shownHeight_ = 0;
  std::string shownPlaces_;
  std::array<std::string, 2> shownLines_;
  std::vector<uint32_t> rgb_;
  std::vector<uint8_t> rgba_;
};

WebBackend* installed = nullptr;

}  // namespace

void InstallWebConsole(bool virtualTime) {
  delete installed;
  installed = new WebBackend(virtualTime);
  SetConsoleBackend(installed);
}

void ReportProgramEnd(const std::string& textScreen) { JsProgramEnded(textScreen.c_str()); }
