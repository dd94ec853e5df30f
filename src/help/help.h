// Help menus of the four menus, over four static help tables.
#pragma once
#include <cstdint>
#include <span>

void MainMenuHelp();
void FileMenuHelp();
void CommandMenuHelp();
void EditorMenuHelp();

// One text line of a window: its text size and its text.
struct TextLine {
  uint8_t size;
  const char* text;
};
// A topic window: rectangle in virtual units, title (line 0), lines 1..m.
struct HelpTopic {
  uint16_t x1, y1, x2, y2;
  const char* title;
  std::span<const TextLine> lines;
};
// A help menu: title and key line of its window, key count n, topics of F2..Fn.
struct HelpTable {
  const char* title;
  const char* keyLine;
  uint8_t keyCount;
  std::span<const HelpTopic> topics;
};
enum class HelpMenu { Main, File, Command, Editor };
// The help table of a menu, in the language in use.
const HelpTable& HelpTableFor(HelpMenu menu);
// The same table with the text keys in place of the texts (text/texts.h).
const HelpTable& HelpLayoutFor(HelpMenu menu);
// The three help menu window lines common to all menus (window lines 1, 3, 4).
struct HelpMenuLines {
  TextLine question, introKey, escKey;
};
// Those lines in the language in use, and with their text keys.
const HelpMenuLines& CommonHelpMenuLines();
const HelpMenuLines& CommonHelpMenuLayout();
