// Recipes: each opcode turned by the planning rules into its micro plans and
// the kind of its effect (which slot gets which value). Everything here is
// constexpr, so the batch runner can build a step for each opcode at compile
// time from the same rules the planner looks up at run time.
#pragma once
#include <cstdint>

#include "core/alu.h"
#include "core/encoding.h"
#include "core/machine.h"

// How the destination slot of an instruction gets its new value.
enum PlanEffect : uint8_t {
  CopySource,   // dest := source (MOV, direct store, a taken jump: IP := nn)
  AluResult,    // dest := ALU result, F := flags
  CompareOnly,  // F := flags of CMP; nothing else changes
};

// An opcode turned once into its plans and effect by the planning rules.
struct Recipe {
  MicroPlan plan;      // the plan (of a taken jump for conditional jumps)
  MicroPlan notTaken;  // the plan of a conditional jump that is not taken
  uint8_t effect = CopySource;
  uint8_t dest = 0, source = 0;  // for CMP: the ALU's d (second operand) and s (first)
  uint8_t flagTested = 0;        // conditional jumps: the flag bit tested, 0 for all others
  uint8_t flagWanted = 0;        // the value of that bit that makes the jump happen
  uint8_t operation = 0;         // AluOperation of the opcode
  uint8_t length = 1;            // instruction length
  // The slot the write back moves A to in `plan` and in `notTaken`: operand slot 0
  // when the last cycle starts with "A -> ...", else 0.
  uint8_t destination = 0, destinationNotTaken = 0;
};

// The new destination value and F of an instruction.
struct RecipeEffect {
  uint8_t value = 0;
  uint8_t flags = 0;
};

// The recipe of an opcode by the planning rules (defined below).
constexpr Recipe RecipeOf(uint8_t opcode);
// Whether the recipe's jump happens with flags F (always for all but conditional jumps).
constexpr bool RecipeTaken(const Recipe& e, uint8_t F) {
  return (F & e.flagTested) == e.flagWanted;
}
// The effect from the destination value d, the source value s and F (defined below).
constexpr RecipeEffect ApplyRecipe(const Recipe& e, bool taken, uint8_t d, uint8_t s, uint8_t F);
// Whether the recipe reads or writes a slot.
constexpr bool RecipeUses(const Recipe& e, uint8_t slot) {
  return e.dest == slot || e.source == slot;
}

namespace recipe_rules {
using namespace PhaseBit;

// Masks most recipes share: the whole fetch; operand slot 1 to OP, A kept in
// A2, OP to A; the write back of A followed by A's restoring from A2.
constexpr uint8_t kFetch = IpToAddressBus | FetchOpcode;
constexpr uint8_t kSecondToA2AndA = Second(ToOperand | AToA2 | OpToA);
constexpr uint8_t kWriteAndRestore = AToDestination | RestoreA;

// Destination and source slots of the operand field of 40h..FFh.
constexpr void OperandSlotsOf(uint8_t opcode, uint8_t& dest, uint8_t& source) {
  const uint8_t h = RegFieldHigh(opcode), l = RegFieldLow(opcode);
  dest = h;
  source = l;
  if ((opcode & 1) == 0) return;
  switch (l) {
    case 0: source = OperandAtB; break;  // r,[B]
    case 1: source = OperandNN; break;   // r,nn
    case 2:
      dest = OperandAtB;
      source = h;
      break;                               // [B],r
    default: source = OperandAtNN; break;  // r,[nn]
  }
}

constexpr void JumpRecipe(uint8_t opcode, Recipe& r) {
  r.plan.operandSlots = {SlotIP, OperandNN};
  r.dest = SlotIP;
  r.source = OperandNN;
  if (opcode >= 0x18) {
    r.plan.phaseMask = {kFetch, kSecondToA2AndA, 0, kWriteAndRestore};
    r.notTaken = r.plan;
    return;
  }
  r.plan.phaseMask = {kFetch, kSecondToA2AndA | TestCondition, 0, kWriteAndRestore};
  r.notTaken.operandSlots = r.plan.operandSlots;
  r.notTaken.phaseMask = {kFetch, TestCondition, 0, 0};
  constexpr uint8_t tested[3] = {FlagCY, FlagNG, FlagZR};
  r.flagTested = tested[(opcode >> 3) & 3];
  r.flagWanted = (opcode & 0x04) ? r.flagTested : 0;
}

constexpr void OneOperandRecipe(uint8_t opcode, Recipe& r) {
  uint8_t slot = RegFieldLow(opcode);
  if ((opcode & 7) == 5) slot = OperandAtB;
  if ((opcode & 7) == 7) slot = OperandAtNN;
  r.plan.operandSlots = {slot, SlotA};
  constexpr uint8_t aluStep[4] = {0, AluBit(AluIncrement), AluBit(AluDecrement),
                                  AluBit(AluNegate)};  // by class: INC, DEC, NOT
  r.plan.phaseMask[2] = aluStep[ClassByteByRules(opcode) >> 4];
  const bool inA = slot == SlotA;
  r.plan.phaseMask[1] = inA ? 0 : First(ToOperand | AToA2 | OpToA);
  r.plan.phaseMask[3] = inA ? 0 : kWriteAndRestore;
  r.effect = AluResult;
  r.dest = slot;
  r.source = SlotA;  // not used by INC, DEC and NOT
}

constexpr void DirectStoreRecipe(uint8_t opcode, Recipe& r) {
  const uint8_t source = (opcode & 0x04) ? SlotC : SlotA;
  r.plan.operandSlots = {OperandAtNN, source};
  r.plan.phaseMask[2] = 0;
  r.plan.phaseMask[1] = source == SlotA ? 0 : kSecondToA2AndA;
  r.plan.phaseMask[3] = source == SlotA ? AToDestination : kWriteAndRestore;
  r.dest = OperandAtNN;
  r.source = source;
}

constexpr void MoveRecipe(uint8_t opcode, Recipe& r) {
  uint8_t dest = 0, source = 0;
  OperandSlotsOf(opcode, dest, source);
  r.plan.operandSlots = {dest, source};
  r.plan.phaseMask[2] = 0;
  if (dest == SlotA) {
    r.plan.phaseMask[1] = Second(ToOperand | OpToA);
    r.plan.phaseMask[3] = 0;
  } else if (source == SlotA) {
    r.plan.phaseMask[1] = 0;
    r.plan.phaseMask[3] = AToDestination;
  } else {
    r.plan.phaseMask[1] = kSecondToA2AndA;
    r.plan.phaseMask[3] = kWriteAndRestore;
  }
  r.dest = dest;
  r.source = source;
}

constexpr void TwoOperandRecipe(uint8_t opcode, Recipe& r) {
  uint8_t dest = 0, source = 0;
  OperandSlotsOf(opcode, dest, source);
  r.plan.operandSlots = {dest, source};
  constexpr uint8_t aluStep[4] = {AluBit(AluAdd), AluBit(AluAnd), AluBit(AluOr), AluBit(AluXor)};
  r.plan.phaseMask[2] = aluStep[(ClassByteByRules(opcode) >> 4) - ClassAdd];
  if (dest == SlotA) {
    r.plan.phaseMask[1] = source == SlotA ? First(ToOperand) : Second(ToOperand);
    r.plan.phaseMask[3] = 0;
  } else {
    r.plan.phaseMask[1] = source == SlotA ? First(ToOperand | AToA2)
                                          : First(ToOperand | AToA2 | OpToA) | Second(ToOperand);
    r.plan.phaseMask[3] = kWriteAndRestore;
  }
  r.effect = AluResult;
  r.dest = dest;
  r.source = source;
}

// CMP: the second operand is negated, so it takes entry 0; only F changes.
constexpr void CompareRecipe(uint8_t opcode, Recipe& r) {
  uint8_t first = 0, second = 0;
  OperandSlotsOf(opcode, first, second);
  r.plan.operandSlots = {second, first};
  r.plan.phaseMask[2] = AluBit(AluNegate) | AluBit(AluIncrement) | AluBit(AluAdd);
  r.plan.phaseMask[3] = RestoreA;
  if (second == SlotA)
    r.plan.phaseMask[1] =
        first == OperandAtB ? First(AToA2) | Second(ToOperand) : Second(ToOperand | AToA2);
  else
    r.plan.phaseMask[1] = First(ToOperand | AToA2 | OpToA) | Second(ToOperand);
  r.effect = CompareOnly;
  r.dest = second;
  r.source = first;
  // By the time OP is supplied again, the first operand A has moved to A2.
  if (first == SlotA && second != SlotA) r.plan.operandSlots[1] = SlotA2;
}

}  // namespace recipe_rules

constexpr Recipe RecipeOf(uint8_t opcode) {
  using namespace recipe_rules;
  Recipe r;
  r.plan.phaseMask = {kFetch, 0, 0, kWriteAndRestore};
  r.plan.operandSlots = {RegFieldHigh(opcode), RegFieldLow(opcode)};
  const uint8_t classCode = ClassByteByRules(opcode) >> 4;
  switch (classCode) {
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
  if (classCode != ClassJump) r.notTaken = r.plan;
  r.operation = AluOperation(opcode);
  r.length = static_cast<uint8_t>(InstructionLength(opcode));
  r.destination = (r.plan.phaseMask[3] & PhaseBit::AToDestination) ? r.plan.operandSlots[0] : 0;
  r.destinationNotTaken =
      (r.notTaken.phaseMask[3] & PhaseBit::AToDestination) ? r.notTaken.operandSlots[0] : 0;
  return r;
}

[[gnu::always_inline]] constexpr RecipeEffect ApplyRecipe(const Recipe& e, bool taken, uint8_t d,
                                                          uint8_t s, uint8_t F) {
  uint8_t result = d, flags = F;
  AluApply(e.operation, result, s, flags);
  const uint8_t copied = taken ? s : d;
  const uint8_t value = e.effect == AluResult ? result : e.effect == CopySource ? copied : d;
  return {value, e.effect == CopySource ? F : flags};
}
