// Micro-operation planner: the micro plan of an opcode and its effect.
#pragma once
#include <cstdint>
#include "core/machine.h"

// Computes the plan and carries out the instruction on `registers` (IP not advanced).
void PlanMicroOperations(uint8_t opcode, RegisterFile& registers, MicroPlan& plan);
