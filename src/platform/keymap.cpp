// The key table shared by the window, the web page and the key scripts.
#include "platform/keymap.h"

#include <cctype>

#include "core/utf8.h"
#include "platform/console.h"

namespace {

struct KeyEntry {
  std::string_view name;
  KeyId id;
  bool extended;
  uint8_t code;  // extended code, or the plain byte
};

constexpr KeyEntry keyTable[] = {
    // clang-format off
    {"F1", KeyId::F1, true, Key::F1},       {"F2", KeyId::F2, true, Key::F2},
    {"F3", KeyId::F3, true, Key::F3},       {"F4", KeyId::F4, true, Key::F4},
    {"F5", KeyId::F5, true, Key::F5},       {"F6", KeyId::F6, true, Key::F6},
    {"F7", KeyId::F7, true, Key::F7},       {"F8", KeyId::F8, true, Key::F8},
    {"F9", KeyId::F9, true, Key::F9},       {"F10", KeyId::F10, true, Key::F10},
    {"F11", KeyId::F11, true, Key::F11},    {"F12", KeyId::F12, true, Key::F12},
    {"ESC", KeyId::Esc, false, Key::Esc},   {"ENTER", KeyId::Enter, false, Key::Enter},
    {"BKSP", KeyId::Backspace, false, Key::Backspace}, {"TAB", KeyId::Tab, false, Key::Tab},
    {"UP", KeyId::Up, true, Key::Up},       {"DOWN", KeyId::Down, true, Key::Down},
    {"LEFT", KeyId::Left, true, Key::Left}, {"RIGHT", KeyId::Right, true, Key::Right},
    {"HOME", KeyId::Home, true, Key::Home}, {"END", KeyId::End, true, Key::End},
    {"PGUP", KeyId::PgUp, true, Key::PgUp}, {"PGDN", KeyId::PgDn, true, Key::PgDn},
    {"INS", KeyId::Ins, true, Key::Ins},    {"DEL", KeyId::Del, true, Key::Del},
    // clang-format on
};

// Extended codes of F1 and F11 in each shift state, as the PC keyboard gives them.
struct FunctionCodes {
  uint8_t f1, f11;
};
constexpr FunctionCodes plainF = {Key::F1, Key::F11}, shiftF = {0x54, 0x87},
                        ctrlF = {Key::CtrlF1, 0x89}, altF = {0x68, 0x8B};

bool SameName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); i++)
    if (std::toupper(static_cast<unsigned char>(a[i])) !=
        std::toupper(static_cast<unsigned char>(b[i])))
      return false;
  return true;
}

}  // namespace

std::vector<uint8_t> DosBytesForKeyId(KeyId key, KeyMods mods) {
  if (key >= KeyId::F1 && key <= KeyId::F12) {
    const FunctionCodes& codes = mods.alt ? altF : mods.ctrl ? ctrlF : mods.shift ? shiftF : plainF;
    int index = static_cast<int>(key) - static_cast<int>(KeyId::F1);
    uint8_t code = index < 10 ? static_cast<uint8_t>(codes.f1 + index)
                              : static_cast<uint8_t>(codes.f11 + (index - 10));
    return {0x00, code};
  }
  for (const KeyEntry& e : keyTable)
    if (e.id == key)
      return e.extended ? std::vector<uint8_t>{0x00, e.code} : std::vector<uint8_t>{e.code};
  return {};
}

KeyId KeyIdFromName(std::string_view name) {
  for (const KeyEntry& e : keyTable)
    if (SameName(name, e.name)) return e.id;
  return KeyId::None;
}

std::string_view KeyIdName(KeyId key) {
  for (const KeyEntry& e : keyTable)
    if (e.id == key) return e.name;
  return "";
}

bool DosByteForCodepoint(uint32_t cp, uint8_t& byte) {
  if (cp < 0x80) {
    byte = static_cast<uint8_t>(cp);
    return true;
  }
  // The German letters of a DOS keyboard (code page 437).
  switch (cp) {
    case 0xE4: byte = 0x84; return true;  // ä
    case 0xF6: byte = 0x94; return true;  // ö
    case 0xFC: byte = 0x81; return true;  // ü
    case 0xC4: byte = 0x8E; return true;  // Ä
    case 0xD6: byte = 0x99; return true;  // Ö
    case 0xDC: byte = 0x9A; return true;  // Ü
    case 0xDF: byte = 0xE1; return true;  // ß
    default: return false;
  }
}

bool Utf8ToDosBytes(const std::string& text, std::vector<uint8_t>& bytes, std::string& error) {
  for (std::size_t i = 0; i < text.size();) {
    const std::size_t at = i;
    const Utf8Char c = DecodeUtf8At(text, i);
    if (c.length == 0) {
      error = "malformed UTF-8 at byte " + std::to_string(at + 1);
      return false;
    }
    i += c.length;
    uint8_t b = 0;
    if (!DosByteForCodepoint(c.code, b)) {
      error = "the character \"" + text.substr(at, i - at) + "\" has no key on a DOS keyboard";
      return false;
    }
    bytes.push_back(b);
  }
  return true;
}

std::vector<uint8_t> TypedTextToDosBytes(const std::string& text) {
  std::vector<uint8_t> bytes;
  for (std::size_t i = 0; i < text.size();) {
    const Utf8Char c = DecodeUtf8At(text, i);
    if (c.length == 0) {
      i++;  // skip the bad byte
      continue;
    }
    i += c.length;
    uint8_t b = 0;
    if (DosByteForCodepoint(c.code, b)) bytes.push_back(b);
  }
  return bytes;
}
