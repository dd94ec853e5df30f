// Language tables by code, their lookup by key, and the language in use.
#include "text/texts.h"

#include <atomic>
#include <map>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include "text/tables.h"

namespace {

const std::span<const TextEntry> germanTables[] = {deUiTexts, deHelpTexts, deIntroTexts};
const std::span<const TextEntry> englishTables[] = {enUiTexts, enHelpTexts, enIntroTexts};

const Language languages[] = {
    {"de", "Deutsch", germanTables},
    {"en", "English", englishTables},
};
constexpr int LanguageCount = sizeof languages / sizeof languages[0];

using TextMap = std::unordered_map<std::string_view, std::string>;

// The tables as maps, built once on first use.
const std::vector<TextMap>& Maps() {
  static const std::vector<TextMap> maps = [] {
    std::vector<TextMap> built(LanguageCount);
    for (int i = 0; i < LanguageCount; ++i)
      for (const auto& table : languages[i].tables)
        for (const TextEntry& e : table) built[i].emplace(e.key, e.text);
    return built;
  }();
  return maps;
}

std::atomic<int> current{0};

int IndexOf(std::string_view code) {
  for (int i = 0; i < LanguageCount; ++i)
    if (code == languages[i].code) return i;
  return -1;
}

}  // namespace

std::span<const Language> Languages() { return languages; }

bool SetLanguage(std::string_view code) {
  const int index = IndexOf(code);
  if (index < 0) return false;
  current = index;
  return true;
}

const char* LanguageCode() { return languages[current].code; }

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

void ResetTexts() { current = 0; }
