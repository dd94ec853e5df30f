// Key scripts to DOS key bytes, and the errors for bad scripts.
#include <gtest/gtest.h>

#include "app/frames.h"
#include "app/keyscript.h"
#include "app/png.h"
#include "app/session.h"
#include "app/state_json.h"
#include "app/window.h"
#include "support/case_names.h"

namespace {

// Runs key scripts through ParseKeyScript and window keys through DosBytesForKey and compares the
// resulting bytes. The script cases are parameterised, so each one is a test of its own, named by
// CaseName from its index and script. They fix the parser's contract: success replaces the output
// vector, failure leaves it as it was and fills in the error text. The window keys are walked in a
// plain table, where an empty list means that the key press itself gives the program nothing.
struct ScriptCase {
  const char* script;
  std::vector<uint8_t> bytes;
};
// GoogleTest finds this through the argument's namespace, so it has to stay beside ScriptCase.
// Without it a failed case would be printed as the raw bytes of the struct.
void PrintTo(const ScriptCase& c, std::ostream* os) { *os << '"' << c.script << '"'; }

class KeyScriptBytes : public ::testing::TestWithParam<ScriptCase> {};

TEST_P(KeyScriptBytes, ParsesToTheDosBytes) {
  std::vector<uint8_t> bytes{0xEE};  // replaced, not appended to
  std::string error;
  ASSERT_TRUE(ParseKeyScript(GetParam().script, bytes, error)) << error;
  EXPECT_EQ(bytes, GetParam().bytes);
}

// Any white space separates words, and names with modifiers ignore case: shift+f3 is 54h + 2 =
// 56h. Inside quotes a backslash escapes a quote or another backslash; before another character,
// as in "a\b", it stays in the text.
INSTANTIATE_TEST_SUITE_P(
    Scripts, KeyScriptBytes,
    ::testing::Values(
        // clang-format off
        ScriptCase{"", {}},
        ScriptCase{"  \t\n ", {}},
        ScriptCase{"F1 F10 F11 F12", {0, 0x3B, 0, 0x44, 0, 0x85, 0, 0x86}},
        ScriptCase{"CTRL+F1", {0, 0x5E}},
        ScriptCase{"SHIFT+F1 SHIFT+F10 CTRL+F2 CTRL+F10 ALT+F1 ALT+F10 shift+f3",
                   {0, 0x54, 0, 0x5D, 0, 0x5F, 0, 0x67, 0, 0x68, 0, 0x71, 0, 0x56}},
        ScriptCase{"HOME UP PGUP LEFT RIGHT END DOWN PGDN INS DEL",
                   {0, 0x47, 0, 0x48, 0, 0x49, 0, 0x4B, 0, 0x4D, 0, 0x4F, 0, 0x50, 0, 0x51, 0,
                    0x52, 0, 0x53}},
        ScriptCase{"ESC ENTER BKSP TAB SPACE", {0x1B, 0x0D, 0x08, 0x09, 0x20}},
        ScriptCase{"esc Enter", {0x1B, 0x0D}},
        ScriptCase{"\"mov a,00\" ENTER", {'m', 'o', 'v', ' ', 'a', ',', '0', '0', 0x0D}},
        ScriptCase{"\"\"", {}},
        ScriptCase{"\"say \\\"hi\\\" \\\\\"", {'s', 'a', 'y', ' ', '"', 'h', 'i', '"', ' ', '\\'}},
        ScriptCase{"\"a\\b\"", {'a', '\\', 'b'}},
        ScriptCase{"\"\xC3\xA4\xC3\x9F\"", {0x84, 0xE1}},
        // clang-format on
        ScriptCase{"F2\nF4\r\nENTER", {0, 0x3C, 0, 0x3E, 0x0D}}),
    [](const auto& info) { return CaseName(info.index, info.param.script); });

struct BadCase {
  const char* script;
  // Just a part of the message is compared, so the wording around it may change.
  const char* messagePart;
};
void PrintTo(const BadCase& c, std::ostream* os) { *os << '"' << c.script << '"'; }

class KeyScriptErrors : public ::testing::TestWithParam<BadCase> {};

TEST_P(KeyScriptErrors, AreReportedWithoutBytes) {
  // The 7 shows whether the parser touches its output before it knows the whole script is good. In
  // the script F1 "abc the first key is valid, yet its bytes must not appear.
  std::vector<uint8_t> bytes{7};
  std::string error;
  EXPECT_FALSE(ParseKeyScript(GetParam().script, bytes, error));
  EXPECT_NE(error.find(GetParam().messagePart), std::string::npos) << error;
  EXPECT_EQ(bytes, std::vector<uint8_t>{7});
}

// With a modifier, F11 is refused although F11 alone is a valid name, and so are F0, F01 and F1x.
// In "abc\" the last quote is escaped, so the text stays open. The bytes C1 81 are an overlong
// form of "A" (41h), which UTF-8 forbids.
INSTANTIATE_TEST_SUITE_P(
    Scripts, KeyScriptErrors,
    ::testing::Values(
        BadCase{"F13", "unknown key name \"F13\""}, BadCase{"ESC j", "unknown key name \"j\""},
        BadCase{"CTRL+F11", "unknown key name \"CTRL+F11\""},
        BadCase{"SHIFT+F0", "unknown key name"}, BadCase{"ALT+F01", "unknown key name"},
        BadCase{"SHIFT+", "unknown key name"}, BadCase{"SHIFT+F1x", "unknown key name"},
        BadCase{"F1 \"abc", "unclosed quote"}, BadCase{"\"abc\\\"", "unclosed quote"},
        BadCase{"\"abc\"ENTER", "blank must follow"}, BadCase{"\"\xE2\x82\xAC\"", "no key"},
        BadCase{"\"\xC3\"", "malformed UTF-8"}, BadCase{"\"\xC1\x81\"", "malformed UTF-8"}),
    [](const auto& info) { return CaseName(info.index, info.param.script); });

struct WindowKeyCase {
  SDL_Keycode key;
  // SDL has separate bits for the left and right modifier keys, so the table uses both sides for
  // Ctrl.
  uint16_t mod;
  std::vector<uint8_t> bytes;
};

TEST(WindowKeys, MapToTheDosBytes) {
  // Num Lock is also a bit in mod but must not count as a modifier: F2 keeps its plain 3Ch. On the
  // keypad it does decide, as 8 gives the code of Up without it and no bytes with it.
  const WindowKeyCase cases[] = {
      // clang-format off
      {SDLK_F1, KMOD_NONE, {0, 0x3B}},     {SDLK_F10, KMOD_NONE, {0, 0x44}},
      {SDLK_F1, KMOD_LCTRL, {0, 0x5E}},    {SDLK_F3, KMOD_RCTRL, {0, 0x60}},
      {SDLK_F2, KMOD_LSHIFT, {0, 0x55}},   {SDLK_F3, KMOD_LALT, {0, 0x6A}},
      {SDLK_F2, KMOD_NUM, {0, 0x3C}},      {SDLK_HOME, KMOD_NONE, {0, 0x47}},
      {SDLK_UP, KMOD_NONE, {0, 0x48}},     {SDLK_PAGEUP, KMOD_NONE, {0, 0x49}},
      {SDLK_LEFT, KMOD_NONE, {0, 0x4B}},   {SDLK_RIGHT, KMOD_NONE, {0, 0x4D}},
      {SDLK_END, KMOD_NONE, {0, 0x4F}},    {SDLK_DOWN, KMOD_NONE, {0, 0x50}},
      {SDLK_PAGEDOWN, KMOD_NONE, {0, 0x51}}, {SDLK_INSERT, KMOD_NONE, {0, 0x52}},
      {SDLK_DELETE, KMOD_NONE, {0, 0x53}}, {SDLK_ESCAPE, KMOD_NONE, {0x1B}},
      {SDLK_RETURN, KMOD_NONE, {0x0D}},    {SDLK_KP_ENTER, KMOD_NONE, {0x0D}},
      {SDLK_BACKSPACE, KMOD_NONE, {0x08}}, {SDLK_KP_8, KMOD_NONE, {0, 0x48}},
      {SDLK_KP_8, KMOD_NUM, {}},           {SDLK_a, KMOD_NONE, {}},  // letters come as text
      {SDLK_F11, KMOD_NONE, {}},           // full screen, not a key for the program
      // clang-format on
  };
  for (const WindowKeyCase& c : cases)
    EXPECT_EQ(DosBytesForKey(c.key, c.mod), c.bytes) << "key " << c.key << " mod " << c.mod;
}

}  // namespace
