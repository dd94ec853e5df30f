// UTF-8 decoding by the standard's rules.
#include "core/utf8.h"

Utf8Char DecodeUtf8At(std::string_view text, std::size_t i) {
  const unsigned char b = static_cast<unsigned char>(text[i]);
  if (b < 0x80) return {b, 1};
  std::size_t length = 0;
  char32_t code = 0, least = 0;
  if ((b & 0xE0) == 0xC0)
    length = 2, code = b & 0x1F, least = 0x80;
  else if ((b & 0xF0) == 0xE0)
    length = 3, code = b & 0x0F, least = 0x800;
  else if ((b & 0xF8) == 0xF0)
    length = 4, code = b & 0x07, least = 0x10000;
  else
    return {};
  if (i + length > text.size()) return {};
  for (std::size_t k = 1; k < length; ++k) {
    const unsigned char c = static_cast<unsigned char>(text[i + k]);
    if ((c & 0xC0) != 0x80) return {};
    code = code << 6 | (c & 0x3F);
  }
  if (code < least || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return {};
  return {code, length};
}

std::u32string DecodeUtf8Lenient(std::string_view text) {
  std::u32string out;
  for (std::size_t i = 0; i < text.size();) {
    const Utf8Char c = DecodeUtf8At(text, i);
    if (c.length == 0) {
      ++i;
      continue;
    }
    out.push_back(c.code);
    i += c.length;
  }
  return out;
}
