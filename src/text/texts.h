// Every text the program shows, looked up by key in the table of the language
// in use. German is the default; code names keys, never a language.
//
// To add a text: give it a key ("area.name", e.g. "menu.file.0") and add the
// entry {key, text} to the German table (de_*.cpp) and to every other table
// (en_*.cpp), in the file of its area: de_ui.cpp for menus, prompts, errors,
// micro steps, the diagram and the batch tools, de_help.cpp for help topics,
// de_intro.cpp for the introduction and the credits. Then write Tx("menu.file.0").
// Texts are UTF-8. The tables test checks that every key is in every table
// and that every line fits where its German line stands.
// To add a language: new tables xx_*.cpp, declared in text/tables.h, and
// one entry in the language list of texts.cpp.
#pragma once
#include <span>
#include <string>
#include <string_view>

#include "core/text_key.h"

// One entry of a language table.
struct TextEntry {
  const char* key;
  const char* text;
};
// A language: its code ("de"), its name and its tables.
struct Language {
  const char* code;
  const char* name;
  std::span<const std::span<const TextEntry>> tables;
};

// Every language the program can show, German first.
std::span<const Language> Languages();
// Chooses the language by code ("de", "en"); false (and no change) for an unknown code.
bool SetLanguage(std::string_view code);
// Code of the language in use.
const char* LanguageCode();
// The text of `key` in the language in use; the German text when the table lacks
// it, the key itself when no table has it.
const std::string& Tx(std::string_view key);
// The text of `key` with "%1" replaced by `value`.
std::string TxFill(std::string_view key, const std::string& value);
// The text of `key` with "%1" and "%2" replaced by `first` and `second`.
std::string TxFill(std::string_view key, const std::string& first, const std::string& second);
// A text that core handed out, in the language in use: a piece as it stands or
// looked up, a key with its "%1" filled ("" for an empty key).
std::string TxOf(const TextPart& part);
std::string TxOf(const TextKey& text);
// The text of `key` in language `code`, or nullptr when that table lacks it.
const std::string* TxIn(std::string_view code, std::string_view key);
// The language code that a locale value such as "en_GB.UTF-8" names ("" for none known).
std::string LanguageOfLocale(std::string_view locale);
// The language the environment's locale names: the first set of LC_ALL,
// LC_MESSAGES and LANG decides ("" when it names no known language).
std::string LocaleLanguage();
