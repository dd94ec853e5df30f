// Micro-operation planner: which micro steps each cycle holds, which slots
// they move, and the instruction's effect on the register file.
//
// The rules below turn each opcode into a recipe once (masks, slots and the
// kind of effect); planning an instruction then only looks its recipe up and
// applies the effect without branching on the opcode, which keeps the batch
// runner fast.
#include "core/planner.h"

#include <array>

#include "core/alu.h"
#include "core/encoding.h"

namespace {

// How the destination slot gets its new value.
enum Effect : uint8_t {
  CopySource,   // dest := source (MOV, direct store, a taken jump: IP := nn)
  AluResult,    // dest := ALU result, F := flags
  CompareOnly,  // F := flags of CMP; nothing else changes
};

struct Recipe {
  MicroPlan plan;          // the plan (of a taken jump for conditional jumps)
  MicroPlan notTaken;      // the plan of a conditional jump that is not taken
  uint8_t effect = CopySource;
  uint8_t dest = 0, source = 0;  // for CMP: the ALU's d (second operand) and s (first)
  uint8_t flagTested = 0;  // conditional jumps: the flag bit tested, 0 for all others
  uint8_t flagWanted = 0;  // the value of that bit that makes the jump happen
};

// Destination and source slots of the operand field of 40h..FFh.
void OperandSlotsOf(uint8_t opcode, uint8_t& dest, uint8_t& source) {
  const uint8_t h = RegFieldHigh(opcode), l = RegFieldLow(opcode);
  dest = h;
  source = l;
  if ((opcode & 1) == 0) return;
  switch (l) {
    case 0: source = OperandAtB; break;            // r,[B]
    case 1: source = OperandNN; break;             // r,nn
    case 2: dest = OperandAtB; source = h; break;  // [B],r
    default: source = OperandAtNN; break;          // r,[nn]
  }
}

void JumpRecipe(uint8_t opcode, Recipe& r) {
  r.plan.operandSlots = {SlotIP, OperandNN};
  r.dest = SlotIP;
  r.source = OperandNN;
  if (opcode >= 0x18) {
    r.plan.phaseMask = {0x03, 0xE0, 0x00, 0x03};
    r.notTaken = r.plan;
    return;
  }
  r.plan.phaseMask = {0x03, 0xE1, 0x00, 0x03};
  r.notTaken.operandSlots = r.plan.operandSlots;
  r.notTaken.phaseMask = {0x03, 0x01, 0x00, 0x00};
  static const uint8_t tested[3] = {FlagCY, FlagNG, FlagZR};
  r.flagTested = tested[(opcode >> 3) & 3];
  r.flagWanted = (opcode & 0x04) ? r.flagTested : 0;
}

void OneOperandRecipe(uint8_t opcode, Recipe& r) {
  uint8_t slot = RegFieldLow(opcode);
  if ((opcode & 7) == 5) slot = OperandAtB;
  if ((opcode & 7) == 7) slot = OperandAtNN;
  r.plan.operandSlots = {slot, SlotA};
  static const uint8_t aluStep[4] = {0x00, 0x02, 0x04, 0x01};  // by class: INC, DEC, NOT
  r.plan.phaseMask[2] = aluStep[ClassCode(opcode)];
  const bool inA = slot == SlotA;
  r.plan.phaseMask[1] = inA ? 0x00 : 0x0E;
  r.plan.phaseMask[3] = inA ? 0x00 : 0x03;
  r.effect = AluResult;
  r.dest = slot;
  r.source = SlotA;  // not used by INC, DEC and NOT
}

void DirectStoreRecipe(uint8_t opcode, Recipe& r) {
  const uint8_t source = (opcode & 0x04) ? SlotC : SlotA;
  r.plan.operandSlots = {OperandAtNN, source};
  r.plan.phaseMask[2] = 0x00;
  r.plan.phaseMask[1] = source == SlotA ? 0x00 : 0xE0;
  r.plan.phaseMask[3] = source == SlotA ? 0x01 : 0x03;
  r.dest = OperandAtNN;
  r.source = source;
}

void MoveRecipe(uint8_t opcode, Recipe& r) {
  uint8_t dest = 0, source = 0;
  OperandSlotsOf(opcode, dest, source);
  r.plan.operandSlots = {dest, source};
  r.plan.phaseMask[2] = 0x00;
  if (dest == SlotA) {
    r.plan.phaseMask[1] = 0xA0;
    r.plan.phaseMask[3] = 0x00;
  } else if (source == SlotA) {
    r.plan.phaseMask[1] = 0x00;
    r.plan.phaseMask[3] = 0x01;
  } else {
    r.plan.phaseMask[1] = 0xE0;
    r.plan.phaseMask[3] = 0x03;
  }
  r.dest = dest;
  r.source = source;
}

void TwoOperandRecipe(uint8_t opcode, Recipe& r) {
  uint8_t dest = 0, source = 0;
  OperandSlotsOf(opcode, dest, source);
  r.plan.operandSlots = {dest, source};
  static const uint8_t aluStep[4] = {0x08, 0x10, 0x20, 0x40};  // ADD, AND, OR, XOR
  r.plan.phaseMask[2] = aluStep[ClassCode(opcode) - ClassAdd];
  if (dest == SlotA) {
    r.plan.phaseMask[1] = source == SlotA ? 0x02 : 0x20;
    r.plan.phaseMask[3] = 0x00;
  } else {
    r.plan.phaseMask[1] = source == SlotA ? 0x06 : 0x2E;
    r.plan.phaseMask[3] = 0x03;
  }
  r.effect = AluResult;
  r.dest = dest;
  r.source = source;
}

// CMP: the second operand is negated, so it takes entry 0; only F changes.
void CompareRecipe(uint8_t opcode, Recipe& r) {
  uint8_t first = 0, second = 0;
  OperandSlotsOf(opcode, first, second);
  r.plan.operandSlots = {second, first};
  r.plan.phaseMask[2] = 0x0B;
  r.plan.phaseMask[3] = 0x02;
  if (second == SlotA)
    r.plan.phaseMask[1] = first == OperandAtB ? 0x24 : 0x60;
  else
    r.plan.phaseMask[1] = 0x2E;
  r.effect = CompareOnly;
  r.dest = second;
  r.source = first;
  // By the time OP is supplied again, the first operand A has moved to A2.
  if (first == SlotA && second != SlotA) r.plan.operandSlots[1] = SlotA2;
}

Recipe RecipeOf(uint8_t opcode) {
  Recipe r;
  r.plan.phaseMask = {0x03, 0x00, 0x00, 0x03};
  r.plan.operandSlots = {RegFieldHigh(opcode), RegFieldLow(opcode)};
  switch (ClassCode(opcode)) {
    case ClassJump: JumpRecipe(opcode, r); break;
    case ClassInc:
    case ClassDec:
    case ClassNot: OneOperandRecipe(opcode, r); break;
    case ClassMov:
      if (opcode < 0x40)
        DirectStoreRecipe(opcode, r);
      else
        MoveRecipe(opcode, r);
      break;
    case ClassCmp: CompareRecipe(opcode, r); break;
    default: TwoOperandRecipe(opcode, r); break;
  }
  if (ClassCode(opcode) != ClassJump) r.notTaken = r.plan;
  return r;
}

// Built when the program starts, so the lookup needs no first-use test.
const std::array<Recipe, 256> kRecipes = [] {
  std::array<Recipe, 256> all;
  for (unsigned op = 0; op < 256; ++op) all[op] = RecipeOf(static_cast<uint8_t>(op));
  return all;
}();

}  // namespace

void PlanMicroOperations(uint8_t opcode, RegisterFile& registers, MicroPlan& plan) {
  const Recipe& e = kRecipes[opcode];
  const bool taken = (registers[SlotF] & e.flagTested) == e.flagWanted;
  uint8_t result = registers[e.dest], flags = registers[SlotF];
  AluOperate(opcode, result, registers[e.source], flags);
  const uint8_t kept = registers[e.dest];
  const uint8_t copied = taken ? registers[e.source] : kept;
  const uint8_t values[3] = {copied, result, kept};
  registers[e.dest] = values[e.effect];
  if (e.effect != CopySource) registers[SlotF] = flags;
  plan = taken ? e.plan : e.notTaken;
}
