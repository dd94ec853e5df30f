// Key scripts: blank-separated key names and quoted texts, turned into the
// DOS key bytes the console delivers.
#include <cctype>
#include <utility>
#include <string_view>

#include "app/keyscript.h"
#include "platform/console.h"

namespace {

struct NamedKey {
  std::string_view name;
  bool extended;
  uint8_t code;
};

constexpr NamedKey namedKeys[] = {
    {"F1", true, Key::F1},        {"F2", true, Key::F2},       {"F3", true, Key::F3},
    {"F4", true, Key::F4},        {"F5", true, Key::F5},       {"F6", true, Key::F6},
    {"F7", true, Key::F7},        {"F8", true, Key::F8},       {"F9", true, Key::F9},
    {"F10", true, Key::F10},      {"F11", true, Key::F11},     {"F12", true, Key::F12},
    {"CTRL+F1", true, Key::CtrlF1}, {"HOME", true, Key::Home}, {"UP", true, Key::Up},
    {"PGUP", true, Key::PgUp},    {"LEFT", true, Key::Left},   {"RIGHT", true, Key::Right},
    {"END", true, Key::End},      {"DOWN", true, Key::Down},   {"PGDN", true, Key::PgDn},
    {"INS", true, Key::Ins},      {"DEL", true, Key::Del},     {"ESC", false, Key::Esc},
    {"ENTER", false, Key::Enter}, {"BKSP", false, Key::Backspace}, {"TAB", false, Key::Tab},
    {"SPACE", false, ' '},
};

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

bool SameName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); i++)
    if (std::toupper(static_cast<unsigned char>(a[i])) != static_cast<unsigned char>(b[i]))
      return false;
  return true;
}

// SHIFT+F1..F10, CTRL+F1..F10 and ALT+F1..F10: the PC keyboard's codes
// 54h..5Dh, 5Eh..67h and 68h..71h.
bool ModifiedFunctionKey(std::string_view token, uint8_t& code) {
  struct Modifier {
    std::string_view prefix;
    uint8_t first;
  };
  constexpr Modifier modifiers[] = {{"SHIFT+F", 0x54}, {"CTRL+F", 0x5E}, {"ALT+F", 0x68}};
  for (const Modifier& m : modifiers) {
    if (token.size() <= m.prefix.size() || !SameName(token.substr(0, m.prefix.size()), m.prefix))
      continue;
    const std::string_view digits = token.substr(m.prefix.size());
    int n = 0;
    for (char c : digits) {
      if (c < '0' || c > '9' || n > 10) return false;
      n = n * 10 + (c - '0');
    }
    if (digits[0] == '0' || n < 1 || n > 10) return false;
    code = static_cast<uint8_t>(m.first + n - 1);
    return true;
  }
  return false;
}

// Decodes one UTF-8 sequence at text[i]; false for a malformed one.
bool DecodeUtf8(const std::string& text, std::size_t& i, uint32_t& cp) {
  unsigned char c = static_cast<unsigned char>(text[i]);
  int extra = c < 0x80 ? 0 : (c >> 5) == 0x6 ? 1 : (c >> 4) == 0xE ? 2 : (c >> 3) == 0x1E ? 3 : -1;
  if (extra < 0 || i + static_cast<std::size_t>(extra) >= text.size()) return false;
  cp = extra == 0 ? c : c & (0x3F >> extra);
  for (int k = 1; k <= extra; k++) {
    unsigned char next = static_cast<unsigned char>(text[i + static_cast<std::size_t>(k)]);
    if ((next & 0xC0) != 0x80) return false;
    cp = (cp << 6) | (next & 0x3F);
  }
  if (extra > 0 && cp < 0x80) return false;  // overlong form
  i += static_cast<std::size_t>(extra) + 1;
  return true;
}

}  // namespace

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
    uint32_t cp = 0;
    std::size_t at = i;
    if (!DecodeUtf8(text, i, cp)) {
      error = "malformed UTF-8 at byte " + std::to_string(at + 1);
      return false;
    }
    uint8_t b = 0;
    if (!DosByteForCodepoint(cp, b)) {
      error = "the character \"" + text.substr(at, i - at) + "\" has no key on a DOS keyboard";
      return false;
    }
    bytes.push_back(b);
  }
  return true;
}

bool ParseKeyScript(const std::string& script, std::vector<uint8_t>& bytes, std::string& error) {
  std::vector<uint8_t> out;
  std::size_t i = 0;
  while (i < script.size()) {
    if (IsBlank(script[i])) {
      i++;
      continue;
    }
    std::size_t start = i;
    if (script[i] == '"') {
      // Quoted text: typed as it stands; \" types a quote, \\ a backslash.
      std::string text;
      i++;
      bool closed = false;
      while (i < script.size()) {
        char c = script[i++];
        if (c == '"') {
          closed = true;
          break;
        }
        if (c == '\\' && i < script.size() && (script[i] == '"' || script[i] == '\\')) c = script[i++];
        text += c;
      }
      if (!closed) {
        error = "unclosed quote in the text starting at character " + std::to_string(start + 1);
        return false;
      }
      if (i < script.size() && !IsBlank(script[i])) {
        error = "a blank must follow the closing quote at character " + std::to_string(i);
        return false;
      }
      std::string textError;
      if (!Utf8ToDosBytes(text, out, textError)) {
        error = "in the text starting at character " + std::to_string(start + 1) + ": " + textError;
        return false;
      }
      continue;
    }
    while (i < script.size() && !IsBlank(script[i])) i++;
    std::string_view token(script.data() + start, i - start);
    const NamedKey* key = nullptr;
    for (const NamedKey& k : namedKeys)
      if (SameName(token, k.name)) key = &k;
    uint8_t modified = 0;
    if (!key && ModifiedFunctionKey(token, modified)) {
      out.push_back(0x00);
      out.push_back(modified);
      continue;
    }
    if (!key) {
      error = "unknown key name \"" + std::string(token) + "\" (texts go in double quotes)";
      return false;
    }
    if (key->extended) out.push_back(0x00);
    out.push_back(key->code);
  }
  bytes = std::move(out);
  return true;
}
