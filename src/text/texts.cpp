// Language tables by code, their lookup by key, and the language in use.
#include "text/texts.h"

#include <cstdint>
#include <cstdlib>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "text/tables.h"
#include "text/text_state.h"

namespace {

// A language's texts by key: an open-addressing table over the entries of its
// tables, made when the language is first looked at, and each text made a
// string when it is first asked for. A run pays only for the texts it shows.
class TextIndex {
 public:
  explicit TextIndex(const Language& language) {
    std::size_t count = 0;
    for (const auto& table : language.tables) count += table.size();
    std::size_t size = 16;
    while (size < 2 * count) size *= 2;  // at most half full: short probes
    slots_.resize(size);
    for (const auto& table : language.tables)
      for (const TextEntry& e : table) {
        Slot& slot = SlotOf(e.key);
        if (!slot.entry) slot.entry = &e;  // of a key given twice the first counts
      }
  }

  // The text of `key`, or nullptr when the language has none.
  const std::string* Find(std::string_view key) {
    Slot& slot = SlotOf(key);
    if (!slot.entry) return nullptr;
    if (!slot.text) slot.text = std::make_unique<std::string>(slot.entry->text);
    return slot.text.get();
  }

 private:
  struct Slot {
    const TextEntry* entry = nullptr;
    std::unique_ptr<std::string> text;  // made on first use; never moves
  };

  // The slot holding `key`, or the empty slot where it would go.
  Slot& SlotOf(std::string_view key) {
    uint64_t hash = 14695981039346656037u;  // FNV-1a
    for (unsigned char c : key) hash = (hash ^ c) * 1099511628211u;
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t i = hash & mask;; i = (i + 1) & mask)
      if (!slots_[i].entry || key == slots_[i].entry->key) return slots_[i];
  }

  std::vector<Slot> slots_;
};

// Guards the indexes and the texts made so far.
std::mutex textsGuard;

// The index of language `i`, made on first use (textsGuard held).
TextIndex& IndexAt(std::size_t i) {
  static std::vector<std::unique_ptr<TextIndex>> indexes(Languages().size());
  if (!indexes[i]) indexes[i] = std::make_unique<TextIndex>(Languages()[i]);
  return *indexes[i];
}

int IndexOf(std::string_view code) {
  const auto languages = Languages();
  for (std::size_t i = 0; i < languages.size(); ++i)
    if (code == languages[i].code) return static_cast<int>(i);
  return -1;
}

}  // namespace

std::span<const Language> Languages() {
  // Built on first use, so a lookup during start-up finds the tables filled.
  static const std::span<const TextEntry> german[] = {deUiTexts, deHelpTexts, deIntroTexts,
                                                      deTaskTexts};
  static const std::span<const TextEntry> english[] = {enUiTexts, enHelpTexts, enIntroTexts,
                                                       enTaskTexts};
  static const Language languages[] = {
      {"de", "Deutsch", german},
      {"en", "English", english},
  };
  return languages;
}

bool SetLanguage(std::string_view code) {
  const int index = IndexOf(code);
  if (index < 0) return false;
  TextRecord().language = index;
  return true;
}

const char* LanguageCode() { return Languages()[TextRecord().language].code; }

const std::string& Tx(std::string_view key) {
  std::lock_guard lock(textsGuard);
  if (const std::string* text = IndexAt(static_cast<std::size_t>(TextRecord().language)).Find(key))
    return *text;
  if (const std::string* text = IndexAt(0).Find(key)) return *text;
  // A key no table has: show the key, so the gap is seen and nothing is empty.
  static std::map<std::string, std::string, std::less<>> unknown;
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

std::string TxOf(const TextPart& part) { return part.isKey ? Tx(part.text) : part.text; }

std::string TxOf(const TextKey& text) {
  if (text.key.empty()) return "";
  return TxFill(text.key, TxOf(text.fill));
}

const std::string* TxIn(std::string_view code, std::string_view key) {
  const int index = IndexOf(code);
  if (index < 0) return nullptr;
  std::lock_guard lock(textsGuard);
  return IndexAt(static_cast<std::size_t>(index)).Find(key);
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
