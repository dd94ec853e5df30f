// The shared key table: named keys with modifiers, key names, typed characters.
#include "platform/keymap.h"

#include <gtest/gtest.h>

namespace {

// Checks the conversions from named keys, key names, code points and UTF-8 text to the key bytes
// of DOS. A key gives either one byte or a 0 followed by a second byte, and KeyId::None gives no
// bytes. The tests walk tables of input and expected output with EXPECT, so one wrong entry does
// not hide the rest. The two text conversions treat bad input differently: Utf8ToDosBytes refuses
// the text with a message, TypedTextToDosBytes drops the bad part and goes on.
struct NamedCase {
  KeyId key;
  KeyMods mods;
  std::vector<uint8_t> bytes;
};

TEST(KeyMap, NamedKeysGiveTheDosBytes) {
  // The three flags stand in the order shift, ctrl, alt.
  const KeyMods none, shift{true, false, false}, ctrl{false, true, false}, alt{false, false, true};
  const KeyMods ctrlShift{true, true, false}, all{true, true, true};
  // F1 to F10 form one run per modifier, so F10 is 9 above F1: 3Bh and 44h plain, 54h and 5Dh with
  // Shift. F11 and F12 lie outside these runs, plain F11 being 85h and not 45h. The cursor keys
  // listed with a modifier, Right with Ctrl and PgDn with Alt, keep their second byte in the plain
  // range.
  const NamedCase cases[] = {
      // clang-format off
      {KeyId::F1, none, {0, 0x3B}},      {KeyId::F10, none, {0, 0x44}},
      {KeyId::F11, none, {0, 0x85}},     {KeyId::F12, none, {0, 0x86}},
      {KeyId::F1, shift, {0, 0x54}},     {KeyId::F10, shift, {0, 0x5D}},
      {KeyId::F12, shift, {0, 0x88}},    {KeyId::F1, ctrl, {0, 0x5E}},
      {KeyId::F3, ctrl, {0, 0x60}},      {KeyId::F11, ctrl, {0, 0x89}},
      {KeyId::F3, alt, {0, 0x6A}},       {KeyId::F10, alt, {0, 0x71}},
      {KeyId::F12, alt, {0, 0x8C}},      {KeyId::F2, ctrlShift, {0, 0x5F}},  // Ctrl wins over Shift
      {KeyId::F4, all, {0, 0x6B}},       // Alt wins over both
      {KeyId::Esc, none, {0x1B}},        {KeyId::Enter, none, {0x0D}},
      {KeyId::Backspace, none, {0x08}},  {KeyId::Tab, none, {0x09}},
      {KeyId::Tab, shift, {0x09}},       {KeyId::Up, none, {0, 0x48}},
      {KeyId::Down, none, {0, 0x50}},    {KeyId::Left, none, {0, 0x4B}},
      {KeyId::Right, ctrl, {0, 0x4D}},   {KeyId::Home, none, {0, 0x47}},
      {KeyId::End, none, {0, 0x4F}},     {KeyId::PgUp, none, {0, 0x49}},
      {KeyId::PgDn, alt, {0, 0x51}},     {KeyId::Ins, none, {0, 0x52}},
      {KeyId::Del, none, {0, 0x53}},     {KeyId::None, none, {}},
      // clang-format on
  };
  for (const NamedCase& c : cases)
    EXPECT_EQ(DosBytesForKeyId(c.key, c.mods), c.bytes)
        << "key " << static_cast<int>(c.key) << " shift " << c.mods.shift << " ctrl " << c.mods.ctrl
        << " alt " << c.mods.alt;
}

TEST(KeyMap, NamesFindTheirKeysInAnyCase) {
  // A name that is unknown, incomplete like "F" or empty gives KeyId::None, not an error.
  const std::pair<const char*, KeyId> cases[] = {
      // clang-format off
      {"F1", KeyId::F1},     {"f12", KeyId::F12},      {"Esc", KeyId::Esc},
      {"ENTER", KeyId::Enter}, {"bksp", KeyId::Backspace}, {"TAB", KeyId::Tab},
      {"UP", KeyId::Up},     {"Down", KeyId::Down},    {"LEFT", KeyId::Left},
      {"RIGHT", KeyId::Right}, {"HOME", KeyId::Home},  {"END", KeyId::End},
      {"PGUP", KeyId::PgUp}, {"PGDN", KeyId::PgDn},    {"INS", KeyId::Ins},
      {"DEL", KeyId::Del},   {"F13", KeyId::None},     {"", KeyId::None},
      {"F", KeyId::None},    {"ArrowUp", KeyId::None},
      // clang-format on
  };
  for (const auto& [name, key] : cases) EXPECT_EQ(KeyIdFromName(name), key) << name;
}

TEST(KeyMap, CharactersGiveCodePage437Bytes) {
  // The expected value is an int so that -1 can mean "no key" beside the full range of byte
  // values.
  const std::pair<uint32_t, int> cases[] = {
      // clang-format off
      {'a', 'a'},  {'Z', 'Z'},  {' ', ' '},  {'~', '~'},  {0xE4, 0x84}, {0xF6, 0x94},
      {0xFC, 0x81}, {0xC4, 0x8E}, {0xD6, 0x99}, {0xDC, 0x9A}, {0xDF, 0xE1},
      {0x20AC, -1}, {0xE9, -1},  // euro sign, e acute: no key
      // clang-format on
  };
  for (const auto& [cp, expected] : cases) {
    uint8_t byte = 0;
    bool found = DosByteForCodepoint(cp, byte);
    EXPECT_EQ(found, expected >= 0) << std::hex << cp;
    // The byte is compared only after a reported match; without one the return value is the whole
    // result.
    if (found) {
      EXPECT_EQ(byte, expected) << std::hex << cp;
    }
  }
}

TEST(KeyMap, TextWithACharacterWithoutKeyIsRefusedWithItsName) {
  std::vector<uint8_t> bytes;
  std::string error;
  // The literal is split because a following "e" is a hex digit and would be read as part of the
  // \x9F escape.
  EXPECT_TRUE(
      Utf8ToDosBytes("Stra\xC3\x9F"
                     "e \xC3\x84",
                     bytes, error));
  EXPECT_EQ(bytes, (std::vector<uint8_t>{'S', 't', 'r', 'a', 0xE1, 'e', ' ', 0x8E}));
  // The message must quote the refused character itself, here the three UTF-8 bytes of the euro
  // sign.
  EXPECT_FALSE(Utf8ToDosBytes("1\xE2\x82\xAC", bytes, error));
  EXPECT_NE(error.find("\xE2\x82\xAC"), std::string::npos) << error;
  // A lead byte with no continuation byte is no character at all, so it is reported as malformed
  // and not as lacking a key.
  EXPECT_FALSE(Utf8ToDosBytes("\xC3", bytes, error));
  EXPECT_NE(error.find("malformed"), std::string::npos) << error;
}

TEST(KeyMap, TypedTextDropsWhatHasNoKey) {
  // The euro sign has no key and FFh cannot occur in UTF-8. Both vanish, and the letters behind
  // them still arrive, so "d" is the last byte.
  EXPECT_EQ(TypedTextToDosBytes("\xC3\xBC"
                                "b\xE2\x82\xAC"
                                "c\xFF"
                                "d"),
            (std::vector<uint8_t>{0x81, 'b', 'c', 'd'}));
  EXPECT_TRUE(TypedTextToDosBytes("").empty());
}

}  // namespace
