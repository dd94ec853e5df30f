// UTF-8, read one way everywhere: every text the program shows, reads or is typed.
#pragma once
#include <cstddef>
#include <string>
#include <string_view>

// One character decoded: its code point and its length in bytes.
struct Utf8Char {
  char32_t code = 0;
  std::size_t length = 0;  // 0: no character starts here
};
// The character at text[i]; length 0 for a malformed sequence (a stray or
// invalid lead byte, a sequence cut short, an overlong form, a surrogate or a
// code point beyond 10FFFFh).
Utf8Char DecodeUtf8At(std::string_view text, std::size_t i);
// True for a byte that continues a character (10xxxxxx).
inline bool IsUtf8Continuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }
// Number of characters of `text`: its bytes that do not continue a character.
inline std::size_t Utf8Length(std::string_view text) {
  std::size_t count = 0;
  for (char c : text) count += !IsUtf8Continuation(c);
  return count;
}
// The code point `code` (up to 10FFFFh) as UTF-8. Defined inline: the callers
// pass bytes, and the compiler keeps only the branches they reach.
inline std::string EncodeUtf8(char32_t code) {
  const auto byte = [](char32_t b) { return static_cast<char>(b); };
  if (code < 0x80) return std::string(1, byte(code));
  if (code < 0x800) return {byte(0xC0 | code >> 6), byte(0x80 | (code & 0x3F))};
  if (code < 0x10000)
    return {byte(0xE0 | code >> 12), byte(0x80 | (code >> 6 & 0x3F)), byte(0x80 | (code & 0x3F))};
  return {byte(0xF0 | code >> 18), byte(0x80 | (code >> 12 & 0x3F)),
          byte(0x80 | (code >> 6 & 0x3F)), byte(0x80 | (code & 0x3F))};
}
// Every character of `text`, leniently: a malformed sequence loses its first
// byte and the rest is read again (how the font draws any text it is given).
std::u32string DecodeUtf8Lenient(std::string_view text);
