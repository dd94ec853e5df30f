// Micro-operation planner: which micro steps each cycle holds, which slots
// they move, and the instruction's effect on the register file.
#include "core/planner.h"

#include "core/alu.h"
#include "core/encoding.h"

namespace {

// Destination and source slots of the operand field of 40h..FFh.
void OperandSlotsOf(uint8_t opcode, uint8_t& dest, uint8_t& source) {
  const uint8_t h = RegFieldHigh(opcode), l = RegFieldLow(opcode);
  dest = h;
  source = l;
  if ((opcode & 1) == 0) return;
  switch (l) {
    case 0: source = OperandAtB; break;   // r,[B]
    case 1: source = OperandNN; break;    // r,nn
    case 2: dest = OperandAtB; source = h; break;  // [B],r
    default: source = OperandAtNN; break;  // r,[nn]
  }
}

void PlanJump(uint8_t opcode, RegisterFile& r, MicroPlan& plan) {
  plan.operandSlots = {SlotIP, OperandNN};
  if (opcode >= 0x18) {
    plan.phaseMask = {0x03, 0xE0, 0x00, 0x03};
  } else if (JumpTaken(opcode, r[SlotF])) {
    plan.phaseMask = {0x03, 0xE1, 0x00, 0x03};
  } else {
    plan.phaseMask = {0x03, 0x01, 0x00, 0x00};
    return;
  }
  r[SlotIP] = r[OperandNN];
}

void PlanOneOperand(uint8_t opcode, RegisterFile& r, MicroPlan& plan) {
  uint8_t slot = RegFieldLow(opcode);
  if ((opcode & 7) == 5) slot = OperandAtB;
  if ((opcode & 7) == 7) slot = OperandAtNN;
  plan.operandSlots = {slot, SlotA};
  static const uint8_t aluStep[4] = {0x00, 0x02, 0x04, 0x01};  // by class: INC, DEC, NOT
  plan.phaseMask[2] = aluStep[ClassCode(opcode)];
  if (slot == SlotA) {
    plan.phaseMask[1] = 0x00;
    plan.phaseMask[3] = 0x00;
  } else {
    plan.phaseMask[1] = 0x0E;
    plan.phaseMask[3] = 0x03;
  }
  AluOperate(opcode, r[slot], 0, r[SlotF]);
}

void PlanDirectStore(uint8_t opcode, RegisterFile& r, MicroPlan& plan) {
  const uint8_t source = (opcode & 0x04) ? SlotC : SlotA;
  plan.operandSlots = {OperandAtNN, source};
  plan.phaseMask[2] = 0x00;
  if (source == SlotA) {
    plan.phaseMask[1] = 0x00;
    plan.phaseMask[3] = 0x01;
  } else {
    plan.phaseMask[1] = 0xE0;
    plan.phaseMask[3] = 0x03;
  }
  r[OperandAtNN] = r[source];
}

void PlanMove(uint8_t opcode, RegisterFile& r, MicroPlan& plan) {
  uint8_t dest = 0, source = 0;
  OperandSlotsOf(opcode, dest, source);
  plan.operandSlots = {dest, source};
  plan.phaseMask[2] = 0x00;
  if (dest == SlotA) {
    plan.phaseMask[1] = 0xA0;
    plan.phaseMask[3] = 0x00;
  } else if (source == SlotA) {
    plan.phaseMask[1] = 0x00;
    plan.phaseMask[3] = 0x01;
  } else {
    plan.phaseMask[1] = 0xE0;
    plan.phaseMask[3] = 0x03;
  }
  r[dest] = r[source];
}

void PlanTwoOperands(uint8_t opcode, RegisterFile& r, MicroPlan& plan) {
  uint8_t dest = 0, source = 0;
  OperandSlotsOf(opcode, dest, source);
  plan.operandSlots = {dest, source};
  static const uint8_t aluStep[4] = {0x08, 0x10, 0x20, 0x40};  // ADD, AND, OR, XOR
  plan.phaseMask[2] = aluStep[ClassCode(opcode) - ClassAdd];
  if (dest == SlotA) {
    plan.phaseMask[1] = source == SlotA ? 0x02 : 0x20;
    plan.phaseMask[3] = 0x00;
  } else {
    plan.phaseMask[1] = source == SlotA ? 0x06 : 0x2E;
    plan.phaseMask[3] = 0x03;
  }
  AluOperate(opcode, r[dest], r[source], r[SlotF]);
}

// CMP: the second operand is negated, so it takes entry 0; only F changes.
void PlanCompare(uint8_t opcode, RegisterFile& r, MicroPlan& plan) {
  uint8_t first = 0, second = 0;
  OperandSlotsOf(opcode, first, second);
  plan.operandSlots = {second, first};
  plan.phaseMask[2] = 0x0B;
  plan.phaseMask[3] = 0x02;
  if (second == SlotA)
    plan.phaseMask[1] = first == OperandAtB ? 0x24 : 0x60;
  else
    plan.phaseMask[1] = 0x2E;
  uint8_t d = r[second];
  AluOperate(opcode, d, r[first], r[SlotF]);
  // By the time OP is supplied again, the first operand A has moved to A2.
  if (first == SlotA && second != SlotA) plan.operandSlots[1] = SlotA2;
}

}  // namespace

void PlanMicroOperations(uint8_t opcode, RegisterFile& registers, MicroPlan& plan) {
  plan.phaseMask = {0x03, 0x00, 0x00, 0x03};
  plan.operandSlots = {RegFieldHigh(opcode), RegFieldLow(opcode)};
  switch (ClassCode(opcode)) {
    case ClassJump: PlanJump(opcode, registers, plan); break;
    case ClassInc:
    case ClassDec:
    case ClassNot: PlanOneOperand(opcode, registers, plan); break;
    case ClassMov:
      if (opcode < 0x40)
        PlanDirectStore(opcode, registers, plan);
      else
        PlanMove(opcode, registers, plan);
      break;
    case ClassCmp: PlanCompare(opcode, registers, plan); break;
    default: PlanTwoOperands(opcode, registers, plan); break;
  }
}
