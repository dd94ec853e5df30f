// cpusim --run: whole outputs (trace, micro steps, --set, changed bytes, end
// line, exit code) of a table of programs against recorded files in
// tests/golden/run. CPUSIM_WRITE_GOLDEN=1 records them anew instead.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/batch.h"
#include "support/program_files.h"

namespace {

struct GoldenRun {
  std::vector<uint8_t> code;
  DataBytes data;
  long steps = -1;
  bool micro = false;
  bool quiet = false;
  std::string set;
};

// The data bytes most programs below read.
const DataBytes kData = {{0x80, 0x11}, {0x85, 0x7F}, {0x90, 0x80}, {0x91, 0xFF}, {0xC3, 0x01}};

// A loop over registers, memory at B and at nn, immediates and jumps:
// MOV B,80; ADD A,03; MOV [B],A; ADD C,[B]; XOR D,[90]; MOV [91],A; INC B;
// OR B,80; CMP A,C; JNZ 03; JMP 03.
const std::vector<uint8_t> kLoop = {0x4B, 0x80, 0x63, 0x03, 0x45, 0x71, 0xDF, 0x90, 0x3B,
                                    0x91, 0x22, 0xAB, 0x80, 0xE4, 0x13, 0x03, 0x1B, 0x03};

struct NamedRuns {
  const char* name;
  std::vector<GoldenRun> runs;
};

// Every opcode once, as the only instruction with its second byte, under
// two register settings: jumps go behind the program and writes to nn reach
// the Datensegment, then jumps go back to 01h and writes to nn are refused.
std::vector<GoldenRun> EveryOpcode(uint8_t second, const std::string& set) {
  std::vector<GoldenRun> runs;
  for (unsigned op = 0; op < 256; ++op)
    runs.push_back({{static_cast<uint8_t>(op), second}, kData, 3, true, false, set});
  return runs;
}

// INC A from 01h to 7Eh, then INC [80] at 7Fh, the last Codesegment address.
std::vector<uint8_t> LastAddressCode() {
  std::vector<uint8_t> code(0x7E, 0x20);
  code.push_back(0x27);
  return code;
}

std::vector<NamedRuns> Table() {
  return {
      {"loop_trace", {{kLoop, kData, 400, false, false, ""}}},
      {"loop_micro", {{kLoop, kData, 60, true, false, "A=FE,C=01"}}},
      {"loop_quiet", {{kLoop, kData, 100000, false, true, "D=5A"}}},
      // Counts C down from 05 into [B] and its successors, then ends.
      {"countdown",
       {{{0x53, 0x05, 0x4B, 0xA0, 0x55, 0x22, 0x2C, 0x13, 0x05}, {}, -1, false, false, ""},
        {{0x53, 0x05, 0x4B, 0xA0, 0x55, 0x22, 0x2C, 0x13, 0x05}, {}, -1, true, false, ""},
        {{0x53, 0x05, 0x4B, 0xA0, 0x55, 0x22, 0x2C, 0x13, 0x05}, {}, -1, false, true, ""}}},
      // Each conditional jump under each flag combination of CY, ZR and NG.
      {"jumps",
       {{{0x07, 0x05, 0x20, 0x20}, {}, -1, true, false, "F=01"},
        {{0x03, 0x05, 0x20, 0x20}, {}, -1, true, false, "F=01"},
        {{0x0F, 0x05, 0x20, 0x20}, {}, -1, true, false, "F=80"},
        {{0x0B, 0x05, 0x20, 0x20}, {}, -1, true, false, "F=80"},
        {{0x17, 0x05, 0x20, 0x20}, {}, -1, true, false, "F=08"},
        {{0x13, 0x05, 0x20, 0x20}, {}, -1, true, false, "F=08"},
        {{0x07, 0x05, 0x20, 0x20}, {}, -1, false, false, "F=88"},
        {{0x0F, 0x05, 0x20, 0x20}, {}, -1, false, false, "F=09"},
        {{0x17, 0x05, 0x20, 0x20}, {}, -1, false, false, "F=81"},
        {{0x13, 0x05, 0x20, 0x20}, {}, -1, false, false, "F=81"}}},
      // Refusals: jump behind the program, into a second byte, write below 80h.
      {"refused",
       {{{0x20, 0x1B, 0x40}, {}, -1, true, false, ""},
        {{0x43, 0x07, 0x1B, 0x02}, {}, -1, true, false, ""},
        {{0x20, 0x45}, {}, -1, true, false, "B=7F"},
        {{0x3F, 0x7F}, {}, -1, false, false, "C=33"},
        {{0x27, 0x10}, {}, -1, false, true, ""}}},
      {"limits",
       {{{0x20}, {}, 0, false, false, ""},
        {{0x20}, {}, 1, false, false, ""},
        {{0x20, 0x1B, 0x01}, {}, 5, false, false, "a=ff"},
        {{}, {}, -1, true, false, ""}}},
      // INC [80] at 7Fh changes its own second byte; its line shows the byte it was fetched with.
      {"last_code_address", {{LastAddressCode(), {{0x80, 0x80}}, -1, false, false, ""}}},
      {"every_opcode_data", EveryOpcode(0x90, "A=5A,B=85,C=0F,D=F0,F=00")},
      {"every_opcode_code", EveryOpcode(0x01, "A=01,B=85,C=80,D=FF,F=89")},
  };
}

std::string Hex(uint8_t b) {
  char text[3];
  std::snprintf(text, sizeof text, "%02X", b);
  return text;
}

// A header naming the run, then its output and exit code.
std::string RunText(const GoldenRun& run, const std::string& dir) {
  std::string header = "== code";
  for (uint8_t b : run.code) header += " " + Hex(b);
  header += " steps " + std::to_string(run.steps);
  if (run.micro) header += " --micro";
  if (run.quiet) header += " --quiet";
  if (!run.set.empty()) header += " --set " + run.set;
  RunToolOptions options;
  options.programPath = WriteBytesFile(dir, "GOLDEN.CPU", ProgramImage(run.code, run.data));
  options.steps = run.steps;
  options.micro = run.micro;
  options.quiet = run.quiet;
  options.setRegisters = run.set;
  std::ostringstream out, err;
  const int code = RunRunTool(options, out, err);
  return header + "\n" + out.str() + err.str() + "exit " + std::to_string(code) + "\n";
}

std::string GoldenPath(const char* name) {
  return std::string(CPUSIM_SOURCE_DIR) + "/tests/golden/run/" + name + ".txt";
}

TEST(RunGoldenTest, OutputsMatchTheRecordedFiles) {
  const bool record = std::getenv("CPUSIM_WRITE_GOLDEN") != nullptr;
  const std::string dir = MakeTempDir();
  for (const NamedRuns& named : Table()) {
    std::string text;
    for (const GoldenRun& run : named.runs) text += RunText(run, dir);
    if (record) {
      std::ofstream(GoldenPath(named.name), std::ios::binary) << text;
      continue;
    }
    std::ifstream in(GoldenPath(named.name), std::ios::binary);
    ASSERT_TRUE(in.good()) << GoldenPath(named.name);
    std::stringstream expected;
    expected << in.rdbuf();
    // Compared run by run, so a difference names its program.
    std::istringstream got(text), want(expected.str());
    std::string gotLine, wantLine, header;
    int line = 0;
    while (true) {
      const bool moreGot = static_cast<bool>(std::getline(got, gotLine));
      const bool moreWant = static_cast<bool>(std::getline(want, wantLine));
      ++line;
      if (!moreGot && !moreWant) break;
      if (moreWant && wantLine.rfind("== ", 0) == 0) header = wantLine;
      ASSERT_EQ(moreGot ? gotLine : "<end>", moreWant ? wantLine : "<end>")
          << named.name << ".txt line " << line << " in run " << header;
    }
  }
}

}  // namespace
