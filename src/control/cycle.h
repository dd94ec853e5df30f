// The instruction cycle: Schritt (1) by micro steps, Befehl (2) at once, and
// the Schritt of a Lauf (3), which pauses instead of waiting for keys.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "core/error_numbers.h"

// How ExecuteInstruction runs an instruction.
enum StepMode : uint8_t {
  SchrittMode = 1,  // by micro steps, a key after each
  BefehlMode = 2,   // at once
  LaufMode = 3,     // by micro steps with pauses instead of keys
};
// Runs the instruction in the instruction register in a StepMode. Returns the
// error shown (12 to 15) or ErrorNone.
ErrorNumber ExecuteInstruction(StepMode mode);
// The A2 row and the marked Datensegment byte as the machine keeps them (a state
// put back from the history); the Datensegment window is drawn anew.
void ShowKeptDisplays();
// Texts the micro-step box showed during the last Schritt (or a Lauf's last one), in order.
const std::vector<std::string>& LastMicroStepTexts();
// The sentence of each of those steps (control/explain.h), in the same order.
const std::vector<std::string>& LastMicroStepSentences();
// What was executed: instructions (a refused one included), their cycles (four
// each, core/step_counts.h) and their micro steps, shown (Schritt) or not (Befehl).
struct ExecutionCounts {
  long instructions = 0;
  long cycles = 0;
  long microSteps = 0;
};
// The counts since the start, the last LADEN or the last ERSTELLEN.
const ExecutionCounts& SessionCounts();
// Counts from zero again (LADEN, ERSTELLEN).
void ResetCounts();
