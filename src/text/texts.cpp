// Language tables by code, their lookup by key, and the language in use.
#include "text/texts.h"

#include <atomic>
#include <cstdlib>
#include <map>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include "text/tables.h"

namespace {

using TextMap = std::unordered_map<std::string_view, std::string>;

// The tables as maps, built once on first use.
const std::vector<TextMap>& Maps() {
  static const std::vector<TextMap> maps = [] {
    const auto languages = Languages();
    std::vector<TextMap> built(languages.size());
    for (std::size_t i = 0; i < languages.size(); ++i)
      for (const auto& table : languages[i].tables)
        for (const TextEntry& e : table) built[i].emplace(e.key, e.text);
    return built;
  }();
  return maps;
}

std::atomic<int> current{0};

int IndexOf(std::string_view code) {
  const auto languages = Languages();
  for (std::size_t i = 0; i < languages.size(); ++i)
    if (code == languages[i].code) return static_cast<int>(i);
  return -1;
}

}  // namespace

std::span<const Language> Languages() {
  // Built on first use, so a lookup during start-up finds the tables filled.
  static const std::span<const TextEntry> german[] = {deUiTexts, deHelpTexts, deIntroTexts};
  static const std::span<const TextEntry> english[] = {enUiTexts, enHelpTexts, enIntroTexts};
  static const Language languages[] = {
      {"de", "Deutsch", german},
      {"en", "English", english},
  };
  return languages;
}

bool SetLanguage(std::string_view code) {
  const int index = IndexOf(code);
  if (index < 0) return false;
  current = index;
  return true;
}

const char* LanguageCode() { return Languages()[current].code; }

const std::string& Tx(std::string_view key) {
  const auto& maps = Maps();
  const TextMap& chosen = maps[current];
  if (auto it = chosen.find(key); it != chosen.end()) return it->second;
  if (auto it = maps[0].find(key); it != maps[0].end()) return it->second;
  // A key no table has: show the key, so the gap is seen and nothing is empty.
  static std::map<std::string, std::string, std::less<>> unknown;
  static std::mutex guard;
  std::lock_guard lock(guard);
  auto it = unknown.find(key);
  if (it == unknown.end()) it = unknown.emplace(std::string(key), std::string(key)).first;
  return it->second;
}

std::string TxFill(std::string_view key, const std::string& value) {
  std::string text = Tx(key);
  const std::size_t at = text.find("%1");
  if (at != std::string::npos) text.replace(at, 2, value);
  return text;
}

std::string TxFill(std::string_view key, const std::string& first, const std::string& second) {
  std::string text = TxFill(key, first);
  const std::size_t at = text.find("%2");
  if (at != std::string::npos) text.replace(at, 2, second);
  return text;
}

const std::string* TxIn(std::string_view code, std::string_view key) {
  const int index = IndexOf(code);
  if (index < 0) return nullptr;
  const TextMap& map = Maps()[index];
  const auto it = map.find(key);
  return it == map.end() ? nullptr : &it->second;
}

std::string LanguageOfLocale(std::string_view locale) {
  // "en_GB.UTF-8", "de_AT@euro", "en": the letters before "_", "." or "@".
  const std::size_t end = locale.find_first_of("_.@");
  const std::string_view code = locale.substr(0, end);
  return IndexOf(code) >= 0 ? std::string(code) : std::string();
}

std::string LocaleLanguage() {
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* value = std::getenv(name);
    if (value && *value) return LanguageOfLocale(value);
  }
  return "";
}

void ResetTexts() { current = 0; }
