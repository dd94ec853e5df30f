// A whole program run: instruction after instruction as Befehl executes them.
#pragma once
#include <cstdint>

#include "core/execute.h"
#include "core/machine.h"

// Told of each instruction RunProgram executes, after its commit, while the
// instruction register and the micro plan still hold it.
class ExecutionObserver {
 public:
  virtual ~ExecutionObserver() = default;
  virtual void Executed(uint8_t address, const MachineState& m) = 0;
};
struct ProgramOutcome {
  ErrorNumber error = ErrorNone;  // error of the refused instruction that ended the run
  long executed = 0;              // instructions executed, a refused one included
  long microSteps = 0;            // micro steps Schritt would show for them
  long cycles = 0;                // their cycles, four each
};
// Executes the program in memory from IP, each instruction as Befehl does
// (steps 1-14), until the program end, a refused instruction or `limit`
// instructions (-1: no limit), counting instructions, micro steps and cycles.
// Expects no single command pending.
ProgramOutcome RunProgram(MachineState& m, const ListingTable& listing, long limit,
                          ExecutionObserver* observer = nullptr);
