// The four help tables: help menu titles, key lines, key counts and the topic
// windows. The layout names text keys; the tables the menus use hold the texts
// of the language in use.
#include "help/help.h"

#include <array>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "text/texts.h"

namespace {

constexpr TextLine questionLayout = {7, "help.helpMenuQuestion"};
constexpr TextLine introKeyLayout = {6, "help.helpMenuIntroKey"};
constexpr TextLine escKeyLayout = {6, "help.helpMenuEscKey"};

// Topic lines are 42 characters, padded with blanks; size 8 marks the typed examples.
constexpr TextLine ipBack[] = {
    {6, "help.ipBack.1"},
    {6, "help.ipBack.2"},
    {6, "help.ipBack.3"},
    {6, "help.ipBack.4"},
};
constexpr TextLine ipForward[] = {
    {6, "help.ipForward.1"},
    {6, "help.ipForward.2"},
    {6, "help.ipForward.3"},
    {6, "help.ipForward.4"},
};
constexpr TextLine mainF2[] = {
    // clang-format off
    {6, "help.mainF2.1"},
    {6, "help.mainF2.2"},
    {6, "help.mainF2.3"},
    {6, "help.mainF2.4"},
    {6, "help.mainF2.5"},
    {6, "help.mainF2.6"},
    {6, "help.mainF2.7"},
    // clang-format on
};
constexpr TextLine mainF3[] = {
    // clang-format off
    {6, "help.mainF3.1"},
    {6, "help.mainF3.2"},
    {6, "help.mainF3.3"},
    {6, "help.mainF3.4"},
    {6, "help.mainF3.5"},
    {6, "help.mainF3.6"},
    {6, "help.mainF3.7"},
    {6, "help.mainF3.8"},
    // clang-format on
};
constexpr TextLine mainF4[] = {
    // clang-format off
    {6, "help.mainF4.1"},
    {6, "help.mainF4.2"},
    {6, "help.mainF4.3"},
    {6, "help.mainF4.4"},
    {6, "help.mainF4.5"},
    {6, "help.mainF4.6"},
    {6, "help.mainF4.7"},
    {6, "help.mainF4.8"},
    {6, "help.mainF4.9"},
    {6, "help.mainF4.10"},
    {6, "help.mainF4.11"},
    // clang-format on
};
constexpr HelpTopic mainTopics[] = {
    {130, 60, 430, 211, "help.mainF2.title", mainF2},
    {230, 60, 530, 229, "help.mainF3.title", mainF3},
    {330, 60, 630, 283, "help.mainF4.title", mainF4},
};
constexpr TextLine fileF2[] = {
    // clang-format off
    {6, "help.fileF2.1"},
    {6, "help.fileF2.2"},
    {6, "help.fileF2.3"},
    {6, "help.fileF2.4"},
    {6, "help.fileF2.5"},
    {6, "help.fileF2.6"},
    {6, "help.fileF2.7"},
    {6, "help.fileF2.8"},
    {6, "help.fileF2.9"},
    {6, "help.fileF2.10"},
    {6, "help.fileF2.11"},
    {6, "help.fileF2.12"},
    // clang-format on
};
constexpr TextLine fileF3[] = {
    // clang-format off
    {6, "help.fileF3.1"},
    {6, "help.fileF3.2"},
    {6, "help.fileF3.3"},
    {6, "help.fileF3.4"},
    {6, "help.fileF3.5"},
    {6, "help.fileF3.6"},
    {6, "help.fileF3.7"},
    {6, "help.fileF3.8"},
    // clang-format on
};
constexpr TextLine fileF4[] = {
    // clang-format off
    {6, "help.fileF4.1"},
    {6, "help.fileF4.2"},
    {6, "help.fileF4.3"},
    {6, "help.fileF4.4"},
    {6, "help.fileF4.5"},
    {8, "help.fileF4.6"},
    {6, "help.fileF4.7"},
    {8, "help.fileF4.8"},
    {6, "help.fileF4.9"},
    {6, "help.fileF4.10"},
    {6, "help.fileF4.11"},
    {8, "help.fileF4.12"},
    {6, "help.fileF4.13"},
    // clang-format on
};
constexpr TextLine fileF5[] = {
    // clang-format off
    {6, "help.fileF5.1"},
    {6, "help.fileF5.2"},
    {6, "help.fileF5.3"},
    {6, "help.fileF5.4"},
    {6, "help.fileF5.5"},
    {6, "help.fileF5.6"},
    {6, "help.fileF5.7"},
    {6, "help.fileF5.8"},
    // clang-format on
};
constexpr HelpTopic fileTopics[] = {
    {130, 60, 430, 301, "help.fileF2.title", fileF2},
    {220, 60, 520, 229, "help.fileF3.title", fileF3},
    {310, 60, 610, 319, "help.fileF4.title", fileF4},
    {330, 60, 630, 229, "help.fileF5.title", fileF5},
};
constexpr TextLine commandF2[] = {
    // clang-format off
    {6, "help.commandF2.1"},
    {6, "help.commandF2.2"},
    {6, "help.commandF2.3"},
    {6, "help.commandF2.4"},
    {6, "help.commandF2.5"},
    {6, "help.commandF2.6"},
    {6, "help.commandF2.7"},
    {6, "help.commandF2.8"},
    {6, "help.commandF2.9"},
    {6, "help.commandF2.10"},
    {6, "help.commandF2.11"},
    {6, "help.commandF2.12"},
    {6, "help.commandF2.13"},
    // clang-format on
};
constexpr TextLine commandF3[] = {
    // clang-format off
    {6, "help.commandF3.1"},
    {6, "help.commandF3.2"},
    {6, "help.commandF3.3"},
    {6, "help.commandF3.4"},
    {6, "help.commandF3.5"},
    {6, "help.commandF3.6"},
    {6, "help.commandF3.7"},
    {6, "help.commandF3.8"},
    {6, "help.commandF3.9"},
    {6, "help.commandF3.10"},
    {6, "help.commandF3.11"},
    // clang-format on
};
constexpr TextLine commandF4[] = {
    // clang-format off
    {6, "help.commandF4.1"},
    {6, "help.commandF4.2"},
    {6, "help.commandF4.3"},
    {6, "help.commandF4.4"},
    {6, "help.commandF4.5"},
    {6, "help.commandF4.6"},
    {6, "help.commandF4.7"},
    {6, "help.commandF4.8"},
    {6, "help.commandF4.9"},
    {6, "help.commandF4.10"},
    {6, "help.commandF4.11"},
    {6, "help.commandF4.12"},
    {6, "help.commandF4.13"},
    {6, "help.commandF4.14"},
    // clang-format on
};
constexpr TextLine commandF7[] = {
    // clang-format off
    {6, "help.commandF7.1"},
    {6, "help.commandF7.2"},
    {6, "help.commandF7.3"},
    {6, "help.commandF7.4"},
    {6, "help.commandF7.5"},
    {6, "help.commandF7.6"},
    {6, "help.commandF7.7"},
    {6, "help.commandF7.8"},
    // clang-format on
};
constexpr TextLine commandF8[] = {
    // clang-format off
    {6, "help.commandF8.1"},
    {6, "help.commandF8.2"},
    {6, "help.commandF8.3"},
    {6, "help.commandF8.4"},
    {6, "help.commandF8.5"},
    {6, "help.commandF8.6"},
    {6, "help.commandF8.7"},
    {6, "help.commandF8.8"},
    {6, "help.commandF8.9"},
    {6, "help.commandF8.10"},
    {6, "help.commandF8.11"},
    {6, "help.commandF8.12"},
    {6, "help.commandF8.13"},
    // clang-format on
};
// Topics of the command menu's keys beyond F8.
constexpr TextLine commandF9[] = {
    // clang-format off
    {6, "help.commandF9.1"},
    {6, "help.commandF9.2"},
    {6, "help.commandF9.3"},
    {6, "help.commandF9.4"},
    {6, "help.commandF9.5"},
    {6, "help.commandF9.6"},
    {6, "help.commandF9.7"},
    {6, "help.commandF9.8"},
    {6, "help.commandF9.9"},
    {6, "help.commandF9.10"},
    {6, "help.commandF9.11"},
    {6, "help.commandF9.12"},
    {6, "help.commandF9.13"},
    {6, "help.commandF9.14"},
    // clang-format on
};
constexpr TextLine commandF10[] = {
    // clang-format off
    {6, "help.commandF10.1"},
    {6, "help.commandF10.2"},
    {6, "help.commandF10.3"},
    {6, "help.commandF10.4"},
    {6, "help.commandF10.5"},
    {6, "help.commandF10.6"},
    {6, "help.commandF10.7"},
    {6, "help.commandF10.8"},
    {6, "help.commandF10.9"},
    {6, "help.commandF10.10"},
    {6, "help.commandF10.11"},
    // clang-format on
};
constexpr HelpTopic commandTopics[] = {
    {110, 60, 410, 319, "help.commandF2.title", commandF2},
    {190, 60, 490, 283, "help.commandF3.title", commandF3},
    {280, 60, 580, 337, "help.commandF4.title", commandF4},
    {330, 60, 630, 160, "help.ipBack.title", ipBack},
    {330, 60, 630, 160, "help.ipForward.title", ipForward},
    {330, 60, 630, 229, "help.commandF7.title", commandF7},
    {290, 60, 590, 319, "help.commandF8.title", commandF8},
    {300, 60, 600, 337, "help.commandF9.title", commandF9},
    {310, 60, 610, 283, "help.commandF10.title", commandF10},
};
constexpr TextLine editorF2[] = {
    // clang-format off
    {6, "help.editorF2.1"},
    {6, "help.editorF2.2"},
    {6, "help.editorF2.3"},
    {6, "help.editorF2.4"},
    {6, "help.editorF2.5"},
    {6, "help.editorF2.6"},
    {6, "help.editorF2.7"},
    {6, "help.editorF2.8"},
    {6, "help.editorF2.9"},
    {6, "help.editorF2.10"},
    {6, "help.editorF2.11"},
    {6, "help.editorF2.12"},
    {6, "help.editorF2.13"},
    // clang-format on
};
constexpr TextLine editorF3[] = {
    // clang-format off
    {6, "help.editorF3.1"},
    {6, "help.editorF3.2"},
    {6, "help.editorF3.3"},
    {6, "help.editorF3.4"},
    {6, "help.editorF3.5"},
    {6, "help.editorF3.6"},
    {6, "help.editorF3.7"},
    {6, "help.editorF3.8"},
    {6, "help.editorF3.9"},
    {6, "help.editorF3.10"},
    // clang-format on
};
constexpr TextLine editorF4[] = {
    // clang-format off
    {6, "help.editorF4.1"},
    {6, "help.editorF4.2"},
    {6, "help.editorF4.3"},
    {6, "help.editorF4.4"},
    {8, "help.editorF4.5"},
    {6, "help.editorF4.6"},
    {6, "help.editorF4.7"},
    {6, "help.editorF4.8"},
    {6, "help.editorF4.9"},
    {6, "help.editorF4.10"},
    {6, "help.editorF4.11"},
    {6, "help.editorF4.12"},
    // clang-format on
};
constexpr HelpTopic editorTopics[] = {
    {130, 60, 430, 319, "help.editorF2.title", editorF2},
    {210, 60, 510, 265, "help.editorF3.title", editorF3},
    {290, 60, 590, 301, "help.editorF4.title", editorF4},
    {330, 60, 630, 160, "help.ipBack.title", ipBack},
    {330, 60, 630, 160, "help.ipForward.title", ipForward},
};
constexpr HelpTable layouts[] = {
    {"help.main.title", "help.main.keys", 4, mainTopics},
    {"help.file.title", "help.file.keys", 5, fileTopics},
    // The key line names F2 to F8; F9 and F10 open the topics of Lauf and Verlauf too.
    {"help.command.title", "help.command.keys", 10, commandTopics},
    {"help.editor.title", "help.editor.keys", 6, editorTopics},
};

// The tables with their keys replaced by the texts of one language.
struct ResolvedHelp {
  std::vector<std::vector<TextLine>> lines;  // one vector per topic
  std::array<std::vector<HelpTopic>, 4> topics;
  std::array<HelpTable, 4> tables;
  HelpMenuLines common;
};

TextLine Resolve(const TextLine& line) { return {line.size, Tx(line.text).c_str()}; }

std::unique_ptr<ResolvedHelp> ResolveAll() {
  auto r = std::make_unique<ResolvedHelp>();
  std::size_t topicCount = 0;
  for (const HelpTable& layout : layouts) topicCount += layout.topics.size();
  r->lines.reserve(topicCount);  // the spans below point into these vectors
  for (int t = 0; t < 4; ++t) {
    const HelpTable& layout = layouts[t];
    for (const HelpTopic& topic : layout.topics) {
      std::vector<TextLine>& lines = r->lines.emplace_back();
      for (const TextLine& line : topic.lines) lines.push_back(Resolve(line));
      r->topics[t].push_back(
          {topic.x1, topic.y1, topic.x2, topic.y2, Tx(topic.title).c_str(), lines});
    }
    r->tables[t] = {Tx(layout.title).c_str(), Tx(layout.keyLine).c_str(), layout.keyCount,
                    r->topics[t]};
  }
  r->common = {Resolve(questionLayout), Resolve(introKeyLayout), Resolve(escKeyLayout)};
  return r;
}

// The tables of the language in use, resolved once per language.
const ResolvedHelp& Resolved() {
  static std::mutex guard;
  static std::map<std::string, std::unique_ptr<ResolvedHelp>> byLanguage;
  std::lock_guard lock(guard);
  std::unique_ptr<ResolvedHelp>& slot = byLanguage[LanguageCode()];
  if (!slot) slot = ResolveAll();
  return *slot;
}

}  // namespace

const HelpTable& HelpTableFor(HelpMenu menu) { return Resolved().tables[static_cast<int>(menu)]; }
const HelpTable& HelpLayoutFor(HelpMenu menu) { return layouts[static_cast<int>(menu)]; }
const HelpMenuLines& CommonHelpMenuLines() { return Resolved().common; }
const HelpMenuLines& CommonHelpMenuLayout() {
  static const HelpMenuLines layout = {questionLayout, introKeyLayout, escKeyLayout};
  return layout;
}
