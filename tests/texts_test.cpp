// The language tables: the same keys in every table, every key the code names
// is there, and every line of every language fits where its German line stands.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include "app/session.h"
#include "control/pace_texts.h"
#include "help/help.h"
#include "help/intro.h"
#include "help/intro_pages.h"
#include "platform/font.h"
#include "platform/graphics.h"
#include "screen/graphics_setup.h"
#include "support/simulator_test.h"
#include "text/tables.h"
#include "text/texts.h"

namespace {

// Holds the language tables against each other, against the keys the sources and layouts name, and
// against the pixels each line may take. German, the first entry of Languages(), is the yardstick
// throughout: its key set is the required one and its line widths may widen a limit. The early
// tests only read tables and locale variables, while the TextFit tests start a screen first and
// measure at a text size set for each call. TxIn is told its language; Tx, TxFill, TempoNoticeText
// and IntroTitle follow the one chosen by SetLanguage, so that call has to come before them.
std::set<std::string> KeysOf(const Language& language) {
  std::set<std::string> keys;
  for (const auto& table : language.tables)
    for (const TextEntry& e : table) keys.insert(e.key);
  return keys;
}

TEST(TextTables, EveryLanguageHasEveryKeyOnceAndNoOther) {
  // A set swallows repeated keys, so this one can show only which keys exist. Repeats are caught
  // below, where each language, German included, fills its own set entry by entry.
  const std::set<std::string> german = KeysOf(Languages()[0]);
  ASSERT_FALSE(german.empty());
  for (const Language& language : Languages()) {
    // One set for all tables of the language: a key that stands once in each of two tables counts
    // as twice, just like a repeat within one table.
    std::set<std::string> seen;
    for (const auto& table : language.tables)
      for (const TextEntry& e : table)
        EXPECT_TRUE(seen.insert(e.key).second) << language.code << ": twice " << e.key;
    for (const std::string& key : german)
      EXPECT_TRUE(seen.count(key)) << language.code << " lacks " << key;
    for (const std::string& key : seen)
      EXPECT_TRUE(german.count(key)) << language.code << " has " << key << ", German has not";
  }
}

TEST(TextTables, NoLanguageLeavesAGermanTextEmpty) {
  for (const Language& language : Languages())
    for (const auto& table : Languages()[0].tables)
      for (const TextEntry& e : table) {
        // The null check has to end the test, as the pointer is dereferenced right after it. An
        // entry whose German text is itself empty needs only to exist in the other languages, not
        // to have words.
        const std::string* text = TxIn(language.code, e.key);
        ASSERT_NE(text, nullptr) << language.code << " " << e.key;
        if (*e.text) {
          EXPECT_FALSE(text->empty()) << language.code << " " << e.key;
        }
      }
}

// The pattern takes a key only when it is a whole literal right behind the bracket:
// Tx("menu.main.1") yields menu.main.1, but a literal joined to something else with + is passed
// over, as neither a comma nor a closing bracket follows its quote. A key built at run time is
// therefore not checked by this scan.
TEST(TextTables, EveryKeyTheCodeNamesIsInTheGermanTable) {
  // Keys written in the code: Tx("...") and TxFill("...", ...).
  const std::regex call(R"re(Tx(?:Fill)?\("([a-zA-Z0-9.]*[a-zA-Z0-9])"[,)])re");
  std::set<std::string> named;
  for (const auto& entry :
       std::filesystem::recursive_directory_iterator(CPUSIM_SOURCE_DIR "/src")) {
    // Headers are not read, so a key named in a header alone goes unnoticed here.
    if (entry.path().extension() != ".cpp") continue;
    std::ifstream in(entry.path());
    std::stringstream content;
    content << in.rdbuf();
    // The match iterators point into this string, so it must be a named copy that outlives the
    // loop; begin and end taken from two calls of str() would belong to different temporaries.
    const std::string text = content.str();
    for (auto it = std::sregex_iterator(text.begin(), text.end(), call);
         it != std::sregex_iterator(); ++it)
      named.insert((*it)[1]);
  }
  // Keys of the page and help layouts.
  for (int page = 1; page <= IntroPageCount; ++page) {
    // Layouts hold keys in place of the words shown, and no Tx call with a literal need exist for
    // them, so they are gathered from the layouts themselves. Pages count from 1 up to and
    // including IntroPageCount.
    named.insert(IntroPageLayout(page).menuLine1);
    for (const PageLine& line : IntroPageLayout(page).lines) named.insert(line.text);
  }
  for (HelpMenu menu : {HelpMenu::Main, HelpMenu::File, HelpMenu::Command, HelpMenu::Editor}) {
    const HelpTable& table = HelpLayoutFor(menu);
    named.insert(table.title);
    named.insert(table.keyLine);
    for (const HelpTopic& topic : table.topics) {
      named.insert(topic.title);
      for (const TextLine& line : topic.lines) named.insert(line.text);
    }
  }
  const HelpMenuLines& common = CommonHelpMenuLayout();
  for (const TextLine* line : {&common.question, &common.introKey, &common.escKey})
    named.insert(line->text);
  // Guards against a scan that collected nothing: with an empty set the loop below would pass
  // without checking a single key.
  ASSERT_TRUE(named.count("menu.main.0"));
  // Works in one direction only: a table entry that no code names is not reported.
  for (const std::string& key : named) EXPECT_NE(TxIn("de", key), nullptr) << key;
}

TEST(TextTables, TheYesKeyIsOneLowerCaseLetter) {
  for (const Language& language : Languages()) {
    const std::string* yes = TxIn(language.code, "answer.yes");
    ASSERT_NE(yes, nullptr);
    // The size counts bytes, so a letter encoded in more than one byte fails here, before the
    // range check looks at the first byte.
    ASSERT_EQ(yes->size(), 1u) << language.code;
    EXPECT_TRUE((*yes)[0] >= 'a' && (*yes)[0] <= 'z') << language.code;
  }
}

TEST(TextTables, LocaleValuesNameTheirLanguage) {
  // Region, charset and modifier may each be missing, and whichever comes first ends the language
  // code: "en@quot" has a modifier only, "en_US.UTF-8@quot" has all three, and both give en.
  const struct {
    const char* locale;
    const char* code;
  } cases[] = {
      {"en_GB.UTF-8", "en"}, {"en", "en"},      {"de_AT@euro", "de"}, {"de_DE@euro", "de"},
      {"en@quot", "en"},     {"de@euro", "de"}, {"en.UTF-8", "en"},   {"en_US.UTF-8@quot", "en"},
      {"fr@euro", ""},       {"C.UTF-8", ""},   {"POSIX", ""},        {"", ""},
      {"fr_FR.UTF-8", ""},   {"@euro", ""}};
  for (const auto& c : cases) EXPECT_EQ(LanguageOfLocale(c.locale), c.code) << c.locale;
}

TEST(TextTables, TheFirstSetLocaleVariableNamesTheLanguage) {
  const struct {
    // A null pointer stands for a variable that is not set. LC_ALL goes before LC_MESSAGES and
    // that before LANG, so the first row gives en though the other two name German; a "C" in
    // LC_ALL also settles the matter, though LANG names English.
    const char *all, *messages, *lang, *code;
  } cases[] = {{"en_GB.UTF-8", "de_DE.UTF-8", "de_DE.UTF-8", "en"},
               {"", "de_DE.UTF-8", "en_US.UTF-8", "de"},
               {nullptr, nullptr, "en_US.UTF-8", "en"},
               {"C", nullptr, "en_US.UTF-8", ""},
               {"en@quot", "de_DE.UTF-8", nullptr, "en"},
               {nullptr, "de_DE@euro", "en_US.UTF-8", "de"},
               {nullptr, nullptr, nullptr, ""}};
  for (const auto& c : cases) {
    const std::pair<const char*, const char*> vars[] = {
        {"LC_ALL", c.all}, {"LC_MESSAGES", c.messages}, {"LANG", c.lang}};
    for (const auto& [name, value] : vars) {
      // Both branches are needed: without unsetenv a value from the row before, or from the shell
      // that started the test, would still decide the result.
      if (value)
        setenv(name, value, 1);
      else
        unsetenv(name);
    }
    EXPECT_EQ(LocaleLanguage(), c.code) << (c.all ? c.all : "-") << " " << (c.lang ? c.lang : "-");
  }
  // The environment belongs to the whole process, so later tests get a locale that names no
  // language, not the last row's values.
  unsetenv("LC_ALL");
  unsetenv("LC_MESSAGES");
  setenv("LANG", "C.UTF-8", 1);
}

TEST(TextTables, ChosenLanguageFallsBackToGermanNeverToNothing) {
  EXPECT_EQ(Tx("menu.main.1"), *TxIn("de", "menu.main.1"));
  // A refused code must leave the choice as it was, which the next line checks. A key found in no
  // table comes back as its own text, so a slip shows on the screen as the key.
  EXPECT_FALSE(SetLanguage("xx"));
  EXPECT_STREQ(LanguageCode(), "de");
  ASSERT_TRUE(SetLanguage("en"));
  EXPECT_EQ(Tx("menu.main.1"), *TxIn("en", "menu.main.1"));
  EXPECT_EQ(Tx("no.such.key"), "no.such.key");
  EXPECT_EQ(TxFill("files.load", "/A/B.CPU"), "LOAD:  /A/B.CPU");
}

// ---- every line fits where its German line stands ----

// Width in pixels of a text at a text size, without the padding blanks at
// its ends, which a place drops before it narrows a line.
int ShownWidth(const std::string& text, uint8_t size) {
  // The character size is state of the graphics layer and stays set after the call. Setting it on
  // every measurement makes the result independent of what was measured before.
  const CharSize s = TextSizeFor(size);
  SetUserCharSize(s.multX, s.divX, s.multY, s.divY);
  const std::size_t first = text.find_first_not_of(' ');
  // A text of blanks alone has no width; without this exit substr would be given npos and throw.
  if (first == std::string::npos) return 0;
  // For "  AB " first is 2 and the last letter stands at 3, which makes 2 characters. Trimming
  // comes before "%1" is taken out, so in "AB %1" the blank before the value still counts.
  std::string shown = text.substr(first, text.find_last_not_of(' ') - first + 1);
  // A value filled in by the code ("%1") is left out: it is the same in every language.
  if (const std::size_t at = shown.find("%1"); at != std::string::npos) shown.erase(at, 2);
  return TextWidth(shown);
}

class TextFit : public ::testing::Test {
 protected:
  void SetUp() override { StartScreen(); }

  // Each language's line no wider than its place (`box` pixels at `size`),
  // or than the German line where German needs more.
  void ExpectFits(const std::string& key, uint8_t size, int box) {
    // A failed assertion leaves only this helper, so the calling test goes on with its next key.
    // With a box of 478 and a German line of 500 pixels the limit is 500; German itself therefore
    // passes at any width.
    const std::string* german = TxIn("de", key);
    ASSERT_NE(german, nullptr) << key;
    const int limit = std::max(box, ShownWidth(*german, size));
    for (const Language& language : Languages()) {
      const std::string* text = TxIn(language.code, key);
      ASSERT_NE(text, nullptr) << language.code << " " << key;
      EXPECT_LE(ShownWidth(*text, size), limit)
          << language.code << " " << key << " \"" << *text << "\" at size " << int(size) << " in "
          << box << " px (German " << ShownWidth(*german, size) << ")";
    }
  }
};

// Menu lines: the band from x 152 to 639 around x 400.
constexpr int MenuBand = 2 * (639 - 400);

// The band is 478 pixels: a line centred at x 400 meets the right edge, 239 pixels away, before
// the left one at 248.
TEST_F(TextFit, MenuLinesPromptsAndQuestions) {
  const struct {
    const char* key;
    uint8_t size;
  } lines[] = {
      // clang-format off
      {"menu.main.0", 7},     {"menu.main.1", 8},      {"menu.file.0", 6},
      {"menu.file.1", 8},     {"menu.command.0", 5},   {"menu.command.1", 7},
      {"menu.editor.0", 6},   {"menu.editor.1", 8},    {"exit.question", 8},
      {"exit.save", 8},       {"single.prompt", 7},    {"register.prompt", 8},
      {"step.prompt", 8},     {"editor.prompt", 8},    {"editor.full", 8},
      {"editor.data", 8},     {"editor.relist", 8},    {"editor.raw", 8},
      {"files.inMemory", 8},  {"files.replace", 8},    {"files.directory", 7},
      {"files.none", 8},      {"files.search", 8},     {"files.searchHint", 6},
      {"files.load", 8},      {"files.loaded", 8},     {"files.savePrompt", 8},
      {"files.save", 8},      {"files.exists", 8},     {"files.saved", 8},
      {"files.create", 8},    {"intro.menu.standard", 8}, {"intro.menu.first", 8},
      {"intro.menu.last", 8}, {"intro.p12.menu", 8},   {"intro.p5.wait", 8},
      {"intro.p5.3", 8},      {"intro.p5.4", 8},       {"intro.p5.6", 8},
      {"intro.p5.7", 8},      {"intro.p5.8", 8},       {"intro.p5.10", 8},
      {"intro.p5.11", 8},     {"pace.lauf", 8},        {"pace.laufEnd", 7},
      {"history.position", 7}, {"history.atStart", 7}, {"history.atEnd", 7},
      // clang-format on
  };
  for (const auto& line : lines) ExpectFits(line.key, line.size, MenuBand);
  // Tempo notices with their longest ending.
  SetLanguage("de");
  // A notice is put together in the chosen language and has no single key for ExpectFits. The
  // German widths must be taken before the loop switches languages.
  const int german =
      std::max(ShownWidth(TempoNoticeText(100, 1), 7), ShownWidth(TempoNoticeText(0, -1), 7));
  for (const Language& language : Languages()) {
    SetLanguage(language.code);
    EXPECT_LE(ShownWidth(TempoNoticeText(100, 1), 7), std::max(MenuBand, german)) << language.code;
    EXPECT_LE(ShownWidth(TempoNoticeText(0, -1), 7), std::max(MenuBand, german)) << language.code;
  }
}

TEST_F(TextFit, IntroductionPagesTitleAndFileName) {
  for (int page = 1; page <= IntroPageCount; ++page)
    for (const PageLine& line : IntroPageLayout(page).lines)
      ExpectFits(line.text, line.size, MenuBand);
  // The title with the widest page number.
  for (const Language& language : Languages()) {
    SetLanguage(language.code);
    const int limit = std::max(
        MenuBand,
        ShownWidth(*TxIn("de", "intro.title") + "   " + *TxIn("de", "intro.pageNumber"), 8));
    EXPECT_LE(ShownWidth(IntroTitle(16), 8), limit) << language.code;
  }
  // The loop leaves the last language chosen, so German is put back; ExpectFits does not depend on
  // it.
  SetLanguage("de");
  ExpectFits("intro.fileName", 10, 146);
}

TEST_F(TextFit, HelpMenusAndTopics) {
  constexpr int HelpMenuBox = 450 - 50 - 4;
  const HelpMenuLines& common = CommonHelpMenuLayout();
  for (const TextLine* line : {&common.question, &common.introKey, &common.escKey})
    ExpectFits(line->text, line->size, HelpMenuBox);
  for (HelpMenu menu : {HelpMenu::Main, HelpMenu::File, HelpMenu::Command, HelpMenu::Editor}) {
    const HelpTable& table = HelpLayoutFor(menu);
    ExpectFits(table.title, 9, HelpMenuBox);
    ExpectFits(table.keyLine, 6, HelpMenuBox);
    for (const HelpTopic& topic : table.topics) {
      // Each topic brings its own window: one from x 50 to 450 gives 396 pixels, the same as the
      // help menu's box.
      const int box = topic.x2 - topic.x1 - 4;
      ExpectFits(topic.title, 9, box);
      for (const TextLine& line : topic.lines) ExpectFits(line.text, line.size, box);
    }
  }
}

TEST_F(TextFit, ErrorMessagesCreditsAndTheSingleCommandWindow) {
  constexpr int ErrorBox = 400 - 50 - 4, CreditsBox = 490 - 140 - 4, SingleBox = 610 - 465 - 4;
  ExpectFits("error.title", 9, ErrorBox);
  for (const auto& table : Languages()[0].tables)
    for (const TextEntry& e : table) {
      const std::string key = e.key;
      // rfind with position 0 tests for a prefix. Keys are found by walking the German tables, so
      // a new error or credits line is measured without being listed here; the title is left out
      // because it has a larger size of its own.
      if (key.rfind("error.", 0) == 0 && key != "error.title") ExpectFits(key, 7, ErrorBox);
      if (key.rfind("credits.", 0) == 0) ExpectFits(key, 6, CreditsBox);
    }
  ExpectFits("single.title", 5, SingleBox);
}

TEST_F(TextFit, DiagramLabelsAndMicroSteps) {
  // Labels on the blocks: no wider than their boxes, or than German where it is
  // wider (box 0: as wide as German at most). A bus label is centred at x 400 on
  // its band; the data bus band ends at x 454, the other two run into an arrow
  // whose outline crosses the letters' rows near x 449.
  const struct {
    const char* key;
    uint8_t size;
    // The 98 is twice the 49 pixels from x 400 to 449; the data bus gets twice 54 less 4, which is
    // 104.
    int box;
  } labels[] = {
      // clang-format off
      {"frame.memory", 12, 174},     {"memory.title", 8, 174},      {"memory.code", 7, 174},
      {"memory.data", 7, 174},       {"diagram.control", 7, 0},     {"diagram.sequencer", 6, 0},
      {"diagram.decoder.1", 6, 0},   {"diagram.decoder.2", 6, 0},   {"diagram.decoder.3", 6, 0},
      {"diagram.decoder.4", 6, 0},   {"diagram.opcode", 6, 61},     {"diagram.mnemonic", 6, 61},
      {"diagram.operands", 7, 0},    {"diagram.registers", 7, 120}, {"diagram.controlBus", 8, 98},
      {"diagram.dataBus", 8, 104},   {"diagram.addressBus", 8, 98},
      // clang-format on
  };
  for (const auto& label : labels) ExpectFits(label.key, label.size, label.box);
  // Micro steps: the box from x 155 to 275 at size 5, with the longest register name.
  for (const char* key : {"micro.toInstructionRegister", "micro.flagsToControl",
                          "micro.checkCondition", "micro.alu.0", "micro.alu.1", "micro.alu.2",
                          "micro.alu.3", "micro.alu.4", "micro.alu.5", "micro.alu.6"})
    ExpectFits(key, 5, 116);
  for (const Language& language : Languages()) {
    const std::string memory = *TxIn(language.code, "slot.memory");
    const std::string toBus = *TxIn(language.code, "micro.toAddressBus");
    // These lines are joined from two entries, so they are measured as a whole: blanks at the
    // joint count, only the outer ones drop. Here 116 pixels is a firm limit, without the
    // allowance for a wider German line.
    EXPECT_LE(ShownWidth(memory + toBus, 5), 116) << language.code;
    EXPECT_LE(ShownWidth("A -> " + memory, 5), 116) << language.code;
  }
}

}  // namespace
