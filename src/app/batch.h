// Batch tools for teachers, on the same core as the interactive program.
#pragma once
#include <cstdint>
#include <iosfwd>
#include <string>
#include <vector>

// --asm SOURCE -o PROGRAM: exit code 0, 1 on a bad line (nothing written), 2 on I/O failure.
int RunAsmTool(const std::string& sourcePath, const std::string& outputPath, std::ostream& out,
               std::ostream& err);
// --list PROGRAM: prints the Codesegment lines and the 16 Datensegment lines.
int RunListTool(const std::string& programPath, std::ostream& out, std::ostream& err);

// --disasm PROGRAM: prints a source that --asm turns back into the same file.
int RunDisasmTool(const std::string& programPath, std::ostream& out, std::ostream& err);
// The source text of a memory image of 256 bytes; `fileName` goes into its first comment.
std::string DisassembleImage(const std::vector<uint8_t>& image, const std::string& fileName);

// Instructions --run executes at most without --steps.
constexpr long DefaultRunSteps = 10'000'000;

struct RunToolOptions {
  std::string programPath;
  long steps = -1;  // -1: DefaultRunSteps
  bool micro = false;
  bool explain = false;  // each micro step with its sentence (implies micro)
  bool quiet = false;
  bool count = false;        // a line of the instructions, cycles and micro steps executed
  std::string setRegisters;  // "A=12,B=80"
};
// --run PROGRAM: 0 program end, 2 refused instruction, 3 step limit; 2 also for bad input.
int RunRunTool(const RunToolOptions& options, std::ostream& out, std::ostream& err);

struct CheckToolOptions {
  std::string taskPath;
  std::vector<std::string> programs;  // program files or folders of them
  std::string format = "text";        // "text", "csv" or "json"
};
// --check TASK PROGRAM...: 0 when every program passes every case, 1 when any
// fails (a file that is no program fails), 2 for a bad task or no program.
int RunCheckTool(const CheckToolOptions& options, std::ostream& out, std::ostream& err);

// Assembles a source text into a memory image of 256 bytes. On a bad line
// returns false with "SOURCENAME:LINE: " + the error window's message.
bool AssembleSource(const std::string& sourceName, const std::string& text,
                    std::vector<uint8_t>& image, std::string& error);

// Reads a program file of exactly 256 bytes; false with a message otherwise.
bool ReadProgramFile(const std::string& path, std::vector<uint8_t>& image, std::string& error);
// ReadProgramFile for a batch tool: its message goes to `err` after "cpusim: ".
bool ReadProgramFileOrSay(const std::string& path, std::vector<uint8_t>& image, std::ostream& err);
