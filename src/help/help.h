// Help menus of the four menus.
#pragma once

void MainMenuHelp();
void FileMenuHelp();
void CommandMenuHelp();
void EditorMenuHelp();
