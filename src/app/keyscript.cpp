// Key scripts: blank-separated key names and quoted texts, turned into the
// DOS key bytes the console delivers.
#include <cctype>
#include <string_view>
#include <utility>

#include "app/keyscript.h"
#include "platform/keymap.h"

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

bool SameName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); i++)
    if (std::toupper(static_cast<unsigned char>(a[i])) != static_cast<unsigned char>(b[i]))
      return false;
  return true;
}

// Bytes of a key name of the script: the key table's names, SHIFT+, CTRL+ and
// ALT+ with F1..F10 (the PC keyboard's own codes), and SPACE.
bool NamedKeyBytes(std::string_view token, std::vector<uint8_t>& bytes) {
  struct Modifier {
    std::string_view prefix;
    KeyMods mods;
  };
  const Modifier modifiers[] = {{"SHIFT+", KeyMods{true, false, false}},
                                {"CTRL+", KeyMods{false, true, false}},
                                {"ALT+", KeyMods{false, false, true}}};
  for (const Modifier& m : modifiers) {
    if (token.size() <= m.prefix.size() || !SameName(token.substr(0, m.prefix.size()), m.prefix))
      continue;
    const KeyId key = KeyIdFromName(token.substr(m.prefix.size()));
    if (key < KeyId::F1 || key > KeyId::F10) return false;
    bytes = DosBytesForKeyId(key, m.mods);
    return !bytes.empty();
  }
  if (SameName(token, "SPACE")) {
    bytes = {' '};
    return true;
  }
  bytes = DosBytesForKeyId(KeyIdFromName(token), KeyMods{});
  return !bytes.empty();
}

}  // namespace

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
        if (c == '\\' && i < script.size() && (script[i] == '"' || script[i] == '\\'))
          c = script[i++];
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
    std::vector<uint8_t> keyBytes;
    if (!NamedKeyBytes(token, keyBytes)) {
      error = "unknown key name \"" + std::string(token) + "\" (texts go in double quotes)";
      return false;
    }
    out.insert(out.end(), keyBytes.begin(), keyBytes.end());
  }
  bytes = std::move(out);
  return true;
}
