// The instruction cycle. The effect and checks come from core/execute.h and
// the micro steps from core/microsteps.h; this file only shows them.
#include "control/cycle.h"

#include <array>

#include "control/control_state.h"
#include "control/explain.h"

#include "control/menus.h"
#include "control/pace.h"
#include "control/pace_texts.h"
#include "core/error_numbers.h"
#include "core/execute.h"
#include "core/listing.h"
#include "core/machine.h"
#include "core/microsteps.h"
#include "core/step_counts.h"
#include "diagram/blocks.h"
#include "diagram/fields.h"
#include "diagram/marker.h"
#include "edit/files.h"
#include "edit/memwindows.h"
#include "screen/graphics_setup.h"
#include "text/texts.h"
#include "ui/errors.h"
#include "ui/input.h"

// What the last Schritt showed, in the simulator bound on this thread.
static ShownSteps& Shown() { return ControlRecord().shownSteps; }

// Adds the planned instruction to the counts, as the batch runner counts it.
static void CountInstruction() {
  ExecutionCounts& c = Shown().counts;
  ++c.instructions;
  c.cycles += kCyclesPerInstruction;
  c.microSteps += MicroStepCount(Machine().microPlan);
}

// Draws the Datensegment line of address a with its column marked, showing
// `value` in place of the byte at a.
static void DrawMarkedDataLine(uint8_t a, uint8_t value) {
  if (a < DatensegmentStart) return;  // only the Datensegment has lines
  const uint8_t first = a - a % DatensegmentLineBytes;
  std::array<uint8_t, DatensegmentLineBytes> bytes{};
  for (int i = 0; i < DatensegmentLineBytes; ++i) bytes[i] = Machine().memory[first + i];
  bytes[a - first] = value;
  DrawDataLine(static_cast<uint8_t>((a % DatensegmentLineBytes) + 1),
               static_cast<uint8_t>((a - DatensegmentStart) / DatensegmentLineBytes), first,
               bytes.data());
}

// Draws the Datensegment line of `address` with that byte marked as just written
// and keeps the mark with the machine, so the history and a redraw show it again.
static void MarkWrittenByte(uint8_t address) {
  DrawMarkedDataLine(address, Machine().memory[address]);
  Machine().markedAddress = address;
}

// Carries out one display update that goes with a micro step.
static void ApplyUpdate(const DisplayUpdate& u) {
  switch (u.what) {
    case Show::Address: ShowAddress(u.a); break;
    case Show::Register:
      ShowRegister(u.a, u.b);
      if (u.a == SlotA2) Machine().aluA2Shown = true;
      break;
    case Show::AluField: ShowAluField(u.a, u.b); break;
    case Show::OpcodeMnemonic: ShowOpcodeAndMnemonic(1, u.a, u.text); break;
    case Show::AddressBus: DrawAddressBus(ActiveLook); break;
    case Show::AluBlock:
      DrawAluBlock(u.a, 45, 102);
      DrawDataPaths(ActiveLook);
      DrawDataBus(ActiveLook);
      break;
    case Show::DataLinePreview: DrawMarkedDataLine(u.a, u.b); break;
  }
}

// Moves the step's value along its route on the diagram.
static void AnimateRoute(const MicroStep& s) {
  switch (s.route) {
    case Route::None: break;
    case Route::ToAddressBus: AnimateToAddressBus(s.routeSlot, s.address, s.value); break;
    case Route::FetchToInstructionRegister: AnimateFetchToInstructionRegister(s.value); break;
    case Route::FlagsToControlUnit: AnimateFlagsToControlUnit(s.value); break;
    case Route::ToOperand: AnimateToOperand(s.routeSlot, s.address, s.value); break;
    case Route::AToA2: AnimateAToA2(s.value); break;
    case Route::AToDestination: AnimateAToDestination(s.routeSlot, s.address, s.value); break;
    case Route::AluToA: AnimateAluToA(s.value); break;
    case Route::AluToFlags: AnimateAluToFlags(s.value); break;
  }
}

// Plays the four phases step by step, each named and waiting for a key (in a
// Lauf: a pause). Once a key stops a Lauf, the steps after the current one
// change their displays without text, pause or movement.
static void PlayMicroSteps(StepMode mode) {
  // The ALU starts from the A2 and OP values it showed last.
  const std::vector<MicroStep> steps =
      BuildMicroSteps(Machine().microPlan, Machine().instructionRegister, Machine().previous,
                      Machine().current, Machine().aluA2, Machine().aluOP);
  for (const MicroStep& s : steps) {
    const bool shown = mode != LaufMode || !LaufStopRequested();
    for (const DisplayUpdate& u : s.before) ApplyUpdate(u);
    if (shown && !s.text.empty()) {
      const std::string text = TxOf(s.text);
      ShowMicroStep(text);
      Shown().texts.push_back(text);
      Shown().sentences.push_back(
          ExplainMicroStep(s, Machine().instructionRegister, Machine().previous));
      if (s.sign != 0) ShowAluField(2, s.sign);
      if (mode == LaufMode)
        LaufPause();
      else
        WaitForStepKey();
    }
    if (shown) AnimateRoute(s);
    for (const DisplayUpdate& u : s.after) ApplyUpdate(u);
    Machine().aluA = s.aluA;
    Machine().aluA2 = s.aluA2;
    Machine().aluOP = s.aluOP;
  }
}

// Schritt: the step request, the ALU block opened for the steps, the steps,
// and the diagram back in its resting look.
static void ShowSteps(StepMode mode) {
  RedrawFlag() = 1;
  WriteMenuLine(0, 8, mode == LaufMode ? LaufLineText() : Tx("step.prompt"));
  WriteMenuLine(1, 8, "");
  DrawAluBlock(AluOpened, 45, 102);
  DrawDataPaths(ActiveLook);
  DrawDataBus(ActiveLook);
  ShowAluField(0, Machine().previous[SlotA]);
  Machine().aluA = Machine().previous[SlotA];
  PlayMicroSteps(mode);
  EndNotice(true);
  DrawControlBus(ActiveLook);
  DrawAddressBus(ActiveLook);
  DrawAluBlock(AluResting, 45, 102);
  DrawDataPaths(ActiveLook);
  DrawDataBus(ActiveLook);
  ShowAluField(0, Machine().current[SlotA]);
}

// Address of the memory byte an instruction writes (destination 7 or 8).
static uint8_t WrittenAddress(uint8_t destination) {
  return destination == OperandAtB ? Machine().previous[SlotB] : Machine().previous[OperandNN];
}

ErrorNumber ExecuteInstruction(StepMode mode) {
  const bool stepped = mode == SchrittMode || mode == LaufMode;
  if (stepped) {
    Shown().texts.clear();
    Shown().sentences.clear();
  }
  Execution ex = BeginExecution(Machine());
  if (ex.error == ErrorAtProgramEnd) {
    ShowError(ErrorAtProgramEnd, "");
    return ErrorAtProgramEnd;
  }
  if (Machine().dataWindowStale) RefreshDataWindow();
  Machine().dataWindowStale = false;
  if (mode == BefehlMode) RefreshInstructionRegister();
  PlanExecution(Machine(), ex);
  CountInstruction();
  if (stepped) ShowSteps(mode);

  ex.error = CheckExecution(Machine(), ex, Machine().listing);
  if (ex.error != ErrorNone) ShowError(ex.error, "");
  const bool writes =
      ex.error == ErrorNone && (ex.destination == OperandAtB || ex.destination == OperandAtNN);
  const uint8_t address = writes ? WrittenAddress(ex.destination) : 0;
  CommitExecution(Machine(), ex);
  RefreshRegisterDisplays();
  if (writes) MarkWrittenByte(address);
  if (ProgramInMemory()) RefreshCodeWindow();
  FinishExecution(Machine());
  return ex.error;
}

void ShowKeptDisplays() {
  const uint8_t marked = Machine().markedAddress;
  RefreshDataWindow();
  if (marked != 0) MarkWrittenByte(marked);  // the refresh drew every line unmarked
  if (Machine().aluA2Shown)
    ShowRegister(SlotA2, Machine().aluA2);
  else
    ClearA2Row();
}

const std::vector<std::string>& LastMicroStepTexts() { return Shown().texts; }

const std::vector<std::string>& LastMicroStepSentences() { return Shown().sentences; }

const ExecutionCounts& SessionCounts() { return Shown().counts; }

void ResetCounts() { Shown().counts = {}; }
