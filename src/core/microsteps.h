// The micro steps of a planned instruction as data: for each step its text,
// the sign shown with it, the route its value travels and the display
// updates before and after it. The animation plays this list; the batch
// runner prints its texts. Computed without the display.
#pragma once
#include <cstdint>
#include <string>
#include <vector>
#include "core/machine.h"
#include "core/text_key.h"

// Routes of the value marker.
enum class Route : uint8_t {
  None,                        // no movement ("Bedingung prüfen")
  ToAddressBus,                // source slot 1 B, 5 IP, 7/8 memory byte, 9 second byte
  FetchToInstructionRegister,  // Codesegment to the OP-Code box
  FlagsToControlUnit,          // F row to the Steuerwerk cell
  ToOperand,                   // slot 0..6, 7/8 memory byte, 9 second byte, to OP
  AToA2,                       // A row to A2 row
  AToDestination,              // A row to slot 1..5 or memory byte 7/8
  AluToA,                      // ALU output to A row
  AluToFlags                   // ALU to F row
};

// Bits of an ALU block mode (Show::AluBlock's a, DrawAluBlock's mode): the active
// look, only the A arm, only the OP arm (neither arm bit: both arms).
enum AluBlockBit : uint8_t { AluActive = 1, AluArmAOnly = 2, AluArmOpOnly = 4 };
// Display updates that go with a step.
enum class Show : uint8_t {
  Address,         // ShowAddress(a)
  Register,        // ShowRegister(a = slot, b = value)
  AluField,        // ShowAluField(a = field, b = value)
  OpcodeMnemonic,  // ShowOpcodeAndMnemonic(1, a = opcode, text)
  AddressBus,      // the Adressbus in the active look, which clears the address box
  AluBlock,        // the ALU block in mode a (AluBlockBit), the paths and the Datenbus
  DataLinePreview  // Datensegment line of address a drawn with b in place of its byte, a marked
};
struct DisplayUpdate {
  Show what;
  uint8_t a = 0;
  uint8_t b = 0;
  std::string text;
};

struct MicroStep {
  int cycle = 1;                      // 1..4
  std::vector<DisplayUpdate> before;  // before the text is shown
  TextKey text;                       // empty: no text, no key wait (end of the ALU phase)
  uint8_t sign = 0;                   // ALU indicator character shown with the text, 0 none
  Route route = Route::None;
  uint8_t routeSlot = 0;                   // source or destination slot of the route
  uint8_t address = 0;                     // memory address for slots 7 and 8
  uint8_t value = 0;                       // the value carried
  std::vector<DisplayUpdate> after;        // after the movement
  uint8_t aluA = 0, aluA2 = 0, aluOP = 0;  // ALU display values after the step
};

// The steps of the four phases for the instruction in `ir`, planned as `plan`,
// with the registers before (`previous`) and after (`current`) it. The ALU's A
// starts at previous A; A2 and OP start at the values the ALU showed last.
std::vector<MicroStep> BuildMicroSteps(const MicroPlan& plan, const InstructionRegister& ir,
                                       const RegisterFile& previous, const RegisterFile& current,
                                       uint8_t startAluA2 = 0, uint8_t startAluOP = 0);
// The ALU step (AluStep) whose sign is `sign` ('-' .. 'X'); -1 for any other.
int AluStepOfSign(uint8_t sign);
