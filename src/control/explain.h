// One plain sentence for a micro step, with the values it moves, in the
// language in use ("IP (03) geht über den Adressbus zum Speicher.").
#pragma once
#include <string>

#include "core/machine.h"
#include "core/microsteps.h"

// The sentence of step `s` of the instruction in `ir`, planned with the
// registers `previous` before it; "" for a step without text.
std::string ExplainMicroStep(const MicroStep& s, const InstructionRegister& ir,
                             const RegisterFile& previous);
