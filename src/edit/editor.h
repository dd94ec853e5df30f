// The editor menu and its operations on the program in memory.
#pragma once
#include <cstdint>

// Address that DATEN ÄNDERN offers next.
uint8_t& DataPresetAddress();

// What the editor menu takes from the layers above it: its help (F1) and
// what follows every key (the history keeps the action).
struct EditorHooks {
  void (*help)();
  void (*afterAction)();
};
// The editor menu until ESC; false when no program is in memory (it wrote no menu lines).
bool EditorMenu(const EditorHooks& hooks);
void InsertInstruction();
void DeleteInstruction();
void ChangeData();
void ShowRawCode();
// IP to the instruction before / after it, within the program.
void StepIpBack();
void StepIpForward();
