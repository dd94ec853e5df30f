// Whole program runs: RunProgram against the single steps of Befehl, on
// random machines and on a table of programs.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <map>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "core/execute.h"
#include "core/listing.h"
#include "core/machine.h"
#include "core/microsteps.h"
#include "core/planner.h"
#include "core/program_run.h"
#include "core/step_counts.h"
#include "support/case_names.h"

namespace {

// The micro steps Schritt shows for the instruction just executed: the steps
// with a text. Their number depends on the plan alone, so it is kept per plan.
long ShownSteps(const MachineState& m) {
  static std::map<std::pair<std::array<uint8_t, 4>, std::array<uint8_t, 2>>, long> known;
  const auto key = std::make_pair(m.microPlan.phaseMask, m.microPlan.operandSlots);
  const auto found = known.find(key);
  if (found != known.end()) return found->second;
  long shown = 0;
  for (const MicroStep& s :
       BuildMicroSteps(m.microPlan, m.instructionRegister, m.previous, m.current)) {
    if (!s.text.empty()) ++shown;
  }
  return known[key] = shown;
}

// The run as the instruction cycle carries it out, one phase after another,
// its micro steps counted from the steps the animation would play.
ProgramOutcome RunBySingleSteps(MachineState& m, const ListingTable& listing, long limit) {
  ProgramOutcome run;
  while (m.current[SlotIP] <= m.memory[0] && run.executed != limit) {
    LoadInstructionRegister(m, true);
    Execution ex = BeginExecution(m);
    m.dataWindowStale = false;
    PlanExecution(m, ex);
    ex.error = CheckExecution(m, ex, listing);
    CommitExecution(m, ex);
    run.microSteps += ShownSteps(m);
    run.cycles += 4;
    FinishExecution(m);
    ++run.executed;
    if (ex.error != 0) {
      run.error = ex.error;
      break;
    }
  }
  return run;
}

// Everything a run may change, compared field by field.
void ExpectSameMachine(const MachineState& got, const MachineState& want, const std::string& at) {
  EXPECT_EQ(got.memory, want.memory) << at;
  EXPECT_EQ(got.current, want.current) << at;
  EXPECT_EQ(got.previous, want.previous) << at;
  EXPECT_EQ(got.microPlan.phaseMask, want.microPlan.phaseMask) << at;
  EXPECT_EQ(got.microPlan.operandSlots, want.microPlan.operandSlots) << at;
  EXPECT_EQ(got.instructionRegister.opcode, want.instructionRegister.opcode) << at;
  EXPECT_EQ(got.instructionRegister.operand, want.instructionRegister.operand) << at;
  EXPECT_EQ(got.dataWindowStale, want.dataWindowStale) << at;
}

// Random code from 01h: every other program random bytes, the others made of
// whole instructions whose second bytes mostly point into the Datensegment
// or, for jumps, at an instruction before, closed by a jump back to 01h, so
// that runs also go on for long.
void RandomCode(std::mt19937& random, std::array<uint8_t, 256>& memory) {
  auto byte = [&random] { return static_cast<uint8_t>(random() & 0xFF); };
  const unsigned length = 1 + random() % 0x7F;
  memory[0] = static_cast<uint8_t>(length);
  if (random() % 2 == 0) return;
  std::vector<uint8_t> starts;
  unsigned a = 1;
  while (a + 3 <= length) {
    starts.push_back(static_cast<uint8_t>(a));
    const uint8_t opcode = byte();
    memory[a++] = opcode;
    if ((opcode & 3) != 3) continue;
    uint8_t second = byte();
    if (opcode < 0x20 && random() % 8 != 0) second = starts[random() % starts.size()];
    if (opcode >= 0x20 && random() % 4 != 0) second |= 0x80;
    memory[a++] = second;
  }
  memory[a] = 0x1B;  // JMP 01
  memory[a + 1] = 0x01;
  memory[0] = static_cast<uint8_t>(a + 1);
}

// A random program as LADEN leaves it, with its listing built.
void LoadRandomProgram(std::mt19937& random) {
  Machine() = MachineState{};
  for (uint8_t& b : Machine().memory) b = static_cast<uint8_t>(random() & 0xFF);
  RandomCode(random, Machine().memory);
  ResetListing(Machine());
  RebuildListing(Machine());
}

// A random machine around the loaded program: a random Datensegment and
// registers (B mostly in the Datensegment, IP mostly inside the program), a
// random snapshot, micro plan and instruction register.
MachineState RandomMachine(std::mt19937& random) {
  auto byte = [&random] { return static_cast<uint8_t>(random() & 0xFF); };
  MachineState m = Machine();
  for (unsigned a = 0x80; a <= 0xFF; ++a) m.memory[a] = byte();
  for (uint8_t& r : m.current) r = byte();
  for (uint8_t& r : m.previous) r = byte();
  if (random() % 4 != 0) m.current[SlotB] |= 0x80;
  if (random() % 8 != 0) m.current[SlotIP] = static_cast<uint8_t>(1 + random() % 0x80);
  for (uint8_t& b : m.microPlan.phaseMask) b = byte();
  for (uint8_t& b : m.microPlan.operandSlots) b = byte();
  m.instructionRegister = {byte(), byte()};
  m.dataWindowStale = random() % 2 != 0;
  return m;
}

TEST(ProgramRun, AgreesWithTheSingleStepsOnRandomMachines) {
  std::mt19937 random(20261223);
  long longRuns = 0;
  for (int i = 0; i < 100000; ++i) {
    if (i % 10 == 0) LoadRandomProgram(random);  // ten machines on each program
    const MachineState start = RandomMachine(random);
    const long limits[] = {0, 1, 2, 3, 17, 200, 1000, 4000};
    const long limit = limits[random() % 8];
    MachineState fast = start, stepped = start;
    const ProgramOutcome got = RunProgram(fast, Machine().listing, limit);
    const ProgramOutcome want = RunBySingleSteps(stepped, Machine().listing, limit);
    const std::string at = "machine " + std::to_string(i) + ", limit " + std::to_string(limit);
    ASSERT_EQ(got.error, want.error) << at;
    ASSERT_EQ(got.executed, want.executed) << at;
    ASSERT_EQ(got.microSteps, want.microSteps) << at;
    ASSERT_EQ(got.cycles, want.cycles) << at;
    ExpectSameMachine(fast, stepped, at);
    if (::testing::Test::HasFailure()) return;
    if (want.executed > 100) ++longRuns;
  }
  // Random programs must also exercise long runs, or the fast steps go untried.
  EXPECT_GT(longRuns, 1000);
}

// A loop over every kind of operand, run to each of its ends.
struct ProgramCase {
  const char* name;
  std::vector<uint8_t> code;
  RegisterFile registers;
  long limit;
  uint8_t error;
  long executed;
  long microSteps;
};

void PrintTo(const ProgramCase& c, std::ostream* os) { *os << c.name; }

class ProgramRunCases : public ::testing::TestWithParam<ProgramCase> {};

TEST_P(ProgramRunCases, EndAndStateAsSingleSteps) {
  const ProgramCase& c = GetParam();
  Machine().memory[0] = static_cast<uint8_t>(c.code.size());
  for (std::size_t i = 0; i < c.code.size(); ++i) Machine().memory[i + 1] = c.code[i];
  ResetListing(Machine());
  RebuildListing(Machine());
  Machine().current = c.registers;
  MachineState fast = Machine(), stepped = Machine();
  const ProgramOutcome got = RunProgram(fast, Machine().listing, c.limit);
  const ProgramOutcome want = RunBySingleSteps(stepped, Machine().listing, c.limit);
  EXPECT_EQ(got.error, c.error);
  EXPECT_EQ(got.executed, c.executed);
  EXPECT_EQ(want.error, c.error);
  EXPECT_EQ(want.executed, c.executed);
  EXPECT_EQ(got.microSteps, c.microSteps);
  EXPECT_EQ(want.microSteps, c.microSteps);
  EXPECT_EQ(got.cycles, 4 * c.executed);
  ExpectSameMachine(fast, stepped, c.name);
}

// MOV B,80; ADD A,03; MOV [B],A; ADD C,[B]; XOR D,[90]; MOV [91],A; INC B;
// OR B,80; CMP A,C; JNZ 03: ends when A meets C, from C=03 after 91 rounds.
const std::vector<uint8_t> kLoop = {0x4B, 0x80, 0x63, 0x03, 0x45, 0x71, 0xDF, 0x90,
                                    0x3B, 0x91, 0x22, 0xAB, 0x80, 0xE4, 0x13, 0x03};

// Micro steps of kLoop, fetch included: MOV B,80 (9) once, then per round
// ADD A,03 (5), MOV [B],A (4), ADD C,[B] (11), XOR D,[90] (12), MOV [91],A (5),
// INC B (9), OR B,80 (11), CMP A,C (11) and JNZ 03, taken (11) or in the last
// round not (4).
constexpr long kLoopStart = 9;
constexpr long kLoopRound = 5 + 4 + 11 + 12 + 5 + 9 + 11 + 11 + 11;
constexpr long kLoopLast = kLoopRound - 11 + 4;

INSTANTIATE_TEST_SUITE_P(
    Programs, ProgramRunCases,
    ::testing::Values(
        // clang-format off
        // clang-format off
        ProgramCase{"LoopToItsEnd", kLoop, {0, 0, 3, 0, 0, 1}, -1, 0, 1 + 9 * 91,
                    kLoopStart + 90 * kLoopRound + kLoopLast},
        ProgramCase{"LoopToALimit", kLoop, {0, 0, 3, 0, 0, 1}, 100, 0, 100,
                    kLoopStart + 11 * kLoopRound},
        ProgramCase{"LimitOfOne", kLoop, {0, 0, 3, 0, 0, 1}, 1, 0, 1, kLoopStart},
        ProgramCase{"LimitZero", kLoop, {0, 0, 3, 0, 0, 1}, 0, 0, 0, 0},
        ProgramCase{"StartBehindTheEnd", kLoop, {0, 0, 3, 0, 0, 0x40}, -1, 0, 0, 0},
        // INC A; MOV [B],A with B=7F: the second one is refused, its steps shown all the same.
        ProgramCase{"RefusedWrite", {0x20, 0x45}, {0, 0x7F, 0, 0, 0, 1}, -1, 15, 2, 3 + 4},
        // INC A; JMP 40: behind the program end.
        ProgramCase{"JumpBehindTheEnd", {0x20, 0x1B, 0x40}, {0, 0, 0, 0, 0, 1}, -1, 13, 2, 3 + 9},
        // MOV A,07; JMP 02: into the second byte of MOV.
        ProgramCase{"JumpIntoASecondByte", {0x43, 0x07, 0x1B, 0x02}, {0, 0, 0, 0, 0, 1}, -1, 14,
                    2, 5 + 9},
        // DEC C; JNZ 01: counts C down from 03; the last JNZ is not taken.
        ProgramCase{"CountDown", {0x2C, 0x13, 0x01}, {0, 0, 3, 0, 0, 1}, -1, 0, 6,
                    // clang-format on
                    // clang-format on
                    3 * 9 + 2 * 11 + 4}),
    [](const auto& info) { return CaseName(info.index, info.param.name); });

// The count of a plan against the steps the animation builds from it, for
// every opcode with each flag the conditional jumps test, set and clear.
TEST(ProgramRun, MicroStepCountIsTheNumberOfShownSteps) {
  for (int opcode = 0; opcode < 256; ++opcode) {
    for (uint8_t flags : {uint8_t{0}, uint8_t{0x89}}) {
      RegisterFile before = {0x11, 0x90, 0x33, 0x44, flags, 0x01, 0x00, 0x77, 0x88, 0x99};
      RegisterFile after = before;
      MicroPlan plan;
      PlanMicroOperations(static_cast<uint8_t>(opcode), after, plan);
      MachineState m;
      m.microPlan = plan;
      m.instructionRegister = {static_cast<uint8_t>(opcode), 0x99};
      m.previous = before;
      m.current = after;
      EXPECT_EQ(MicroStepCount(plan), ShownSteps(m)) << "opcode " << opcode << " F " << +flags;
    }
  }
}

}  // namespace
