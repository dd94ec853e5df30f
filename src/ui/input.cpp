// Keyboard input: function-key menus, text lines in a menu line, yes/no
// answers and key waits, all on the console's byte queue.
#include "ui/input.h"

#include "core/utf8.h"
#include "platform/console.h"
#include "screen/graphics_setup.h"
#include "text/texts.h"
#include "ui/ui_state.h"

// The extended code that function key 1 is numbered from.
static constexpr uint8_t MenuKeyBase = 0x3A;

void SetCreditsHandler(void (*handler)()) { UiRecord().creditsHandler = handler; }

uint8_t ReadMenuKey(uint8_t n, const MenuKeyExtras& extras) {
  for (;;) {
    const uint8_t b = ReadKey();
    if (b == Key::Esc) return 0;
    if (b != 0) {
      if (extras.plainKey) extras.plainKey(b);
      continue;
    }
    const uint8_t c = ReadKey();
    if (c > MenuKeyBase && c < MenuKeyBase + 1 + n) return static_cast<uint8_t>(c - MenuKeyBase);
    if (extras.extendedKey) {
      if (const uint8_t k = extras.extendedKey(c)) return k;
    }
    // The credits leave the key that closes them unread; this loop takes it next.
    if (c == Key::CtrlF1 && UiRecord().creditsHandler) UiRecord().creditsHandler();
  }
}

// Removes the last whole character, so a preset with umlauts stays valid text.
static void RemoveLastCharacter(std::string& text) {
  while (!text.empty() && IsUtf8Continuation(text.back())) text.pop_back();
  if (!text.empty()) text.pop_back();
}

std::string ReadLine(uint8_t line, uint8_t maxLength, const std::string& preset,
                     const std::function<void(int)>& page) {
  std::string text = preset;
  for (;;) {
    WriteMenuLine(line, 8, text + "_");
    uint8_t c = ReadKey();
    if (c == 0) {
      const uint8_t code = ReadKey();
      if (page && (code == Key::PgUp || code == Key::PgDn)) page(code == Key::PgUp ? -1 : 1);
      c = code == Key::Left ? Key::Backspace : 0x01;
    }
    if (c >= 'a' && c <= 'z') c = static_cast<uint8_t>(c - 0x20);
    if (c >= 0x22 && c <= 0x7A && Utf8Length(text) < maxLength) text += static_cast<char>(c);
    if (c == Key::Backspace && !text.empty()) RemoveLastCharacter(text);
    if (c == Key::Enter) return text;
  }
}

bool AskYes() {
  // An extended key is taken whole and is no, even when its code is 6Ah (Alt+F3).
  const uint8_t b = ReadKey();
  if (b == 0) {
    ReadKey();
    return false;
  }
  return IsYesKey(b);
}

bool IsYesKey(uint8_t b) {
  const std::string& yes = Tx("answer.yes");
  return !yes.empty() && b == static_cast<uint8_t>(yes[0]);
}

void ReadKeystroke() {
  if (ReadKey() == 0) ReadKey();
}

void WaitForKeystroke() {
  // Each poll lets the back end wait for input; the key stays queued.
  while (!KeyPressed()) {
  }
}
