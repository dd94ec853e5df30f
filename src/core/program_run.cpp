// A whole program run for the batch runner: the steps of one execution for
// instruction after instruction, fast where nothing but the effect is seen.
#include "core/program_run.h"

#include <array>

#include "core/encoding.h"
#include "core/recipes.h"
#include "core/step_counts.h"

namespace {

// Steps 1-14 for one instruction of the program, as Befehl runs them.
ErrorNumber ExecuteExactly(MachineState& m, const ListingTable& listing,
                           ExecutionObserver* observer) {
  const uint8_t address = m.current[SlotIP];
  LoadInstructionRegister(m, true);
  Execution ex = BeginExecution(m);
  m.dataWindowStale = false;
  PlanExecution(m, ex);
  ex.error = CheckExecution(m, ex, listing);
  CommitExecution(m, ex);
  if (observer != nullptr) observer->Executed(address, m);
  FinishExecution(m);
  return ex.error;
}

// What the fast steps keep at hand: A..D, IP and F in locals, the program
// end and which addresses start an instruction.
struct FastRun {
  uint8_t* memory;
  const std::array<bool, 256>* starts;
  uint8_t programEnd;
  std::array<uint8_t, 4> r;
  uint8_t ip, flags;
  long microSteps;
};

template <uint8_t Slot>
[[gnu::always_inline]] inline uint8_t FastSlotValue(const FastRun& s, uint8_t atB, uint8_t atNN,
                                                    uint8_t nn) {
  if constexpr (Slot <= SlotD)
    return s.r[Slot];
  else if constexpr (Slot == SlotF)
    return s.flags;
  else if constexpr (Slot == SlotIP)
    return s.ip;
  else if constexpr (Slot == OperandAtB)
    return atB;
  else if constexpr (Slot == OperandAtNN)
    return atNN;
  else if constexpr (Slot == OperandNN)
    return nn;
  else
    return 0;  // A2 is never an operand
}

// One instruction whose recipe is known at compile time, so that every slot
// choice folds away. An instruction that is refused or leaves the program
// is not carried out (false): the exact steps do that, with all they record.
template <uint8_t Opcode>
[[gnu::always_inline]] inline bool FastStep(FastRun& s) {
  constexpr Recipe e = RecipeOf(Opcode);
  // A changed destination is a register, IP or a memory byte.
  static_assert(e.effect == CompareOnly || e.dest <= SlotIP || e.dest == OperandAtB ||
                e.dest == OperandAtNN);
  const uint8_t nn = s.memory[static_cast<uint8_t>(s.ip + 1)];
  uint8_t atB = 0, atNN = 0;
  if constexpr (RecipeUses(e, OperandAtB)) atB = s.memory[s.r[SlotB]];
  if constexpr (RecipeUses(e, OperandAtNN)) atNN = s.memory[nn];
  const bool taken = RecipeTaken(e, s.flags);
  const RecipeEffect effect = ApplyRecipe(e, taken, FastSlotValue<e.dest>(s, atB, atNN, nn),
                                          FastSlotValue<e.source>(s, atB, atNN, nn), s.flags);
  const uint8_t destination = taken ? e.destination : e.destinationNotTaken;
  const auto startsInstruction = [&s](uint8_t target) { return (*s.starts)[target]; };
  if (RefusalOf(destination, effect.value, s.r[SlotB], nn, s.programEnd, startsInstruction) !=
      ErrorNone)
    return false;
  const uint8_t next = destination == SlotIP ? effect.value : static_cast<uint8_t>(s.ip + e.length);
  if (next > s.programEnd) return false;
  if constexpr (e.dest <= SlotD) s.r[e.dest] = effect.value;
  s.flags = effect.flags;
  if (destination == OperandAtB) s.memory[s.r[SlotB]] = effect.value;
  if (destination == OperandAtNN) s.memory[nn] = effect.value;
  s.ip = next;
  constexpr int stepsTaken = MicroStepCount(e.plan), stepsNotTaken = MicroStepCount(e.notTaken);
  s.microSteps += taken ? stepsTaken : stepsNotTaken;
  return true;
}

// Fast steps from IP until one is not carried out or `limit` (-1: none) are
// done; the number done. One switch over all opcodes, each case its own
// step, with the registers in locals throughout.
long RunFast(FastRun& run, long limit) {
  FastRun s = run;
  long done = 0;
  bool carriedOut = true;
  while (done != limit) {
    switch (s.memory[s.ip]) {
#define CPUSIM_STEP(n)             \
  case (n):                        \
    carriedOut = FastStep<(n)>(s); \
    break;
#define CPUSIM_STEP4(n) CPUSIM_STEP(n) CPUSIM_STEP(n + 1) CPUSIM_STEP(n + 2) CPUSIM_STEP(n + 3)
#define CPUSIM_STEP16(n) \
  CPUSIM_STEP4(n) CPUSIM_STEP4(n + 4) CPUSIM_STEP4(n + 8) CPUSIM_STEP4(n + 12)
#define CPUSIM_STEP64(n) \
  CPUSIM_STEP16(n) CPUSIM_STEP16(n + 16) CPUSIM_STEP16(n + 32) CPUSIM_STEP16(n + 48)
      CPUSIM_STEP64(0) CPUSIM_STEP64(64) CPUSIM_STEP64(128) CPUSIM_STEP64(192)
#undef CPUSIM_STEP64
#undef CPUSIM_STEP16
#undef CPUSIM_STEP4
#undef CPUSIM_STEP
    }
    if (!carriedOut) break;
    ++done;
  }
  run = s;
  return done;
}

}  // namespace

// Without an observer all but the last instruction go through the fast
// steps, which change only A..D, IP, F and memory; the last one, and a
// refused one, go through the exact steps, which set up everything else
// (both register files, operand slots, micro plan) as Befehl leaves it.
ProgramOutcome RunProgram(MachineState& m, const ListingTable& listing, long limit,
                          ExecutionObserver* observer) {
  ProgramOutcome run;
  const uint8_t programEnd = m.memory[0];  // writes never reach the Codesegment
  if (observer == nullptr && limit != 0 && m.current[SlotIP] <= programEnd) {
    std::array<bool, 256> starts{};
    for (std::size_t a = 0; a < listing.size(); ++a) starts[a] = !listing[a].empty();
    FastRun s{m.memory.data(),
              &starts,
              programEnd,
              {m.current[SlotA], m.current[SlotB], m.current[SlotC], m.current[SlotD]},
              m.current[SlotIP],
              m.current[SlotF],
              0};
    run.executed = RunFast(s, limit < 0 ? -1 : limit - 1);
    for (int slot = SlotA; slot <= SlotD; ++slot) m.current[slot] = s.r[slot];
    m.current[SlotIP] = s.ip;
    m.current[SlotF] = s.flags;
    run.microSteps = s.microSteps;
  }
  while (m.current[SlotIP] <= programEnd && run.executed != limit) {
    run.error = ExecuteExactly(m, listing, observer);
    ++run.executed;
    run.microSteps += MicroStepCount(m.microPlan);
    if (run.error != ErrorNone) break;
  }
  run.cycles = run.executed * kCyclesPerInstruction;
  return run;
}
