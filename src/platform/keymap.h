// The one key table of every front end: neutral key identifiers with
// Shift/Ctrl/Alt, and typed characters, turned into the bytes a DOS keyboard
// delivers (extended keys as 00h + code, German letters in code page 437).
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// The named keys a front end reports, whatever its own key codes are.
enum class KeyId {
  // clang-format off
  None, F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
  Esc, Enter, Backspace, Tab, Up, Down, Left, Right, Home, End, PgUp, PgDn, Ins, Del,
  // clang-format on
};

// Modifiers held with a key.
struct KeyMods {
  bool shift = false, ctrl = false, alt = false;
};

// DOS bytes of a named key (empty for KeyId::None). Function keys have their
// own codes with Alt, Ctrl or Shift (in that order of precedence); the other
// keys ignore the modifiers.
std::vector<uint8_t> DosBytesForKeyId(KeyId key, KeyMods mods);
// The key of a neutral name (F1..F12, ESC, ENTER, BKSP, TAB, UP, DOWN, LEFT,
// RIGHT, HOME, END, PGUP, PGDN, INS, DEL; any case); KeyId::None when unknown.
KeyId KeyIdFromName(std::string_view name);
// The neutral name of a key ("F2", "ESC", ...); "" for KeyId::None.
std::string_view KeyIdName(KeyId key);

// The byte a DOS keyboard delivers for a character (ASCII, German letters in code page 437).
bool DosByteForCodepoint(uint32_t codepoint, uint8_t& byte);
// Appends the DOS bytes of a UTF-8 text; false with a message for a character without a key.
bool Utf8ToDosBytes(const std::string& text, std::vector<uint8_t>& bytes, std::string& error);
// DOS bytes of typed text, characters without a key (and malformed bytes) left out.
std::vector<uint8_t> TypedTextToDosBytes(const std::string& text);
