// The micro steps of the four cycles of one instruction, as data for the
// animation and the batch runner.
#include "core/microsteps.h"

#include "core/mnemonic.h"

namespace {

// The sign shown with each ALU step, in the order of the micro-step bits.
constexpr char AluSigns[AluStepCount + 1] = "-ID+AOX";

struct StepBuilder {
  const MicroPlan& plan;
  const InstructionRegister& ir;
  const RegisterFile& prev;
  const RegisterFile& cur;
  std::vector<MicroStep> steps;
  uint8_t aluA, aluA2, aluOP;
  int cycle = 1;

  // Appends a step; the ALU values are stamped when it is complete.
  MicroStep& Add(TextKey text, Route route, uint8_t slot, uint8_t value, uint8_t address = 0) {
    MicroStep s;
    s.cycle = cycle;
    s.text = std::move(text);
    s.route = route;
    s.routeSlot = slot;
    s.value = value;
    s.address = address;
    steps.push_back(std::move(s));
    return steps.back();
  }
  void Stamp() {
    MicroStep& s = steps.back();
    s.aluA = aluA;
    s.aluA2 = aluA2;
    s.aluOP = aluOP;
  }
  static TextKey Keyed(std::string key, TextPart fill = {}) {
    return {std::move(key), std::move(fill)};
  }
  static DisplayUpdate U(Show what, uint8_t a = 0, uint8_t b = 0) { return {what, a, b, {}}; }

  uint8_t SecondByteAddress() const { return static_cast<uint8_t>(prev[SlotIP] + 1); }

  // "IP -> A.Bus" with the address of the second byte.
  void IpToAddressBus() {
    const uint8_t a = SecondByteAddress();
    Add(Keyed("micro.toAddressBus", SlotName(SlotIP)), Route::ToAddressBus, SlotIP, a).after = {
        U(Show::Address, a)};
    Stamp();
  }
  // "Speicher -> A.Bus": the second byte nn goes to the address bus.
  void SecondByteToAddressBus() {
    const uint8_t nn = prev[OperandNN];
    Add(Keyed("micro.toAddressBus", SlotName(OperandNN)), Route::ToAddressBus, OperandNN, nn,
        SecondByteAddress())
        .after = {U(Show::Address, nn)};
    Stamp();
  }
  void BToAddressBus() {
    const uint8_t b = prev[SlotB];
    Add(Keyed("micro.toAddressBus", SlotName(SlotB)), Route::ToAddressBus, SlotB, b).after = {
        U(Show::Address, b)};
    Stamp();
  }
  // The address steps of a memory slot; returns the memory address.
  uint8_t AddressSteps(uint8_t slot, bool forImmediateToo) {
    uint8_t address = 0;
    if (slot == OperandAtNN || (forImmediateToo && slot == OperandNN)) IpToAddressBus();
    if (slot == OperandAtNN) {
      SecondByteToAddressBus();
      address = prev[OperandNN];
    } else if (slot == OperandAtB) {
      BToAddressBus();
      address = prev[SlotB];
    }
    return address;
  }
  // "OP -> A" with its sign; the operand phase clears the sign afterwards.
  void OpToA(bool clearSign) {
    aluA = aluOP;
    MicroStep& s = Add(Keyed("micro.opToA"), Route::AluToA, SlotA, aluA);
    s.sign = '=';
    s.after = {U(Show::Register, SlotA, aluA), U(Show::AluField, 0, aluA)};
    if (clearSign) s.after.push_back(U(Show::AluField, 2, ' '));
    Stamp();
  }

  void Fetch() {
    cycle = 1;
    const uint8_t mask = plan.phaseMask[0];
    if (mask & PhaseBit::IpToAddressBus) {
      const uint8_t ip = prev[SlotIP];
      Add(Keyed("micro.toAddressBus", SlotName(SlotIP)), Route::ToAddressBus, SlotIP, ip).after = {
          U(Show::Address, ip), U(Show::Register, SlotIP, static_cast<uint8_t>(ip + 1))};
      Stamp();
    }
    if (mask & PhaseBit::FetchOpcode) {
      MicroStep& s = Add(Keyed("micro.toInstructionRegister"), Route::FetchToInstructionRegister, 0,
                         ir.opcode);
      s.after = {{Show::OpcodeMnemonic, ir.opcode, 0, ListInstruction(false, ir.opcode, 0).text},
                 U(Show::AddressBus)};
      Stamp();
    }
  }

  void Operands() {
    cycle = 2;
    const uint8_t mask = plan.phaseMask[1];
    if (mask & PhaseBit::TestCondition) {
      Add(Keyed("micro.flagsToControl"), Route::FlagsToControlUnit, SlotF, prev[SlotF]);
      Stamp();
      Add(Keyed("micro.checkCondition"), Route::None, 0, 0);
      Stamp();
    }
    for (int i = 0; i < 2; ++i) {
      const uint8_t slot = plan.operandSlots[i];
      const int shift = PhaseBit::OperandShift * i;
      if (mask & (PhaseBit::ToOperand << shift)) {
        const uint8_t address = AddressSteps(slot, true);
        aluOP = slot == SlotA2 ? aluA2 : prev[slot < RegisterSlotCount ? slot : 0];
        MicroStep& s =
            Add(Keyed("micro.toOperand", SlotName(slot)), Route::ToOperand, slot, aluOP, address);
        s.after = {U(Show::AluField, 1, aluOP), U(Show::AddressBus)};
        Stamp();
      }
      if (mask & (PhaseBit::AToA2 << shift)) {
        aluA2 = aluA;
        Add(Keyed("micro.aToA2"), Route::AToA2, SlotA2, aluA2).after = {
            U(Show::Register, SlotA2, aluA2)};
        Stamp();
      }
      if (mask & (PhaseBit::OpToA << shift)) OpToA(true);
    }
  }

  void Alu() {
    cycle = 3;
    const uint8_t mask = plan.phaseMask[2];
    for (int bit = 0; bit < AluStepCount; ++bit) {
      if ((mask & (1 << bit)) == 0) continue;
      std::vector<DisplayUpdate> before = {
          U(Show::AluBlock, bit <= AluDecrement ? AluActive | AluArmAOnly : AluActive),
          U(Show::AluField, 0, aluA), U(Show::AluField, 1, aluOP)};
      switch (bit) {
        case AluNegate: aluA = static_cast<uint8_t>(aluA ^ 0xFF); break;
        case AluIncrement: aluA = static_cast<uint8_t>(aluA + 1); break;
        case AluDecrement: aluA = static_cast<uint8_t>(aluA + 0xFF); break;
        case AluAdd: aluA = static_cast<uint8_t>(aluA + aluOP); break;
        case AluAnd: aluA &= aluOP; break;
        case AluOr: aluA |= aluOP; break;
        default: aluA ^= aluOP; break;
      }
      MicroStep& s = Add(Keyed("micro.alu." + std::to_string(bit)), Route::AluToA, SlotA, aluA);
      s.before = std::move(before);
      s.sign = static_cast<uint8_t>(AluSigns[bit]);
      s.after = {U(Show::Register, SlotA, aluA), U(Show::AluField, 0, aluA)};
      Stamp();
    }
    if (mask != 0) {
      MicroStep& s = Add({}, Route::AluToFlags, SlotF, cur[SlotF]);
      s.after = {U(Show::Register, SlotF, cur[SlotF]), U(Show::AluBlock, AluActive | AluArmOpOnly),
                 U(Show::AluField, 0, aluA), U(Show::AluField, 1, aluOP)};
      Stamp();
    }
  }

  void WriteBack() {
    cycle = 4;
    const uint8_t mask = plan.phaseMask[3];
    if (mask & PhaseBit::AToDestination) {
      const uint8_t d = plan.operandSlots[0];
      const uint8_t address = AddressSteps(d, false);
      MicroStep& s = Add(Keyed("micro.aTo", SlotName(d)), Route::AToDestination, d, aluA, address);
      if (d < SlotA2) s.after.push_back(U(Show::Register, d, cur[d]));
      if ((d == OperandAtB || d == OperandAtNN) && address >= DatensegmentStart)
        s.after.push_back(U(Show::DataLinePreview, address, aluA));
      s.after.push_back(U(Show::AddressBus));
      Stamp();
    }
    if (mask & PhaseBit::RestoreA) {
      aluOP = aluA2;
      Add(Keyed("micro.toOperand", SlotName(SlotA2)), Route::ToOperand, SlotA2, aluOP).after = {
          U(Show::AluField, 1, aluOP)};
      Stamp();
      OpToA(false);
    }
  }
};

}  // namespace

std::vector<MicroStep> BuildMicroSteps(const MicroPlan& plan, const InstructionRegister& ir,
                                       const RegisterFile& previous, const RegisterFile& current,
                                       uint8_t startAluA2, uint8_t startAluOP) {
  StepBuilder b{plan, ir, previous, current, {}, previous[SlotA], startAluA2, startAluOP};
  b.Fetch();
  b.Operands();
  b.Alu();
  b.WriteBack();
  return std::move(b.steps);
}

int AluStepOfSign(uint8_t sign) {
  for (int i = 0; i < AluStepCount; ++i)
    if (static_cast<uint8_t>(AluSigns[i]) == sign) return i;
  return -1;
}
