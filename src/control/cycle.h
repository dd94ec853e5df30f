// The instruction cycle: Schritt (1) by micro steps, Befehl (2) at once.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

// Runs the instruction in the instruction register in mode 1 (Schritt) or 2 (Befehl).
void ExecuteInstruction(uint8_t mode);
// Texts the micro-step box showed during the last Schritt, in order (for tests).
const std::vector<std::string>& LastMicroStepTexts();
// Forgets the recorded micro-step texts.
void ResetCycle();
