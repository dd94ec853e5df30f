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
// Every character of `text`, leniently: a malformed sequence loses its first
// byte and the rest is read again (how the font draws any text it is given).
std::u32string DecodeUtf8Lenient(std::string_view text);
