// Key names in the picture: every key a menu line or window names can be
// found where the program wrote it, on both screens, in both languages, at
// every resolution factor, and only while the frame shows it.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "app/session.h"
#include "platform/font.h"
#include "platform/graphics.h"
#include "platform/key_places.h"
#include "platform/keymap.h"

namespace {

// A program typed in, then the Befehlsbearbeitung.
const char* const CommandMenu = "F2 F2 ENTER F3 F2 \"mov a,0c\" ENTER ESC ESC F3";

struct Scene {
  const char* name;
  const char* script;
  std::vector<KeyId> keys;  // the keys its menu lines or window name
};

const std::vector<Scene> scenes = {
    // clang-format off
    {"MainMenu", "", {KeyId::F1, KeyId::F2, KeyId::F3, KeyId::F4, KeyId::Esc}},
    {"FileMenu", "F2", {KeyId::F1, KeyId::F2, KeyId::F3, KeyId::F4, KeyId::F5, KeyId::Esc}},
    {"CommandMenu", CommandMenu,
     {KeyId::F1, KeyId::F2, KeyId::F3, KeyId::F4, KeyId::F5, KeyId::F6, KeyId::F7, KeyId::F8,
      KeyId::Esc}},
    {"EditorMenu", "F2 F2 ENTER F3",
     {KeyId::F1, KeyId::F2, KeyId::F3, KeyId::F4, KeyId::F5, KeyId::F6, KeyId::Esc}},
    {"ErrorWindow", "F3 F2", {KeyId::Esc}},
    {"HelpMenu", "F1", {KeyId::F1, KeyId::Esc}},
    {"HelpTopic", "F1 F2", {KeyId::Enter}},
    // clang-format on
};

std::string NameOf(KeyId key) { return std::string(KeyIdName(key)); }

using Case = std::tuple<std::size_t, bool, const char*, int>;  // scene, EGA, language, factor

class KeyPlaces : public ::testing::TestWithParam<Case> {};

TEST_P(KeyPlaces, EveryNamedKeyIsFoundWhereItWasWritten) {
  const auto [index, ega, language, factor] = GetParam();
  const Scene& scene = scenes[index];
  RunOptions options;
  options.ega = ega;
  options.language = language;
  options.scale = factor;
  HeadlessSession session(options);
  session.Send(scene.script);
  const std::vector<KeyPlace> places = ShownKeyPlaces();
  for (KeyId key : scene.keys) {
    SCOPED_TRACE(NameOf(key));
    // The newest place of the key: an error window's <ESC> above the menu line's.
    const KeyPlace* place = nullptr;
    for (const KeyPlace& p : places)
      if (p.key == key && !place) place = &p;
    ASSERT_NE(place, nullptr) << "no place for the key";
    EXPECT_GE(place->x, 0);
    EXPECT_LE(place->x + place->w, session.Width());
    EXPECT_LE(place->y + place->h, session.Height());
    // The label is a few characters of text: wider than high, at most a line.
    EXPECT_GT(place->w, place->h);
    EXPECT_LE(place->h, 30 * factor);
    EXPECT_EQ(KeyAtFramePixel(place->x + place->w / 2, place->y + place->h / 2, 0), key);
    // Just beside the label, within the reach, it is still the key.
    EXPECT_EQ(KeyAtFramePixel(place->x - 2 * factor, place->y + place->h / 2, 3 * factor), key);
  }
}

std::string CaseLabel(const ::testing::TestParamInfo<Case>& info) {
  const auto [index, ega, language, factor] = info.param;
  return std::string(scenes[index].name) + (ega ? "Ega" : "Vga") + language + "Factor" +
         std::to_string(factor);
}

INSTANTIATE_TEST_SUITE_P(MenuKeys, KeyPlaces,
                         ::testing::Combine(::testing::Range<std::size_t>(0, 7), ::testing::Bool(),
                                            ::testing::Values("de", "en"),
                                            ::testing::Values(1, 2, 3, 4)),
                         CaseLabel);

TEST(KeyPlacesTest, NamesDrawnOverAreGoneAndComeBackWhenDrawnAgain) {
  HeadlessSession session;
  auto placesOf = [](KeyId key) {
    std::vector<KeyPlace> found;
    for (const KeyPlace& p : ShownKeyPlaces())
      if (p.key == key) found.push_back(p);
    return found;
  };
  const std::vector<KeyPlace> mainF4 = placesOf(KeyId::F4);
  ASSERT_EQ(mainF4.size(), 1u);
  // The Dateiverwaltung's menu line replaces the main menu's: only its own <F4> is left.
  session.Send("F2");
  const std::vector<KeyPlace> fileF4 = placesOf(KeyId::F4);
  ASSERT_EQ(fileF4.size(), 1u);
  EXPECT_NE(fileF4[0].x, mainF4[0].x);
  EXPECT_NE(KeyAtFramePixel(mainF4[0].x + mainF4[0].w - 1, mainF4[0].y + mainF4[0].h / 2, 0),
            KeyId::F4);
  // An error window over the work area takes its <ESC>; the menu line's stays beside it.
  session.Send("ESC F3 F2");
  EXPECT_EQ(placesOf(KeyId::Esc).size(), 2u);
  session.Send("ESC ESC");
  const std::vector<KeyPlace> again = placesOf(KeyId::F4);
  ASSERT_EQ(again.size(), 1u);
  EXPECT_EQ(again[0].x, mainF4[0].x);
  EXPECT_EQ(placesOf(KeyId::Esc).size(), 1u);
}

TEST(KeyPlacesTest, LabelsReachFromTheNameToTheNextNameOrADoubleBlank) {
  // One ink box per character, each character 10 pixels wide at x = 10 i.
  auto labels = [](const std::u32string& text) {
    std::vector<InkBox> inks;
    for (std::size_t i = 0; i < text.size(); ++i)
      inks.push_back(text[i] == U' ' ? InkBox{} : InkBox{int(10 * i), 0, int(10 * i + 8), 12});
    std::vector<std::tuple<KeyId, int, int>> out;
    for (const KeyLabel& l : KeyLabelsOf(text, inks)) out.emplace_back(l.key, l.box.x1, l.box.x2);
    return out;
  };
  using L = std::vector<std::tuple<KeyId, int, int>>;
  EXPECT_EQ(labels(U"<F1> Hilfe   <F2> Datei"), (L{{KeyId::F1, 0, 98}, {KeyId::F2, 130, 228}}));
  EXPECT_EQ(labels(U"<F5> <-IP-> <F6>"), (L{{KeyId::F5, 0, 38}, {KeyId::F6, 120, 158}}));
  EXPECT_EQ(labels(U"<F8>zurück  <ESC> x"), (L{{KeyId::F8, 0, 98}, {KeyId::Esc, 120, 188}}));
  EXPECT_EQ(labels(U"<Umschalt>+<F10>"), (L{{KeyId::F10, 110, 158}}));
  EXPECT_EQ(labels(U"<Taste>"), (L{{KeyId::Enter, 0, 68}}));
  EXPECT_EQ(labels(U"<int> <F11> <F0> <> <F2"), L{});
}

}  // namespace
