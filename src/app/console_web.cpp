// The web back end. The page's script (web/page.js) owns the canvas, the key
// handler and the event list; the calls below are its side of the seam.
#include "app/console_web.h"

#include <emscripten.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "app/window_picture.h"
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
EM_JS(void, JsShowRect, (const uint8_t* rgba, int x, int y, int width, int height), {
  Module.cpusimPage.showRect(HEAPU8.subarray(rgba, rgba + width * height * 4), x, y, width, height);
});
// The picture reduced or enlarged to the canvas's shown size (`width` x `height`
// device pixels, of a `drawnW` x `drawnH` frame); the rectangle x, y, w, h of it is new.
EM_JS(void, JsShowScaled, (const uint8_t* rgba, int width, int height, int x, int y, int w, int h,
                           int drawnW, int drawnH, int factor), {
  Module.cpusimPage.showScaled(HEAPU8.subarray(rgba, rgba + width * height * 4), width, height,
                               x, y, w, h, drawnW, drawnH, factor);
});
// The canvas's shown size in device pixels, width * 65536 + height (0: not known).
EM_JS(int, JsShownSize, (), { return Module.cpusimPage.shownSize(); });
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
      ShowFrame();  // the page wakes the wait when the canvas's shown size changed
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
      ShowFrame();
    }
  }

  // The frame the canvas last got, as RGBA, for the page's tests (shown at a
  // non-whole size, the canvas holds it scaled).
  const uint8_t* DrawnRgba() {
    if (shown_.empty()) return nullptr;
    ToRgba(shown_.data(), shownWidth_, 0, 0, shownWidth_, shownHeight_, shownPalette_);
    return rgba_.data();
  }

 private:
  // The picture, and the window title (the tempo) as the page's title. Only the
  // bands of rows that changed since the canvas's last picture go to it, each as
  // the rectangle of its changed columns; a new size or palette sends it whole.
  // Where the canvas is shown at a whole multiple of the frame it holds the
  // frame's own pixels; at any other size it holds the frame reduced or
  // enlarged to the shown device pixels by area averaging, as the window does.
  void ShowFrame() {
    if (const char* title = TakeNewWindowTitle()) JsSetTitle(title);
    PublishStepSentence();
    int w = FrameWidth(), h = FrameHeight();
    const uint8_t* frame = FramePixels();
    if (w <= 0 || h <= 0 || !frame) return;
    const int shownSize = JsShownSize();
    int cw = shownSize >> 16, ch = shownSize & 0xFFFF;
    if (cw <= 0 || ch <= 0 || (cw % w == 0 && ch % h == 0 && cw / w == ch / h)) {
      cw = w;
      ch = h;
    }
    if (FrameVersion() == shownVersion_ && w == shownWidth_ && h == shownHeight_ &&
        cw == canvasWidth_ && ch == canvasHeight_)
      return;
    std::array<uint32_t, 16> palette;
    for (int i = 0; i < 16; i++) palette[static_cast<std::size_t>(i)] = PaletteRgb(i);
    const std::size_t n = static_cast<std::size_t>(w) * h;
    const bool whole = w != shownWidth_ || h != shownHeight_ || palette != shownPalette_ ||
                       shown_.size() != n || cw != canvasWidth_ || ch != canvasHeight_;
    const bool scaled = cw != w;
    if (whole && scaled) {
      scaler_.Prepare(w, h, cw, ch);
      scaled_.resize(static_cast<std::size_t>(cw) * ch);
    }
    auto send = [&](const PixelRect& r) {
      if (scaled)
        SendScaled(frame, w, h, r, palette);
      else
        SendRect(frame, w, r.x, r.y, r.w, r.h, palette, whole);
    };
    if (whole) {
      send({0, 0, w, h});
    } else {
      auto row = [&](const uint8_t* pixels, int y) {
        return pixels + static_cast<std::size_t>(y) * w;
      };
      for (int y = 0; y < h;) {
        if (std::memcmp(row(frame, y), row(shown_.data(), y), w) == 0) {
          y++;
          continue;
        }
        const int top = y;
        int left = w, right = 0;
        for (; y < h && std::memcmp(row(frame, y), row(shown_.data(), y), w) != 0; y++) {
          const uint8_t *now = row(frame, y), *was = row(shown_.data(), y);
          int x0 = 0, x1 = w;
          while (now[x0] == was[x0]) x0++;
          while (now[x1 - 1] == was[x1 - 1]) x1--;
          left = std::min(left, x0);
          right = std::max(right, x1);
        }
        send({left, top, right - left, y - top});
      }
    }
    shown_.assign(frame, frame + n);
    shownPalette_ = palette;
    ShowKeyPlaces();
    ShowMenuLines();
    shownVersion_ = FrameVersion();
    shownWidth_ = w;
    shownHeight_ = h;
    canvasWidth_ = cw;
    canvasHeight_ = ch;
  }

  // A rectangle of the frame (`w` pixels wide) to the canvas as RGBA; `whole`:
  // the whole picture, at its size and resolution factor.
  void SendRect(const uint8_t* frame, int w, int x, int y, int rw, int rh,
                const std::array<uint32_t, 16>& palette, bool whole) {
    ToRgba(frame, w, x, y, rw, rh, palette);
    if (whole)
      JsShowFrame(rgba_.data(), rw, rh, ResolutionFactor());
    else
      JsShowRect(rgba_.data(), x, y, rw, rh);
  }

  // A rectangle of the frame (`w` pixels wide) as RGBA, into rgba_.
  void ToRgba(const uint8_t* frame, int w, int x, int y, int rw, int rh,
              const std::array<uint32_t, 16>& palette) {
    rgba_.resize(static_cast<std::size_t>(rw) * rh * 4);
    uint8_t* out = rgba_.data();
    for (int row = y; row < y + rh; row++) {
      const uint8_t* in = frame + static_cast<std::size_t>(row) * w + x;
      for (int i = 0; i < rw; i++, out += 4) {
        const uint32_t c = palette[in[i] & 15];
        out[0] = static_cast<uint8_t>(c >> 16);
        out[1] = static_cast<uint8_t>(c >> 8);
        out[2] = static_cast<uint8_t>(c);
        out[3] = 255;
      }
    }
  }

  // The shown pixels that sample the frame's rectangle `changed`, scaled into the
  // kept canvas-sized picture, to the canvas.
  void SendScaled(const uint8_t* frame, int w, int h, const PixelRect& changed,
                  const std::array<uint32_t, 16>& palette) {
    const PixelPacking rgba{0, 8, 16, 0xFF000000u};  // bytes R, G, B, A in memory
    const PixelRect r =
        scaler_.Render(frame, palette.data(), rgba, changed, scaled_.data(), scaler_.DestWidth());
    if (r.w <= 0 || r.h <= 0) return;
    JsShowScaled(reinterpret_cast<const uint8_t*>(scaled_.data()), scaler_.DestWidth(),
                 scaler_.DestHeight(), r.x, r.y, r.w, r.h, w, h, ResolutionFactor());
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
    if (MenuLineTexts()[0] == shownLines_[0] && MenuLineTexts()[1] == shownLines_[1]) return;
    shownLines_ = {MenuLineTexts()[0], MenuLineTexts()[1]};
    JsShowMenuLines(shownLines_[0].c_str(), shownLines_[1].c_str());
  }

  void PublishProgram() {
    JsPublishProgram(ProgramChangedSinceFileOp(), Machine().memory.data(),
                     CurrentFileName().c_str());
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
  std::vector<uint8_t> shown_;  // the frame the canvas shows, one colour number a pixel
  std::array<uint32_t, 16> shownPalette_{};
  std::vector<uint8_t> rgba_;
  int canvasWidth_ = 0, canvasHeight_ = 0;  // the canvas's pixels: the frame's, or the shown size
  PictureScaler scaler_;                    // the frame to the shown size, where that is not whole
  std::vector<uint32_t> scaled_;            // the frame at the shown size, as RGBA
};

WebBackend* installed = nullptr;

}  // namespace

void InstallWebConsole(bool virtualTime) {
  delete installed;
  installed = new WebBackend(virtualTime);
  SetConsoleBackend(installed);
}

extern "C" EMSCRIPTEN_KEEPALIVE const uint8_t* cpusim_drawn_frame() {
  return installed ? installed->DrawnRgba() : nullptr;
}

void ReportProgramEnd(const std::string& textScreen) { JsProgramEnded(textScreen.c_str()); }
