// How much an instruction costs: the micro steps Schritt shows for its plan
// and the cycles the introduction gives every Makrobefehl.
#pragma once
#include <cstdint>

#include "core/machine.h"

// Every Makrobefehl runs in four cycles (1.Zyklus to 4.Zyklus), whatever its micro steps.
constexpr int kCyclesPerInstruction = 4;

// Micro steps a supply of `slot` to OP takes: the address steps of a memory
// byte or of the second byte, then "x -> OP".
constexpr int SupplyStepCount(uint8_t slot) {
  if (slot == OperandAtNN) return 3;
  if (slot == OperandAtB || slot == OperandNN) return 2;
  return 1;
}

// Micro steps with a text (each one key in Schritt) of the four cycles of `plan`.
constexpr int MicroStepCount(const MicroPlan& plan) {
  auto bit = [](uint8_t mask, int b) { return (mask >> b) & 1; };
  const uint8_t fetch = plan.phaseMask[0], operands = plan.phaseMask[1];
  const uint8_t alu = plan.phaseMask[2], writeBack = plan.phaseMask[3];
  int steps = bit(fetch, 0) + bit(fetch, 1);
  steps += 2 * bit(operands, 0);  // "F -> Steuerung", "Bedingung prüfen"
  for (int i = 0; i < 2; ++i) {
    const int shift = 4 * i;
    steps += bit(operands, 1 + shift) * SupplyStepCount(plan.operandSlots[i]);
    steps += bit(operands, 2 + shift) + bit(operands, 3 + shift);
  }
  for (int b = 0; b < 7; ++b) steps += bit(alu, b);
  if (bit(writeBack, 0)) {
    // The address steps of a memory destination, then "A -> x".
    const uint8_t d = plan.operandSlots[0];
    steps += d == OperandAtNN ? 3 : d == OperandAtB ? 2 : 1;
  }
  steps += 2 * bit(writeBack, 1);  // "A2 -> OP", "OP -> A"
  return steps;
}
