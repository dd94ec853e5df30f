// Program entry, main loop and the menu hierarchy.
#pragma once
#include <cstdint>

extern uint8_t redrawFlag;
extern uint8_t leaveFlag;

// The whole program: start-up, main menu until the exit dialogue, exit lines. Returns 0.
int RunCpusim();
void MainMenu();
void FileMenu();
void CommandMenu();
// True once the exit dialogue ended the main loop.
bool ProgramExited();
// Exit questions as the main menu asks them; true when the program may end.
bool ExitDialogue();
void ResetMenus();
