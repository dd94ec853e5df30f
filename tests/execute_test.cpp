// The machine's start state and one execution without the display: operand
// slots, snapshot, plan, checks, commit.
#include <gtest/gtest.h>

#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "core/execute.h"
#include "core/machine.h"
#include "core/mnemonic.h"
#include "text/texts.h"

namespace {

// Dirties memory, a register and the pending single command first, so that the zeros checked
// afterwards must come from assigning a fresh MachineState.
TEST(Machine, StartsZeroedAndNamesItsSlots) {
  Machine().memory[5] = 1;
  Machine().current[SlotA] = 2;
  Machine().singleCommand = {1, 2, "JNC 02"};
  Machine() = MachineState{};
  EXPECT_EQ(Machine().memory, (std::array<uint8_t, 256>{}));
  EXPECT_EQ(Machine().current, RegisterFile{});
  EXPECT_EQ(Machine().previous, RegisterFile{});
  EXPECT_EQ(Machine().singleCommand.opcode, 0);
  EXPECT_TRUE(Machine().singleCommand.text.empty());
  EXPECT_FALSE(Machine().dataWindowStale);
  // The last three slots are the operand slots and share one display text, so the text alone does
  // not tell them apart.
  const char* names[] = {"A", "B", "C", "D", "F", "IP", "A2", "Speicher", "Speicher", "Speicher"};
  for (int slot = 0; slot < RegisterSlotCount; ++slot) EXPECT_EQ(TxOf(SlotName(slot)), names[slot]);
  Machine().current[SlotB] = 7;
  SnapshotRegisters(Machine());
  EXPECT_EQ(Machine().previous[SlotB], 7);
}

// One row of the table: the machine before, an optional single command, and what one execution
// must leave behind. On a refusal the expected registers equal the ones before and written stays
// empty.
struct ExecCase {
  const char* name;
  std::vector<uint8_t> code;    // from 01h; program end = its size
  std::map<int, uint8_t> data;  // Datensegment presets
  RegisterFile registers;       // before (slots 7..9 are filled by the execution)
  const char* single;           // pending single command, "" none
  uint8_t error;
  RegisterFile expected;           // slots 0..5 compared
  std::map<int, uint8_t> written;  // memory bytes that change
};

void PrintTo(const ExecCase& c, std::ostream* os) { *os << c.name; }

class ExecuteTest : public ::testing::TestWithParam<ExecCase> {
 protected:
  // Builds the machine for one case: program end in byte 0, code from 01h, data, listing,
  // registers, then the pending single command. The listing is made from the bytes in memory, so
  // it has to come after the code is stored.
  void Load(const ExecCase& c) {
    m.memory[0] = static_cast<uint8_t>(c.code.size());
    for (std::size_t i = 0; i < c.code.size(); ++i) m.memory[i + 1] = c.code[i];
    for (const auto& [a, v] : c.data) m.memory[a] = v;
    // Steps by instruction length, so only first bytes get an entry. With 1B 04 43 0C the entries
    // are at 1 and 3, and address 4 stays empty. A jump to 04h is therefore refused with error 14.
    for (unsigned a = 1; a <= c.code.size();) {
      const ListedInstruction l = ListInstruction(true, m.memory[a], m.memory[a + 1]);
      listing[a] = l.text;
      a += l.length;
    }
    m.current = c.registers;
    if (*c.single) {
      std::string text = c.single;
      const ParsedInstruction p = ParseInstruction(text);
      // Catches a mistyped command in the table. The assertion leaves Load only, not the test that
      // called it.
      ASSERT_NE(p.opcode, 0);
      m.singleCommand = {p.opcode, p.second, text};
    }
  }
  // One execution as the command menu and the cycle run it.
  Execution Run() {
    LoadInstructionRegister(m, true);
    Execution ex = BeginExecution(m);
    // A refusal at this point, error 12, skips planning, commit and finish. The instruction
    // register and a pending command are then not cleared, which is why EffectAndChecks leaves
    // those checks out for error 12.
    if (ex.error != ErrorNone) return ex;
    PlanExecution(m, ex);
    ex.error = CheckExecution(m, ex, listing);
    // Runs even when the check has refused. The error stored in ex on the line before keeps the
    // result out of the machine: RefusedWriteRestoresFlags expects F to be 80h again.
    CommitExecution(m, ex);
    FinishExecution(m);
    return ex;
  }
  MachineState m;
  ListingTable listing;
};

// Compares registers, the whole memory and the clean-up after one execution. Starting from a copy
// of the old memory and applying only the listed bytes also catches a write to an address the case
// does not mention.
TEST_P(ExecuteTest, EffectAndChecks) {
  const ExecCase& c = GetParam();
  Load(c);
  const auto before = m.memory;
  const Execution ex = Run();
  EXPECT_EQ(ex.error, c.error);
  // Slots 0 to 5 are A, B, C, D, F and IP. A2 and the operand slots are working values and are not
  // compared.
  for (int slot = 0; slot <= SlotIP; ++slot)
    EXPECT_EQ(m.current[slot], c.expected[slot]) << TxOf(SlotName(slot));
  auto expectedMemory = before;
  for (const auto& [a, v] : c.written) expectedMemory[a] = v;
  EXPECT_EQ(m.memory, expectedMemory);
  EXPECT_EQ(m.dataWindowStale, !c.written.empty());
  if (c.error != 12) {
    EXPECT_EQ(m.singleCommand.opcode, 0);
    EXPECT_TRUE(m.singleCommand.text.empty());
    EXPECT_EQ(m.instructionRegister.opcode, 0);
  }
}

// The jump cases separate two errors. In a two-byte program the target 03h lies behind the end and
// gives 13. Targets 00h and the second byte of an instruction have no listing entry and give 14.
// DecDirect traces a full effect: 01h at 85h becomes 00h, F becomes 09h (ZR and CY) and IP moves
// from 1 to 3.
INSTANTIATE_TEST_SUITE_P(
    Cases, ExecuteTest,
    ::testing::Values(
        // clang-format off
        ExecCase{"MovImmediate", {0x43, 0x0C}, {}, {0, 0, 0, 0, 0x81, 1}, "", 0,
                 {0x0C, 0, 0, 0, 0x81, 3}, {}},
        ExecCase{"StoreBelowDatensegment", {0x45}, {}, {0x5A, 0x7F, 0, 0, 0, 1}, "", 15,
                 {0x5A, 0x7F, 0, 0, 0, 1}, {}},
        ExecCase{"StoreIntoDatensegment", {0x45}, {{0x80, 0x33}}, {0x5A, 0x80, 0, 0, 0, 1}, "", 0,
                 {0x5A, 0x80, 0, 0, 0, 2}, {{0x80, 0x5A}}},
        // DEC [B] at 00h would set CY and ZR; the refusal restores F too.
        ExecCase{"RefusedWriteRestoresFlags", {0x2D}, {}, {0, 0x00, 0, 0, 0x80, 1}, "", 15,
                 {0, 0, 0, 0, 0x80, 1}, {}},
        ExecCase{"DirectStoreBelow", {0x3B, 0x7F}, {}, {0x5A, 0, 0, 0, 0, 1}, "", 15,
                 {0x5A, 0, 0, 0, 0, 1}, {}},
        ExecCase{"DirectStoreOfC", {0x3F, 0xFF}, {}, {0, 0, 0xC3, 0, 0, 1}, "", 0,
                 {0, 0, 0xC3, 0, 0, 3}, {{0xFF, 0xC3}}},
        ExecCase{"DecDirect", {0x2F, 0x85}, {{0x85, 0x01}}, {0, 0, 0, 0, 0, 1}, "", 0,
                 {0, 0, 0, 0, 0x09, 3}, {{0x85, 0x00}}},
        ExecCase{"JumpToSecondByte", {0x1B, 0x04, 0x43, 0x0C}, {}, {0, 0, 0, 0, 0, 1}, "", 14,
                 {0, 0, 0, 0, 0, 1}, {}},
        ExecCase{"JumpToZero", {0x1B, 0x00}, {}, {0, 0, 0, 0, 0, 1}, "", 14, {0, 0, 0, 0, 0, 1},
                 {}},
        ExecCase{"JumpToProgramEndPlusOne", {0x1B, 0x03}, {}, {0, 0, 0, 0, 0, 1}, "", 13,
                 {0, 0, 0, 0, 0, 1}, {}},
        ExecCase{"JumpBack", {0x20, 0x1B, 0x01}, {}, {0, 0, 0, 0, 0, 2}, "", 0,
                 {0, 0, 0, 0, 0, 1}, {}},
        ExecCase{"JnzNotTaken", {0x13, 0x01}, {}, {0, 0, 0, 0, 0x08, 1}, "", 0,
                 {0, 0, 0, 0, 0x08, 3}, {}},
        ExecCase{"JnzTaken", {0x13, 0x01}, {}, {0, 0, 0, 0, 0x00, 1}, "", 0,
                 {0, 0, 0, 0, 0x00, 1}, {}},
        ExecCase{"JumpIntoDatensegment", {0x20, 0x1B, 0x80}, {}, {0, 0, 0, 0, 0, 2}, "", 13,
                 {0, 0, 0, 0, 0, 2}, {}},
        ExecCase{"BehindTheEnd", {0x20}, {}, {0, 0, 0, 0, 0, 2}, "", 12, {0, 0, 0, 0, 0, 2}, {}},
        ExecCase{"SingleCommandBehindTheEnd", {0x20}, {}, {0, 0, 0, 0, 0, 2}, "INC A", 0,
                 {1, 0, 0, 0, 0, 2}, {}},
        ExecCase{"SingleCommandJumpKeepsIp", {0x20, 0x20, 0x20, 0x20, 0x20}, {},
                 {0, 0, 0, 0, 0, 1}, "JMP 05", 0, {0, 0, 0, 0, 0, 1}, {}},
        ExecCase{"SingleCommandJumpOutside", {0x20}, {}, {0, 0, 0, 0, 0, 1}, "JMP 05", 13,
                 {0, 0, 0, 0, 0, 1}, {}},
        ExecCase{"SingleCommandJumpToSecondByte", {0x43, 0x00, 0x20}, {}, {0, 0, 0, 0, 0, 1},
                 "JMP 02", 14, {0, 0, 0, 0, 0, 1}, {}},
        ExecCase{"SingleCommandWrite", {0x20}, {{0x90, 0x01}}, {0x44, 0x90, 0, 0, 0, 1},
                 "MOV [B],A", 0, {0x44, 0x90, 0, 0, 0, 1}, {{0x90, 0x44}}},
        // clang-format on
        ExecCase{"NoProgram", {}, {}, {0, 0, 0, 0, 0, 1}, "", 12, {0, 0, 0, 0, 0, 1}, {}}),
    [](const auto& info) { return std::string(info.param.name); });

// A suite of its own for tests without a parameter: TEST_F and TEST_P cannot share a suite name.
// GetParam must not be called in these tests.
class ExecuteDetail : public ExecuteTest {};

// Opcode 45h stores A = 5Ah at the address in B, 80h, which held 33h. Afterwards the operand slot
// has the old byte in previous and the new one in current, and ex names the address, which is what
// undoing the write needs.
TEST_F(ExecuteDetail, MemoryWriteKeepsTheOldByteForUndo) {
  Load({"", {0x45}, {{0x80, 0x33}}, {0x5A, 0x80, 0, 0, 0, 1}, "", 0, {}, {}});
  const Execution ex = Run();
  EXPECT_TRUE(ex.wroteMemory);
  EXPECT_EQ(ex.writtenAddress, 0x80);
  EXPECT_EQ(ex.destination, OperandAtB);
  EXPECT_EQ(m.previous[OperandAtB], 0x33);
  EXPECT_EQ(m.current[OperandAtB], 0x5A);
  EXPECT_EQ(m.previous[SlotIP], 1);
}

// Each slot gets its own value to show its source: memory at B = 90h gives ABh, the byte behind
// the opcode gives 62h, and memory at 62h gives CDh. The snapshot has to come last, or previous
// would lack these values.
TEST_F(ExecuteDetail, OperandSlotsAreFilledBeforeTheSnapshot) {
  Load({"", {0x62}, {{0x90, 0xAB}, {0x20, 0x00}}, {0, 0x90, 0, 0, 0, 1}, "", 0, {}, {}});
  m.memory[0x62] = 0xCD;  // memory at the second byte's value
  m.memory[2] = 0x62;     // second byte (behind the one-byte instruction)
  LoadInstructionRegister(m, true);
  BeginExecution(m);
  EXPECT_EQ(m.current[OperandAtB], 0xAB);
  EXPECT_EQ(m.current[OperandNN], 0x62);
  EXPECT_EQ(m.current[OperandAtNN], 0xCD);
  EXPECT_EQ(m.previous, m.current);
}

TEST_F(ExecuteDetail, RefusalAtTheEndStillTakesTheSnapshot) {
  Load({"", {0x20}, {}, {0x12, 0, 0, 0, 0, 2}, "", 0, {}, {}});
  // A stale value that differs from A = 12h. If the refusal skipped the snapshot, the comparison
  // below would still find 99h.
  m.previous[SlotA] = 0x99;
  LoadInstructionRegister(m, true);
  EXPECT_EQ(BeginExecution(m).error, 12);
  EXPECT_EQ(m.previous, m.current);
}

TEST_F(ExecuteDetail, InstructionRegisterSources) {
  m.memory[0xFF] = 0x43;
  m.memory[0x00] = 0x7E;
  m.current[SlotIP] = 0xFF;
  LoadInstructionRegister(m, true);  // IP + 1 wraps to 00h
  EXPECT_EQ(m.instructionRegister.opcode, 0x43);
  EXPECT_EQ(m.instructionRegister.operand, 0x7E);
  // With false and no pending command the register is emptied, not loaded from memory at IP.
  LoadInstructionRegister(m, false);
  EXPECT_EQ(m.instructionRegister.opcode, 0);
  EXPECT_EQ(m.instructionRegister.operand, 0);
  // The same call with false now finds a pending command and takes opcode and operand from it,
  // leaving the bytes at IP unused.
  m.singleCommand = {0x83, 0x0F, "AND A,0F"};
  LoadInstructionRegister(m, false);
  EXPECT_EQ(m.instructionRegister.opcode, 0x83);
  EXPECT_EQ(m.instructionRegister.operand, 0x0F);
}

// B = 10h lies below the Datensegment, which starts at 80h. Commit has to drop such a write by
// itself, so memory below 80h keeps its bytes even if a caller leaves out the check.
TEST_F(ExecuteDetail, UncheckedWriteBelowDatensegmentNeverReachesMemory) {
  Load({"", {0x45}, {}, {0x5A, 0x10, 0, 0, 0, 1}, "", 0, {}, {}});
  const auto before = m.memory;
  LoadInstructionRegister(m, true);
  Execution ex = BeginExecution(m);
  PlanExecution(m, ex);
  CommitExecution(m, ex);  // the check left out
  EXPECT_EQ(m.memory, before);
  EXPECT_FALSE(ex.wroteMemory);
}

}  // namespace
