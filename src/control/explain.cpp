// The sentences of the micro steps, made from the step's route, its slot, the
// value it carries and the instruction's registers before it.
#include "control/explain.h"

#include "core/hextext.h"
#include "core/mnemonic.h"
#include "core/recipes.h"
#include "text/texts.h"

namespace {

// Register name of a slot 0..6 as the diagram writes it.
std::string RegisterName(uint8_t slot) { return TxOf(SlotName(slot)); }

bool IsMemory(uint8_t slot) { return slot == OperandAtB || slot == OperandAtNN; }

// "ZR = 1": the flag a conditional jump tests, with its value before the jump.
std::string TestedFlag(uint8_t opcode, uint8_t flags) {
  const Recipe r = RecipeOf(opcode);
  const char* name = r.flagTested == FlagCY ? "CY" : r.flagTested == FlagNG ? "NG" : "ZR";
  return std::string(name) + " = " + ((flags & r.flagTested) ? "1" : "0");
}

}  // namespace

std::string ExplainMicroStep(const MicroStep& s, const InstructionRegister& ir,
                             const RegisterFile& previous) {
  if (s.text.empty()) return "";
  const std::string value = ByteToHexText(s.value);
  const uint8_t secondByte = static_cast<uint8_t>(previous[SlotIP] + 1);
  switch (s.route) {
    case Route::ToAddressBus:
      if (s.routeSlot == OperandNN)
        return TxFill("explain.secondByteToAddressBus", ByteToHexText(s.address), value);
      return TxFill("explain.toAddressBus", RegisterName(s.routeSlot), value);
    case Route::FetchToInstructionRegister:
      return TxFill("explain.fetch", value, ListInstruction(false, ir.opcode, 0).text);
    case Route::FlagsToControlUnit: return TxFill("explain.flags", value);
    case Route::None: {
      const bool taken = RecipeTaken(RecipeOf(ir.opcode), previous[SlotF]);
      return TxFill(taken ? "explain.conditionTaken" : "explain.conditionNotTaken",
                    TestedFlag(ir.opcode, previous[SlotF]));
    }
    case Route::ToOperand:
      if (IsMemory(s.routeSlot))
        return TxFill("explain.memoryToOp", ByteToHexText(s.address), value);
      if (s.routeSlot == OperandNN)
        return TxFill("explain.memoryToOp", ByteToHexText(secondByte), value);
      return TxFill("explain.registerToOp", RegisterName(s.routeSlot), value);
    case Route::AToA2: return TxFill("explain.aToA2", value);
    case Route::AluToA: {
      const int step = AluStepOfSign(s.sign);
      if (step < 0) return TxFill("explain.opToA", value);
      return TxFill("explain.alu." + std::to_string(step), value);
    }
    case Route::AToDestination:
      if (IsMemory(s.routeSlot))
        return TxFill("explain.aToMemory", value, ByteToHexText(s.address));
      return TxFill("explain.aToRegister", value, RegisterName(s.routeSlot));
    case Route::AluToFlags: break;
  }
  return "";
}
