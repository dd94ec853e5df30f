// Micro-operation planner: the micro plan of an opcode and its effect.
#pragma once
#include <cstdint>

#include "core/machine.h"
#include "core/recipes.h"

// The recipe of an opcode, from a table built at compile time.
const Recipe& RecipeFor(uint8_t opcode);
// Computes the plan and carries out the instruction on `registers` (IP not advanced).
void PlanMicroOperations(uint8_t opcode, RegisterFile& registers, MicroPlan& plan);
