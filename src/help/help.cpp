// The help menu procedure that all four menus run over their help tables.
#include "help/help.h"

#include "core/error_numbers.h"
#include "help/intro.h"
#include "screen/graphics_setup.h"
#include "screen/windows.h"
#include "ui/errors.h"
#include "ui/input.h"

// Shows one topic window until a key is waiting; the key stays unread.
static void ShowTopic(const HelpTopic& topic) {
  OpenWindow(topic.x1, topic.y1, topic.x2, topic.y2, HelpTopicSlot);
  WriteWindowLine(0, 9, HelpTopicSlot, topic.title);
  uint8_t line = 1;
  for (const TextLine& text : topic.lines)
    WriteWindowLine(line++, text.size, HelpTopicSlot, text.text);
  WaitForKeystroke();
  CloseWindow(HelpTopicSlot);
}

// Runs the introduction in the zoom window, or reports that it cannot open.
static void ShowZoomedIntroduction() {
  OpenZoomWindow(150, 80, ZoomSlot);
  if (Graphics().zoom.window == ZoomSlot)
    ShowIntroduction();
  else
    ShowError(ErrorWindowNotAtResolution, "");
  CloseWindow(ZoomSlot);
}

static void RunHelpMenu(const HelpTable& table) {
  OpenWindow(50, 45, 450, 142, HelpMenuSlot);
  WriteWindowLine(0, 9, HelpMenuSlot, table.title);
  const HelpMenuLines& common = CommonHelpMenuLines();
  WriteWindowLine(1, common.question.size, HelpMenuSlot, common.question.text);
  WriteWindowLine(2, 6, HelpMenuSlot, table.keyLine);
  WriteWindowLine(3, common.introKey.size, HelpMenuSlot, common.introKey.text);
  WriteWindowLine(4, common.escKey.size, HelpMenuSlot, common.escKey.text);
  PutMarker(HelpMenuSlot);
  for (;;) {
    uint8_t k = ReadMenuKey(table.keyCount);
    if (k == 0) break;
    if (k == 1) {
      ShowZoomedIntroduction();
    } else if (std::size_t(k - 2) < table.topics.size()) {
      ShowTopic(table.topics[k - 2]);
    }
  }
  CloseWindow(HelpMenuSlot);
}

void MainMenuHelp() { RunHelpMenu(HelpTableFor(HelpMenu::Main)); }
void FileMenuHelp() { RunHelpMenu(HelpTableFor(HelpMenu::File)); }
void CommandMenuHelp() { RunHelpMenu(HelpTableFor(HelpMenu::Command)); }
void EditorMenuHelp() { RunHelpMenu(HelpTableFor(HelpMenu::Editor)); }
