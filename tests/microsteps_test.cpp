// The micro steps of planned instructions: texts, signs, routes, display updates.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/encoding.h"
#include "core/microsteps.h"
#include "core/mnemonic.h"
#include "core/planner.h"
#include "text/texts.h"

namespace {

struct Planned {
  InstructionRegister ir;
  RegisterFile before{}, after{};
  MicroPlan plan;
  std::vector<MicroStep> steps;
};

Planned Plan(uint8_t opcode, uint8_t second, RegisterFile regs) {
  Planned p;
  p.ir = {opcode, second};
  regs[OperandNN] = second;
  p.before = p.after = regs;
  PlanMicroOperations(opcode, p.after, p.plan);
  p.steps = BuildMicroSteps(p.plan, p.ir, p.before, p.after, 0x5E, 0x6F);
  return p;
}

Planned PlanText(const std::string& typed, uint8_t flags = 0) {
  std::string text = typed;
  const ParsedInstruction parsed = ParseInstruction(text);
  EXPECT_NE(parsed.opcode, 0) << typed;
  return Plan(parsed.opcode, parsed.second,
              {0x11, 0x90, 0x33, 0x44, flags, 0x01, 0x00, 0x77, 0x88, 0x00});
}

// The texts of the shown steps (the empty end of the ALU phase left out), joined by ", ".
std::string Texts(const std::vector<MicroStep>& steps, std::size_t from) {
  std::string joined;
  for (std::size_t i = from; i < steps.size(); ++i) {
    if (steps[i].text.empty()) continue;
    if (!joined.empty()) joined += ", ";
    joined += TxOf(steps[i].text);
  }
  return joined;
}

TEST(MicroSteps, TextsOfTheExampleInstructions) {
  const struct {
    const char* instruction;
    uint8_t flags;
    const char* steps;
  } cases[] = {
      {"JNZ 0C", 0x08, "F -> Steuerung, Bedingung prüfen"},
      {"JNZ 0C", 0x00,
       "F -> Steuerung, Bedingung prüfen, IP -> A.Bus, Speicher -> OP, A -> A2, OP -> A, "
       "A -> IP, A2 -> OP, OP -> A"},
      {"JMP 0C", 0, "IP -> A.Bus, Speicher -> OP, A -> A2, OP -> A, A -> IP, A2 -> OP, OP -> A"},
      {"INC A", 0, "Addiere A + 1"},
      {"INC B", 0, "B -> OP, A -> A2, OP -> A, Addiere A + 1, A -> B, A2 -> OP, OP -> A"},
      {"INC [B]", 0,
       "B -> A.Bus, Speicher -> OP, A -> A2, OP -> A, Addiere A + 1, B -> A.Bus, A -> Speicher, "
       "A2 -> OP, OP -> A"},
      {"DEC [0C]", 0,
       "IP -> A.Bus, Speicher -> A.Bus, Speicher -> OP, A -> A2, OP -> A, Addiere A + FFh, "
       "IP -> A.Bus, Speicher -> A.Bus, A -> Speicher, A2 -> OP, OP -> A"},
      {"MOV A,0C", 0, "IP -> A.Bus, Speicher -> OP, OP -> A"},
      {"MOV B,A", 0, "A -> B"},
      {"MOV B,C", 0, "C -> OP, A -> A2, OP -> A, A -> B, A2 -> OP, OP -> A"},
      {"MOV [B],A", 0, "B -> A.Bus, A -> Speicher"},
      {"MOV [0C],C", 0,
       "C -> OP, A -> A2, OP -> A, IP -> A.Bus, Speicher -> A.Bus, A -> Speicher, A2 -> OP, "
       "OP -> A"},
      {"ADD A,B", 0, "B -> OP, Addiere A + OP"},
      {"ADD B,A", 0, "B -> OP, A -> A2, Addiere A + OP, A -> B, A2 -> OP, OP -> A"},
      {"ADD B,C", 0,
       "B -> OP, A -> A2, OP -> A, C -> OP, Addiere A + OP, A -> B, A2 -> OP, OP -> A"},
      {"XOR A,A", 0, "A -> OP, EX-ODER A,OP"},
      {"CMP A,B", 0,
       "B -> OP, A -> A2, OP -> A, A2 -> OP, Negiere A, Addiere A + 1, Addiere A + OP, "
       "A2 -> OP, OP -> A"},
      {"CMP B,A", 0,
       "B -> OP, A -> A2, Negiere A, Addiere A + 1, Addiere A + OP, A2 -> OP, OP -> A"},
      {"CMP [B],A", 0,
       "A -> A2, B -> A.Bus, Speicher -> OP, Negiere A, Addiere A + 1, Addiere A + OP, "
       "A2 -> OP, OP -> A"},
      {"AND A,[B]", 0, "B -> A.Bus, Speicher -> OP, UND A,OP"},
      {"OR A,[0C]", 0, "IP -> A.Bus, Speicher -> A.Bus, Speicher -> OP, ODER A,OP"},
      {"NOT A", 0, "Negiere A"},
  };
  for (const auto& c : cases) {
    const Planned p = PlanText(c.instruction, c.flags);
    ASSERT_GE(p.steps.size(), 2u) << c.instruction;
    EXPECT_EQ(TxOf(p.steps[0].text), "IP -> A.Bus") << c.instruction;
    EXPECT_EQ(TxOf(p.steps[1].text), "Speicher -> Bef.Reg.") << c.instruction;
    EXPECT_EQ(Texts(p.steps, 2), c.steps) << c.instruction << " F=" << +c.flags;
  }
}

TEST(MicroSteps, FetchShowsTheAddressNextIpAndPlaceholderText) {
  const Planned p = PlanText("MOV A,0C");
  const MicroStep& ip = p.steps[0];
  EXPECT_EQ(ip.cycle, 1);
  EXPECT_EQ(ip.route, Route::ToAddressBus);
  EXPECT_EQ(ip.routeSlot, SlotIP);
  EXPECT_EQ(ip.value, 0x01);
  ASSERT_EQ(ip.after.size(), 2u);
  EXPECT_EQ(ip.after[0].what, Show::Address);
  EXPECT_EQ(ip.after[0].a, 0x01);
  EXPECT_EQ(ip.after[1].what, Show::Register);
  EXPECT_EQ(ip.after[1].a, SlotIP);
  EXPECT_EQ(ip.after[1].b, 0x02);
  const MicroStep& fetch = p.steps[1];
  EXPECT_EQ(fetch.route, Route::FetchToInstructionRegister);
  EXPECT_EQ(fetch.value, 0x43);
  ASSERT_EQ(fetch.after.size(), 2u);
  EXPECT_EQ(fetch.after[0].what, Show::OpcodeMnemonic);
  EXPECT_EQ(fetch.after[0].a, 0x43);
  EXPECT_EQ(fetch.after[0].text, "MOV A,c");
  EXPECT_EQ(fetch.after[1].what, Show::AddressBus);
}

// "OP -> A" shows "=" before the key; the operand phase clears it afterwards,
// the write back leaves it.
TEST(MicroSteps, OpToAShowsAndClearsItsSign) {
  const Planned p = PlanText("INC B");
  std::vector<const MicroStep*> opToA;
  for (const MicroStep& s : p.steps)
    if (TxOf(s.text) == "OP -> A") opToA.push_back(&s);
  ASSERT_EQ(opToA.size(), 2u);
  const MicroStep& operand = *opToA[0];
  EXPECT_EQ(operand.cycle, 2);
  EXPECT_EQ(operand.sign, '=');
  EXPECT_EQ(operand.route, Route::AluToA);
  EXPECT_EQ(operand.value, 0x90);  // B
  ASSERT_EQ(operand.after.size(), 3u);
  EXPECT_EQ(operand.after[0].what, Show::Register);
  EXPECT_EQ(operand.after[0].a, SlotA);
  EXPECT_EQ(operand.after[0].b, 0x90);
  EXPECT_EQ(operand.after[1].what, Show::AluField);
  EXPECT_EQ(operand.after[1].a, 0);
  EXPECT_EQ(operand.after[2].what, Show::AluField);
  EXPECT_EQ(operand.after[2].a, 2);
  EXPECT_EQ(operand.after[2].b, ' ');
  const MicroStep& back = *opToA[1];
  EXPECT_EQ(back.cycle, 4);
  EXPECT_EQ(back.sign, '=');
  EXPECT_EQ(back.value, 0x11);  // A restored
  ASSERT_EQ(back.after.size(), 2u);
  EXPECT_EQ(back.after[1].what, Show::AluField);
  EXPECT_EQ(back.after[1].a, 0);
}

TEST(MicroSteps, AluStepsRedrawTheBlockAndTheEndShowsTheFlags) {
  const Planned p = PlanText("CMP B,A");  // B=90, A=11: 90 - 11 = 7F
  std::vector<const MicroStep*> alu;
  for (const MicroStep& s : p.steps)
    if (s.cycle == 3) alu.push_back(&s);
  ASSERT_EQ(alu.size(), 4u);
  const uint8_t modes[3] = {3, 3, 1};
  const uint8_t signs[3] = {'-', 'I', '+'};
  const uint8_t valuesBefore[3] = {0x11, 0xEE, 0xEF};
  for (int i = 0; i < 3; ++i) {
    const MicroStep& s = *alu[i];
    ASSERT_EQ(s.before.size(), 3u);
    EXPECT_EQ(s.before[0].what, Show::AluBlock);
    EXPECT_EQ(s.before[0].a, modes[i]);
    EXPECT_EQ(s.before[1].what, Show::AluField);
    EXPECT_EQ(s.before[1].b, valuesBefore[i]);
    EXPECT_EQ(s.before[2].what, Show::AluField);
    EXPECT_EQ(s.before[2].a, 1);
    EXPECT_EQ(s.before[2].b, 0x90);  // OP holds B
    EXPECT_EQ(s.sign, signs[i]);
    EXPECT_EQ(s.route, Route::AluToA);
  }
  EXPECT_EQ(alu[2]->aluA, 0x7F);
  const MicroStep& end = *alu[3];
  EXPECT_TRUE(end.text.empty());
  EXPECT_EQ(end.route, Route::AluToFlags);
  EXPECT_EQ(end.value, 0x01);
  ASSERT_EQ(end.after.size(), 4u);
  EXPECT_EQ(end.after[0].what, Show::Register);
  EXPECT_EQ(end.after[0].a, SlotF);
  EXPECT_EQ(end.after[0].b, 0x01);
  EXPECT_EQ(end.after[1].what, Show::AluBlock);
  EXPECT_EQ(end.after[1].a, 5);
}

TEST(MicroSteps, OneOperandAluStepShowsTheLastOperand) {
  const Planned p = PlanText("INC A");
  ASSERT_EQ(p.steps.size(), 4u);
  EXPECT_EQ(p.steps[2].before[2].b, 0x6F);  // OP as the ALU showed it last
  EXPECT_EQ(p.steps[2].aluA, 0x12);
  EXPECT_EQ(p.steps[2].sign, 'I');
}

TEST(MicroSteps, MemoryWriteBackPreviewsTheDataLine) {
  const Planned p = PlanText("MOV [B],A");  // B = 90
  const MicroStep& bus = p.steps[2];
  EXPECT_EQ(TxOf(bus.text), "B -> A.Bus");
  EXPECT_EQ(bus.routeSlot, SlotB);
  EXPECT_EQ(bus.value, 0x90);
  const MicroStep& write = p.steps[3];
  EXPECT_EQ(write.route, Route::AToDestination);
  EXPECT_EQ(write.routeSlot, OperandAtB);
  EXPECT_EQ(write.address, 0x90);
  EXPECT_EQ(write.value, 0x11);
  ASSERT_EQ(write.after.size(), 2u);
  EXPECT_EQ(write.after[0].what, Show::DataLinePreview);
  EXPECT_EQ(write.after[0].a, 0x90);
  EXPECT_EQ(write.after[0].b, 0x11);
  EXPECT_EQ(write.after[1].what, Show::AddressBus);
}

TEST(MicroSteps, NoPreviewBelowTheDatensegment) {
  const Planned p = Plan(0x45, 0, {0x11, 0x7F, 0, 0, 0, 1, 0, 0, 0, 0});
  const MicroStep& write = p.steps.back();
  EXPECT_EQ(TxOf(write.text), "A -> Speicher");
  ASSERT_EQ(write.after.size(), 1u);
  EXPECT_EQ(write.after[0].what, Show::AddressBus);
}

TEST(MicroSteps, DirectAddressStepsCarryTheSecondByte) {
  const Planned p = PlanText("DEC [0C]");
  const MicroStep& ip = p.steps[2];
  EXPECT_EQ(TxOf(ip.text), "IP -> A.Bus");
  EXPECT_EQ(ip.value, 0x02);
  const MicroStep& mem = p.steps[3];
  EXPECT_EQ(TxOf(mem.text), "Speicher -> A.Bus");
  EXPECT_EQ(mem.value, 0x0C);
  EXPECT_EQ(mem.after[0].what, Show::Address);
  EXPECT_EQ(mem.after[0].a, 0x0C);
  const MicroStep& op = p.steps[4];
  EXPECT_EQ(op.route, Route::ToOperand);
  EXPECT_EQ(op.routeSlot, OperandAtNN);
  EXPECT_EQ(op.address, 0x0C);
  EXPECT_EQ(op.value, 0x88);
}

// Playing the steps reaches the planner's result, whatever the instruction.
TEST(MicroSteps, EveryOpcodeReachesThePlannedResult) {
  const RegisterFile starts[] = {{0x11, 0x90, 0x33, 0x44, 0x00, 0x01, 0, 0x77, 0x88, 0x9A},
                                 {0x00, 0xFF, 0x01, 0x80, 0xFF, 0x10, 0, 0x00, 0xFF, 0x85},
                                 {0xFF, 0x00, 0xFE, 0x7F, 0x08, 0x7E, 0, 0x80, 0x01, 0x00}};
  for (const RegisterFile& start : starts) {
    for (unsigned op = 0; op < 256; ++op) {
      const Planned p = Plan(static_cast<uint8_t>(op), start[OperandNN], start);
      ASSERT_FALSE(p.steps.empty());
      EXPECT_EQ(p.steps.back().aluA, p.after[SlotA]) << std::hex << op;
      for (const MicroStep& s : p.steps) {
        if (s.route == Route::AToDestination && s.routeSlot < RegisterSlotCount) {
          EXPECT_EQ(s.value, p.after[s.routeSlot]) << std::hex << op << " " << TxOf(s.text);
        }
      }
      const bool alu = (Classify(static_cast<uint8_t>(op)) & ClassAluResult) != 0;
      const bool flagsStep = std::any_of(p.steps.begin(), p.steps.end(), [](const MicroStep& s) {
        return s.route == Route::AluToFlags;
      });
      EXPECT_EQ(flagsStep, alu) << std::hex << op;
    }
  }
}

}  // namespace
