// The edit layer's part of the simulator: the program file's name and folder,
// the name the program started with, the memory image of the last file
// action, and the address the data input offers first.
#pragma once
#include <array>
#include <cstdint>
#include <string>

#include "core/bound.h"
#include "core/machine.h"

struct EditState {
  std::string currentFileName;
  std::string currentDirectory;
  std::string startupName;
  std::array<uint8_t, 256> imageAtFileOp{};  // memory as the last create, load or save left it
  uint8_t dataPresetAddress = DatensegmentStart;
};

// The edit record of the simulator bound on this thread.
inline EditState& EditRecord() { return Bound<EditState>::Get(); }
