// Single command, register change, IP moves and undo, called directly.
#include <gtest/gtest.h>

#include "control/commands.h"
#include "control/cycle.h"
#include "core/execute.h"
#include "core/machine.h"
#include "edit/editor.h"
#include "edit/files.h"
#include "support/case_names.h"
#include "support/program_files.h"
#include "support/simulator_test.h"

namespace {

// Queues typed lines, calls the command handlers directly and compares the registers, the pending
// single command, the snapshot in previous and the memory with what each action should leave. A
// line has to be typed before ChangeRegister or EnterSingleCommand runs, because those calls read
// it. Undo exchanges the current state with the previous one, so what counts in most tests is
// which action wrote the snapshot last. The two parameterised suites build on the same fixture and
// cover register entries and walks of the IP.
class CommandsTest : public SimulatorTest {
 protected:
  // One Befehl as the command menu runs it.
  void Befehl() {
    // ExecuteInstruction is given only the mode, so the instruction to run must already be in the
    // machine when it is called.
    LoadInstructionRegister(Machine(), ProgramInMemory());
    ExecuteInstruction(BefehlMode);
  }
};

struct RegisterEntryCase {
  const char* typed;
  int slot;       // changed slot, -1 when refused
  uint8_t value;  // its new value
  // 0 marks an accepted entry and selects the branch that expects no error window.
  int error;      // error number when refused
  // Errors 8 and 17 quote the whole entry, error 18 only the two characters after the colon.
  const char* errorText;
};
// GoogleTest finds this overload by argument lookup and prints the typed entry in failure messages
// instead of the raw bytes of the struct.
void PrintTo(const RegisterEntryCase& c, std::ostream* os) { *os << '"' << c.typed << '"'; }

class RegisterEntryTest : public CommandsTest,
                          public ::testing::WithParamInterface<RegisterEntryCase> {};

TEST_P(RegisterEntryTest, ChangesOneRegisterOrRefuses) {
  const RegisterEntryCase& c = GetParam();
  // The first seven slots hold different non-zero values, so a write to the wrong one of them
  // shows up in the comparison.
  Machine().current = {0x11, 0x22, 0x33, 0x44, 0x55, 0x01, 0x66, 0, 0, 0};
  // Zeroed so that it differs from current; a refused entry must then have copied current over it
  // for the later comparison to hold.
  Machine().previous = {};
  RegisterFile expected = Machine().current;
  // For "B:9F" only slot B changes, from 22h to 9Fh; a refused entry with slot -1 must leave the
  // whole file as it was.
  if (c.slot >= 0) expected[c.slot] = c.value;

  TypeLine(c.typed);
  ChangeRegister();

  EXPECT_EQ(Machine().current, expected);
  if (c.error != 0) {
    ExpectErrors({{c.error, c.errorText}});
    EXPECT_EQ(Machine().previous, Machine().current) << "the snapshot leaves nothing to undo";
  } else {
    ExpectErrors({});
  }
}

// The entries also fix the order of the checks. The form comes first: "B:9" is too short and
// "BX9F" lacks the colon, so both give 8. The register letter comes next: "X:9G" has a bad letter
// and a bad digit and gives 17. Only with a valid letter, as in "B:9G", is the value itself
// refused with 18.
INSTANTIATE_TEST_SUITE_P(Entries, RegisterEntryTest,
                         ::testing::Values(RegisterEntryCase{"B:9F", SlotB, 0x9F, 0, ""},
                                           RegisterEntryCase{"F:FF", SlotF, 0xFF, 0, ""},
                                           RegisterEntryCase{"D:00", SlotD, 0x00, 0, ""},
                                           RegisterEntryCase{"E:12", -1, 0, 17, "E:12"},
                                           RegisterEntryCase{"I:12", -1, 0, 17, "I:12"},
                                           RegisterEntryCase{"B9F", -1, 0, 8, "B9F"},
                                           RegisterEntryCase{"B:9", -1, 0, 8, "B:9"},
                                           RegisterEntryCase{"", -1, 0, 8, ""},
                                           RegisterEntryCase{"BX9F", -1, 0, 8, "BX9F"},
                                           RegisterEntryCase{"X:9G", -1, 0, 17, "X:9G"},
                                           RegisterEntryCase{"B:9G", -1, 0, 18, "9G"}),
                         [](const auto& info) { return CaseName(info.index, info.param.typed); });

TEST_F(CommandsTest, UndoOfARegisterChangeAndUndoAgain) {
  Machine().current[SlotA] = 0x05;
  TypeLine("A:12");
  ChangeRegister();
  ASSERT_EQ(Machine().current[SlotA], 0x12);
  Undo();
  EXPECT_EQ(Machine().current[SlotA], 0x05);
  // Undo swaps rather than restores: A goes 05h, 12h by the entry, 05h by the first undo and 12h
  // again by the second.
  Undo();
  EXPECT_EQ(Machine().current[SlotA], 0x12);
}

TEST_F(CommandsTest, SingleCommandRunsWithoutMovingIpAndIsUndone) {
  LoadCode({0x20});  // INC A
  Machine().current[SlotA] = 0x41;
  // A non-zero F makes it visible that the addition rewrites the flags: 41h + 01h = 42h leaves
  // 00h.
  Machine().current[SlotF] = 0x80;
  TypeLine("add a,01");
  EnterSingleCommand();
  EXPECT_EQ(Machine().singleCommand.opcode, 0x63);
  EXPECT_EQ(Machine().singleCommand.operand, 0x01);
  // The line reader drops blanks, so the text kept here is the normalised spelling in capitals
  // with its blank, not the typed one.
  EXPECT_EQ(Machine().singleCommand.text, "ADD A,01");

  Befehl();
  EXPECT_EQ(Machine().current[SlotA], 0x42);
  EXPECT_EQ(Machine().current[SlotF], 0x00);
  // INC A from the program would also have made 42h of 41h; the IP still at 01h shows that the
  // entered command ran instead.
  EXPECT_EQ(Machine().current[SlotIP], 0x01);
  EXPECT_EQ(Machine().singleCommand.opcode, 0) << "an executed command is used up";

  Undo();
  EXPECT_EQ(Machine().current[SlotA], 0x41);
  EXPECT_EQ(Machine().current[SlotF], 0x80);
  EXPECT_EQ(Machine().current[SlotIP], 0x01);
}

TEST_F(CommandsTest, UndoRightAfterTheEntryDiscardsTheCommand) {
  TypeLine("INC A");
  EnterSingleCommand();
  ASSERT_EQ(Machine().singleCommand.opcode, 0x20);
  // Taken after the entry, because this undo may only drop the pending command and must not swap
  // any register.
  const RegisterFile before = Machine().current;
  Undo();
  EXPECT_EQ(Machine().singleCommand.opcode, 0);
  EXPECT_EQ(Machine().singleCommand.text, "");
  EXPECT_EQ(Machine().current, before);
}

TEST_F(CommandsTest, FailedEntryReportsTheTypedTextAndDropsThePendingCommand) {
  TypeLine("INC A");
  EnterSingleCommand();
  TypeLine("mov x,1");
  EnterSingleCommand();
  ExpectErrors({{5, "MOVX,1"}});  // ReadLine drops the blank
  // The INC A entered before is gone too, so a failed entry cannot leave an older command waiting
  // to be executed.
  EXPECT_EQ(Machine().singleCommand.opcode, 0);
}

struct IpWalkCase {
  const char* name;
  std::vector<uint8_t> code;
  uint8_t start;
  bool forward;
  // The length of the list is also the number of presses; a repeated last value shows that the IP
  // stays at the limit.
  std::vector<uint8_t> walk;  // IP after each press
};
void PrintTo(const IpWalkCase& c, std::ostream* os) { *os << c.name; }

class IpWalkTest : public CommandsTest, public ::testing::WithParamInterface<IpWalkCase> {};

TEST_P(IpWalkTest, MovesFromInstructionStartToInstructionStart) {
  const IpWalkCase& c = GetParam();
  LoadCode(c.code);
  // Set after LoadCode so that the start of the case holds whatever the loading does to the IP.
  Machine().current[SlotIP] = c.start;
  std::vector<uint8_t> walk;
  for (std::size_t i = 0; i < c.walk.size(); ++i) {
    if (c.forward) {
      StepIpForward();
    } else {
      StepIpBack();
    }
    walk.push_back(Machine().current[SlotIP]);
  }
  EXPECT_EQ(walk, c.walk);
}

// Walking back from 04h gives 03h and then 01h, since 02h holds the second byte of MOV and is no
// instruction start. Forward, the last stop is the address behind the final instruction: a
// two-byte instruction at 06h leads to 08h. For an empty program that address is 01h, so neither
// direction moves.
INSTANTIATE_TEST_SUITE_P(
    Programs, IpWalkTest,
    ::testing::Values(
        // clang-format off
        // MOV A,00 at 01h-02h, INC A at 03h.
        IpWalkCase{"ForwardToBehindTheEnd", {0x43, 0x00, 0x20}, 0x01, true, {0x03, 0x04, 0x04}},
        IpWalkCase{"BackSkipsSecondBytes", {0x43, 0x00, 0x20}, 0x04, false, {0x03, 0x01, 0x01}},
        // Five INC A, then MOV A,05 at 06h-07h.
        IpWalkCase{"EndInTwoByteInstruction",
                   {0x20, 0x20, 0x20, 0x20, 0x20, 0x43, 0x05}, 0x06, true, {0x08, 0x08}},
        IpWalkCase{"EmptyProgram", {}, 0x01, true, {0x01}},
        // clang-format on
        IpWalkCase{"EmptyProgramBack", {}, 0x01, false, {0x01}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(CommandsTest, IpMovesSetOnlyThePreviousIp) {
  LoadCode({0x43, 0x00, 0x20});
  Machine().previous = {1, 2, 3, 4, 5, 1, 7, 8, 9, 10};
  StepIpForward();
  // The move from 01h to 03h stores the old IP 01h in slot 5, which already held 01h, so the whole
  // file looks unchanged.
  EXPECT_EQ(Machine().previous, (RegisterFile{1, 2, 3, 4, 5, 1, 7, 8, 9, 10}));
  StepIpBack();
  // Moving back from 03h stores 03h, and the other nine slots keep their values.
  EXPECT_EQ(Machine().previous, (RegisterFile{1, 2, 3, 4, 5, 3, 7, 8, 9, 10}));
}

TEST_F(CommandsTest, UndoAfterAnIpMoveRestoresTheExecutionAndTheMove) {
  LoadCode({0x20, 0x20, 0x20});  // INC A three times
  Befehl();
  ASSERT_EQ(Machine().current[SlotA], 0x01);
  ASSERT_EQ(Machine().current[SlotIP], 0x02);
  StepIpForward();
  ASSERT_EQ(Machine().current[SlotIP], 0x03);
  Undo();
  EXPECT_EQ(Machine().current[SlotA], 0x00);
  // The execution saved A 00h and IP 01h, then the move replaced only the saved IP by 02h. One
  // undo therefore takes back the addition to A but returns the IP to 02h, not to 01h.
  EXPECT_EQ(Machine().current[SlotIP], 0x02);
}

TEST_F(CommandsTest, UndoOfAMemoryWritePutsTheOldByteBack) {
  // The byte 77h at the target address differs from the 3Ch to be written, so both directions of
  // the undo can be told apart.
  LoadCode({0x45}, {{0x90, 0x77}});  // MOV [B],A
  Machine().current[SlotA] = 0x3C;
  Machine().current[SlotB] = 0x90;
  Befehl();
  ASSERT_EQ(Machine().memory[0x90], 0x3C);
  Undo();
  EXPECT_EQ(Machine().memory[0x90], 0x77);
  EXPECT_EQ(Machine().current[SlotIP], 0x01);
  Undo();
  EXPECT_EQ(Machine().memory[0x90], 0x3C) << "a second zurück rewrites the newer byte";
  EXPECT_EQ(Machine().current[SlotIP], 0x02);
}

TEST_F(CommandsTest, UndoOfADirectMemoryWrite) {
  // The second byte 85h is the address itself, so the undo has to work without an address taken
  // from a register.
  LoadCode({0x2F, 0x85}, {{0x85, 0x10}});  // DEC [85]
  Befehl();
  ASSERT_EQ(Machine().memory[0x85], 0x0F);
  Undo();
  EXPECT_EQ(Machine().memory[0x85], 0x10);
}

TEST_F(CommandsTest, RefusedAtTheProgramEndLeavesNothingToUndo) {
  LoadCode({0x20});
  Machine().current[SlotIP] = 0x02;  // behind the program
  Machine().current[SlotA] = 0x07;
  // Differs from the current 07h: if the refused execution took no snapshot, the undo would bring
  // back 03h.
  Machine().previous[SlotA] = 0x03;
  Befehl();
  ExpectErrors({{12, ""}});
  Undo();
  EXPECT_EQ(Machine().current[SlotA], 0x07);
  EXPECT_EQ(Machine().current[SlotIP], 0x02);
}

}  // namespace
