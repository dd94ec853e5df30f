// The instruction cycle in both modes, called directly as the command menu does.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "control/cycle.h"
#include "control/menus.h"
#include "core/execute.h"
#include "core/machine.h"
#include "core/mnemonic.h"
#include "diagram/blocks.h"
#include "diagram/fields.h"
#include "edit/files.h"
#include "edit/memwindows.h"
#include "platform/console.h"
#include "platform/graphics.h"
#include "screen/graphics_setup.h"
#include "support/program_files.h"
#include "support/simulator_test.h"

namespace {

using Registers = std::array<uint8_t, 6>;  // A, B, C, D, F, IP

// Puts code, registers and optionally a single command into the machine, runs one instruction
// through Run and checks the outcome in the machine and on the screen. Befehl mode executes in one
// go, while Schritt mode lists its micro steps, moves values and takes a key for each step. Both
// parameterised suites describe a run by the registers before and after it and the expected error.
// Since the displays are part of the result, some tests compare pixels of the frame as well.
class CycleTest : public SimulatorTest {
 protected:
  void SetRegisters(const Registers& r) {
    for (int i = 0; i < 6; ++i) Machine().current[i] = r[i];
    // With both files equal, a later difference between them can only come from the run.
    Machine().previous = Machine().current;
  }
  Registers CurrentRegisters() const {
    Registers r{};
    for (int i = 0; i < 6; ++i) r[i] = Machine().current[i];
    return r;
  }
  static void SetSingleCommand(const std::string& typed) {
    std::string text = typed;
    const ParsedInstruction p = ParseInstruction(text);
    // In a helper this assertion leaves only the helper, not the calling test; the failure is
    // still recorded.
    ASSERT_NE(p.opcode, 0) << typed;
    Machine().singleCommand = {p.opcode, p.second, text};
  }
  // One execution as the command menu runs it.
  static void Run(StepMode mode) {
    LoadInstructionRegister(Machine(), ProgramInMemory());
    ExecuteInstruction(mode);
  }
  // Light cyan pixels in the column mark box of Datensegment byte 80h.
  static int MarkPixelsAt80() {
    int count = 0;
    // The box is 15 by 12 pixels; only the colour of the mark is counted, so the result is 0 as
    // long as the byte is not marked.
    for (int y = 288; y <= 299; ++y)
      for (int x = 485; x <= 499; ++x) count += GetPixel(x, y) == 11;
    return count;
  }
};

struct BefehlCase {
  const char* name;
  std::vector<uint8_t> code;
  DataBytes data;
  Registers before;  // A, B, C, D, F, IP
  // An empty string means that no command is entered and the program in memory is executed.
  const char* single;
  Registers after;
  // 0 expects no error window.
  int error;
  DataBytes written;  // memory bytes expected to differ afterwards
};
void PrintTo(const BefehlCase& c, std::ostream* os) { *os << c.name; }

class BefehlTest : public CycleTest, public ::testing::WithParamInterface<BefehlCase> {};

TEST_P(BefehlTest, ResultChecksAndIp) {
  const BefehlCase& c = GetParam();
  LoadCode(c.code, c.data);
  SetRegisters(c.before);
  if (c.single[0] != '\0') SetSingleCommand(c.single);
  // Copied after loading, so the expectation is the loaded memory plus the bytes listed in
  // written, and a stray write anywhere fails the test.
  const std::array<uint8_t, 256> memoryBefore = Machine().memory;

  Run(BefehlMode);

  EXPECT_EQ(CurrentRegisters(), c.after);
  if (c.error != 0) {
    ExpectErrors({{c.error, ""}});
  } else {
    ExpectErrors({});
  }
  std::array<uint8_t, 256> expectedMemory = memoryBefore;
  for (const auto& [address, value] : c.written) expectedMemory[address] = value;
  EXPECT_EQ(Machine().memory, expectedMemory);
  // Error 12 refuses the run at the program end. A write refused with error 15 still belongs in
  // this branch: its IP stays at 01h, but both opcodes are cleared. A single command runs even
  // with the IP behind the program, so it is checked here as well.
  if (c.error != 12) {
    EXPECT_EQ(Machine().singleCommand.opcode, 0);
    EXPECT_EQ(Machine().instructionRegister.opcode, 0);
    // The displays already show the new state: drawing them again changes nothing.
    const std::vector<uint8_t> shown(FramePixels(), FramePixels() + FrameWidth() * FrameHeight());
    // Compares the whole frame before and after a redraw; a display that the cycle had left out of
    // date would change pixels here.
    RefreshRegisterDisplays();
    RefreshCodeWindow();
    EXPECT_EQ(std::vector<uint8_t>(FramePixels(), FramePixels() + FrameWidth() * FrameHeight()),
              shown);
    EXPECT_EQ(CodeWindowLines()[5].address, c.after[5]);
  }
}

// The core's own table holds the effects; these cases show what the cycle adds: the error
// windows, the register displays and the Codesegment window at the new IP.
INSTANTIATE_TEST_SUITE_P(
    // clang-format off
    Instructions, BefehlTest,
    ::testing::Values(
        BefehlCase{"MovImmediate", {0x43, 0x0C}, {}, {0, 0, 0, 0, 0x81, 1}, "",
                   {0x0C, 0, 0, 0, 0x81, 3}, 0, {}},
        BefehlCase{"WriteBelowDatensegment", {0x45}, {}, {0x5A, 0x7F, 0, 0, 0, 1}, "",
                   {0x5A, 0x7F, 0, 0, 0, 1}, 15, {}},
        BefehlCase{"WriteDatensegment", {0x45}, {}, {0x5A, 0x80, 0, 0, 0, 1}, "",
                   {0x5A, 0x80, 0, 0, 0, 2}, 0, {{0x80, 0x5A}}},
        BefehlCase{"BehindTheEnd", {0x20}, {}, {0, 0, 0, 0, 0, 2}, "", {0, 0, 0, 0, 0, 2}, 12,
                   {}},
        BefehlCase{"SingleCommandBehindTheEnd", {0x20}, {}, {0, 0, 0, 0, 0, 2}, "INC A",
                   {1, 0, 0, 0, 0, 2}, 0, {}}),
    // clang-format on
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(CycleTest, NoProgramInMemoryIsTheProgramEnd) {
  // No code is loaded, so each mode reports the end once and shows no micro step.
  Run(SchrittMode);
  Run(BefehlMode);
  ExpectErrors({{12, ""}, {12, ""}});
  EXPECT_TRUE(LastMicroStepTexts().empty());
}

TEST_F(CycleTest, RefusedAtTheEndStillTakesTheSnapshot) {
  LoadCode({0x20});
  SetRegisters({0, 0, 0, 0, 0, 2});
  // Differs from the current A of 00h, so the files can only be equal if the refused run copied
  // current.
  Machine().previous[SlotA] = 0x33;
  Run(BefehlMode);
  EXPECT_EQ(Machine().previous, Machine().current);
}

TEST_F(CycleTest, BefehlShowsNoStepsWaitsForNoKeyAndMovesNothing) {
  LoadCode({0x62});  // ADD A,B
  SetRegisters({1, 2, 0, 0, 0, 1});
  // Steps would be answered and counted if there were any, so the 0 in stepKeys shows that none
  // asked for a key.
  console.answerSteps = true;
  Run(BefehlMode);
  EXPECT_EQ(Machine().current[SlotA], 3);
  EXPECT_EQ(console.stepKeys, 0);
  EXPECT_EQ(GetDelayStats().count, 0);
  EXPECT_TRUE(LastMicroStepTexts().empty());
}

struct SchrittCase {
  const char* name;
  std::vector<uint8_t> code;
  Registers before;
  // Every case starts with the same two fetch steps, which the test puts in front of this list.
  std::vector<std::string> steps;  // after the two fetch steps
  Registers after;
  int error;
};
void PrintTo(const SchrittCase& c, std::ostream* os) { *os << c.name; }

class SchrittTest : public CycleTest, public ::testing::WithParamInterface<SchrittCase> {};

TEST_P(SchrittTest, ShowsEachStepAndWaitsForAKey) {
  const SchrittCase& c = GetParam();
  LoadCode(c.code);
  SetRegisters(c.before);
  console.answerSteps = true;
  // Cleared first, so the 1 checked at the end must have been set by the run.
  RedrawFlag() = 0;

  Run(SchrittMode);

  std::vector<std::string> expected = {"IP -> A.Bus", "Speicher -> Bef.Reg."};
  expected.insert(expected.end(), c.steps.begin(), c.steps.end());
  EXPECT_EQ(LastMicroStepTexts(), expected);
  // For IncA that is 2 fetch steps + 1 = 3 keys, for CmpAB 2 + 9 = 11.
  EXPECT_EQ(console.stepKeys, static_cast<long>(expected.size())) << "one key per step";
  EXPECT_GT(GetDelayStats().count, 0) << "the values move";
  EXPECT_EQ(CurrentRegisters(), c.after);
  if (c.error != 0) {
    ExpectErrors({{c.error, ""}});
  } else {
    ExpectErrors({});
  }
  EXPECT_EQ(RedrawFlag(), 1);
  EXPECT_EQ(MenuLineTexts()[0], "Für nächsten Schritt beliebige Taste drücken !");
  EXPECT_EQ(MenuLineTexts()[1], "");
}

// CmpAB subtracts by adding the complement. A and OP are exchanged through A2, so A holds 3 and OP
// 5; negating gives FCh, adding 1 gives FDh, and FDh + 05h = 102h overflows the byte and leaves F
// at 01h. The last two steps bring the 5 back from A2, so a comparison changes only F and IP.
// JnzWithZrSet does not jump and goes on at 03h, behind its second byte.
INSTANTIATE_TEST_SUITE_P(
    Instructions, SchrittTest,
    ::testing::Values(
        // clang-format off
        SchrittCase{"IncA", {0x20}, {0x7F, 0, 0, 0, 0, 1}, {"Addiere A + 1"},
                    {0x80, 0, 0, 0, 0x80, 2}, 0},
        SchrittCase{"MovAImmediate", {0x43, 0x0C}, {0, 0, 0, 0, 0, 1},
                    {"IP -> A.Bus", "Speicher -> OP", "OP -> A"}, {0x0C, 0, 0, 0, 0, 3}, 0},
        SchrittCase{"JnzWithZrSet", {0x13, 0x01}, {0, 0, 0, 0, 0x08, 1},
                    {"F -> Steuerung", "Bedingung prüfen"}, {0, 0, 0, 0, 0x08, 3}, 0},
        SchrittCase{"CmpAB", {0xE2}, {5, 3, 0, 0, 0, 1},
                    {"B -> OP", "A -> A2", "OP -> A", "A2 -> OP", "Negiere A", "Addiere A + 1",
                     "Addiere A + OP", "A2 -> OP", "OP -> A"},
                    {5, 3, 0, 0, 0x01, 2}, 0},
        SchrittCase{"MovToBRefused", {0x45}, {0x5A, 0x7F, 0, 0, 0, 1},
                    // clang-format on
                    {"B -> A.Bus", "A -> Speicher"},
                    {0x5A, 0x7F, 0, 0, 0, 1},
                    15}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(CycleTest, WrittenByteIsMarkedUntilTheNextExecution) {
  LoadCode({0x45, 0x20});  // MOV [B],A; INC A
  SetRegisters({0x5A, 0x80, 0, 0, 0, 1});
  // The window has to be drawn before the count, because the mark box is at a fixed place inside
  // this block.
  DrawMemoryBlock(1, 455, 65);
  RefreshDataWindow();
  ASSERT_EQ(MarkPixelsAt80(), 0);

  Run(BefehlMode);
  EXPECT_EQ(Machine().memory[0x80], 0x5A);
  // The write only marks the byte and notes that the window is out of date; the redraw is left to
  // the next execution.
  EXPECT_TRUE(Machine().dataWindowStale);
  EXPECT_GT(MarkPixelsAt80(), 0) << "the written byte is marked";

  // Runs INC A at 02h, which writes no memory, so the mark disappears through the redraw alone.
  Run(BefehlMode);
  EXPECT_FALSE(Machine().dataWindowStale);
  EXPECT_EQ(MarkPixelsAt80(), 0) << "the next execution redraws the Datensegment window";
}

}  // namespace
