// Program entry, main loop and the menu hierarchy.
#pragma once
#include <cstdint>

// The menus' flags in the simulator bound on this thread: the screen wants
// drawing anew; the menu in front is to be left.
uint8_t& RedrawFlag();
uint8_t& LeaveFlag();

// The whole program: start-up, main menu until the exit dialogue, exit lines. Returns 0.
int RunCpusim();
void MainMenu();
void FileMenu();
void CommandMenu();
// True once the exit dialogue ended the main loop.
bool ProgramExited();
// Exit questions as the main menu asks them; true when the program may end.
bool ExitDialogue();
