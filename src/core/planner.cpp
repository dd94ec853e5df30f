// Micro-operation planner: an instruction's plan and effect from the recipe
// of its opcode, looked up and applied without branching on the opcode.
#include "core/planner.h"

#include <array>

namespace {

// Built at compile time, so the lookup needs no first-use test.
constexpr std::array<Recipe, 256> kRecipes = [] {
  std::array<Recipe, 256> all;
  for (unsigned op = 0; op < 256; ++op) all[op] = RecipeOf(static_cast<uint8_t>(op));
  return all;
}();

}  // namespace

const Recipe& RecipeFor(uint8_t opcode) { return kRecipes[opcode]; }

void PlanMicroOperations(uint8_t opcode, RegisterFile& registers, MicroPlan& plan) {
  const Recipe& e = kRecipes[opcode];
  const bool taken = RecipeTaken(e, registers[SlotF]);
  const RecipeEffect effect =
      ApplyRecipe(e, taken, registers[e.dest], registers[e.source], registers[SlotF]);
  registers[e.dest] = effect.value;
  if (e.effect != CopySource) registers[SlotF] = effect.flags;
  plan = taken ? e.plan : e.notTaken;
}
