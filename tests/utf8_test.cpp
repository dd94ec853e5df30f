// UTF-8 as every part of the program reads it: whole characters, and the
// malformed sequences that are none.
#include "core/utf8.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(Utf8, DecodesOneCharacterOrNone) {
  struct Case {
    const char* what;
    std::string text;
    char32_t code;
    std::size_t length;
  } cases[] = {
      // clang-format off
      {"ASCII", "A", U'A', 1},
      {"two bytes", "\xC3\xA4", U'\u00E4', 2},
      {"three bytes", "\xE2\x82\xAC", U'\u20AC', 3},
      {"four bytes", "\xF0\x9F\x98\x80", U'\U0001F600', 4},
      {"the last code point", "\xF4\x8F\xBF\xBF", U'\U0010FFFF', 4},
      {"a stray continuation byte", "\x80", 0, 0},
      {"an overlong two-byte form", "\xC1\xBF", 0, 0},
      {"an overlong three-byte form", "\xE0\x83\xA4", 0, 0},
      {"an overlong four-byte form", "\xF0\x80\x80\x80", 0, 0},
      {"a surrogate", "\xED\xA0\x80", 0, 0},
      {"beyond 10FFFFh", "\xF4\x90\x80\x80", 0, 0},
      {"a five-byte lead", "\xF8\x88\x80\x80\x80", 0, 0},
      {"cut short", "\xE2\x82", 0, 0},
      {"a continuation missing", "\xC3" "A", 0, 0},
      // clang-format on
  };
  for (const Case& c : cases) {
    const Utf8Char got = DecodeUtf8At(c.text, 0);
    EXPECT_EQ(got.length, c.length) << c.what;
    if (c.length != 0) EXPECT_EQ(got.code, c.code) << c.what;
    // Every whole character is written back as the same bytes.
    if (c.length != 0) EXPECT_EQ(EncodeUtf8(c.code), c.text) << c.what;
  }
}

TEST(Utf8, EncodesAtEachLengthsEdges) {
  for (unsigned code : {0x00, 0x7F, 0x80, 0xFF, 0x7FF, 0x800, 0xFFFF, 0x10000, 0x10FFFF}) {
    const std::string text = EncodeUtf8(code);
    const Utf8Char back = DecodeUtf8At(text, 0);
    EXPECT_EQ(back.code, code) << std::hex << code;
    EXPECT_EQ(back.length, text.size()) << std::hex << code;
  }
}

TEST(Utf8, CountsCharactersNotBytes) {
  const struct {
    std::string text;
    std::size_t length;
  } cases[] = {{"", 0}, {"ABC", 3}, {"Gr\xC3\xBC\xC3\x9F", 4}, {"\xE2\x82\xAC\xF0\x9F\x98\x80", 2}};
  for (const auto& c : cases) EXPECT_EQ(Utf8Length(c.text), c.length) << c.text;
  EXPECT_TRUE(IsUtf8Continuation('\x80'));
  EXPECT_TRUE(IsUtf8Continuation('\xBF'));
  EXPECT_FALSE(IsUtf8Continuation('\xC3'));
  EXPECT_FALSE(IsUtf8Continuation('z'));
}

TEST(Utf8, DecodesAtAnyPlace) {
  const std::string text = "x\xC3\xBCy";
  EXPECT_EQ(DecodeUtf8At(text, 1).code, U'\u00FC');
  EXPECT_EQ(DecodeUtf8At(text, 2).length, 0u);  // inside the character
  EXPECT_EQ(DecodeUtf8At(text, 3).code, U'y');
}

TEST(Utf8, TheLenientModeSkipsOnlyTheBadByte) {
  EXPECT_EQ(DecodeUtf8Lenient("Gr\xC3\xBC\xC3\x9F"), U"Gr\u00FC\u00DF");
  // A lead byte without its continuation loses itself alone; what follows is read again.
  // clang-format off
  EXPECT_EQ(DecodeUtf8Lenient("a\xE2" "bc"), U"abc");
  EXPECT_EQ(DecodeUtf8Lenient("\x80\xBF" "z"), U"z");
  EXPECT_EQ(DecodeUtf8Lenient("\xED\xA0\x80" "x"), U"x");
  // clang-format on
  EXPECT_EQ(DecodeUtf8Lenient(""), U"");
}

}  // namespace
