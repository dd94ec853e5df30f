// The editor menu and its operations on the program in memory.
#pragma once
#include <cstdint>

// Address that DATEN ÄNDERN offers next.
extern uint8_t dataPresetAddress;

void EditorMenu();
void InsertInstruction();
void DeleteInstruction();
void ChangeData();
void ShowRawCode();
void ResetEditor();
