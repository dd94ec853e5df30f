// The instruction cycle: Schritt (1) by micro steps, Befehl (2) at once.
#pragma once
#include <cstdint>

void ExecuteInstruction(uint8_t mode);
