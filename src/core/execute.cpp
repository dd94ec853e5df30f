// The effect and checks of one execution, without any display.
#include "core/execute.h"

#include "core/encoding.h"
#include "core/planner.h"

void PlanExecution(MachineState& m, Execution& ex) {
  const uint8_t opcode = m.instructionRegister.opcode;
  ex.length = InstructionLength(opcode);
  PlanMicroOperations(opcode, m.current, m.microPlan);
  ex.destination =
      (m.microPlan.phaseMask[3] & PhaseBit::AToDestination) ? m.microPlan.operandSlots[0] : 0;
}

ErrorNumber CheckExecution(const MachineState& m, const Execution& ex,
                           const ListingTable& listing) {
  return RefusalOf(
      ex.destination, m.current[SlotIP], m.previous[SlotB], m.previous[OperandNN], m.memory[0],
      [&listing](uint8_t target) { return target < listing.size() && !listing[target].empty(); });
}

void CommitExecution(MachineState& m, Execution& ex) {
  ex.wroteMemory = false;
  if (ex.error != ErrorNone) {
    m.current = m.previous;
    return;
  }
  if (ex.destination != SlotIP)
    m.current[SlotIP] = static_cast<uint8_t>(m.current[SlotIP] + ex.length);
  if (m.singleCommand.opcode != 0) m.current[SlotIP] = m.previous[SlotIP];
  if (ex.destination == OperandAtB || ex.destination == OperandAtNN) {
    const uint8_t slot = ex.destination;
    const uint8_t a = slot == OperandAtB ? m.previous[SlotB] : m.previous[OperandNN];
    if (a < DatensegmentStart) return;  // never below the Datensegment, even unchecked
    m.previous[slot] = m.memory[a];
    m.memory[a] = m.current[slot];
    m.dataWindowStale = true;
    ex.wroteMemory = true;
    ex.writtenAddress = a;
  }
}

void FinishExecution(MachineState& m) {
  if (m.singleCommand.opcode != 0 || !m.singleCommand.text.empty())
    m.singleCommand = SingleCommand{};
  m.instructionRegister = InstructionRegister{};
}

void LoadInstructionRegister(MachineState& m, bool programInMemory) {
  if (m.singleCommand.opcode != 0) {
    m.instructionRegister = {m.singleCommand.opcode, m.singleCommand.operand};
  } else if (programInMemory) {
    const uint8_t ip = m.current[SlotIP];
    m.instructionRegister = {m.memory[ip], m.memory[static_cast<uint8_t>(ip + 1)]};
  } else {
    m.instructionRegister = {};
  }
}
