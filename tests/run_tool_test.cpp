// cpusim --run: traces, end lines, exit codes and bad input.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "app/batch.h"
#include "core/listing.h"
#include "core/machine.h"
#include "support/program_files.h"

namespace {

struct RunResult {
  int code = -1;
  std::string out, err;
};

class RunToolTest : public ::testing::Test {
 protected:
  RunResult Run(const std::vector<uint8_t>& image, RunToolOptions options = {}) {
    options.programPath = WriteBytesFile(dir_, "PROG.CPU", image);
    std::ostringstream out, err;
    RunResult r;
    r.code = RunRunTool(options, out, err);
    r.out = out.str();
    r.err = err.str();
    return r;
  }
  static RunToolOptions Options(long steps, bool micro, bool quiet, const std::string& set) {
    RunToolOptions o;
    o.steps = steps;
    o.micro = micro;
    o.quiet = quiet;
    o.setRegisters = set;
    return o;
  }
  std::string dir_ = MakeTempDir();
};

TEST_F(RunToolTest, TracesEachInstructionToTheProgramEnd) {
  const RunResult r = Run(ProgramImage({0x43, 0x0C, 0x20}));  // MOV A,0C; INC A
  EXPECT_EQ(r.code, 0);
  EXPECT_EQ(r.out,
            "01:   43 0C   MOV A,0C  A=0C B=00 C=00 D=00 F=00 IP=03\n"
            "03:   20      INC A  A=0D B=00 C=00 D=00 F=00 IP=04\n"
            "Programmende\n");
  EXPECT_EQ(r.err, "");
}

TEST_F(RunToolTest, MicroAddsTheStepTextsOfSchritt) {
  const RunResult r = Run(ProgramImage({0x20}), Options(-1, true, false, ""));
  EXPECT_EQ(r.code, 0);
  EXPECT_EQ(r.out,
            "01:   20      INC A  A=01 B=00 C=00 D=00 F=00 IP=02\n"
            "    IP -> A.Bus\n"
            "    Speicher -> Bef.Reg.\n"
            "    Addiere A + 1\n"
            "Programmende\n");
}

TEST_F(RunToolTest, SetRegistersAndReportChangedData) {
  // MOV [B],A; INC B; MOV [B],A
  const RunResult r =
      Run(ProgramImage({0x45, 0x22, 0x45}, {{0x81, 0x07}}), Options(-1, false, true, "A=5a,B=80"));
  EXPECT_EQ(r.code, 0);
  EXPECT_EQ(r.out, "80: 00 -> 5A\n81: 07 -> 5A\nProgrammende\n");
}

TEST_F(RunToolTest, RefusedWriteEndsWithTheErrorMessage) {
  const RunResult r = Run(ProgramImage({0x20, 0x45}), Options(-1, false, false, "B=7F"));
  EXPECT_EQ(r.code, 2);
  EXPECT_EQ(r.out,
            "01:   20      INC A  A=01 B=7F C=00 D=00 F=00 IP=02\n"
            "02:   45      MOV [B],A  A=01 B=7F C=00 D=00 F=00 IP=02\n"
            "Fehler 15: Die Adresse, deren Inhalt sich ändern soll, liegt nicht im Datensegment "
            "(80h...FFh) ! Der Befehl wird deshalb nicht ausgeführt.\n");
}

TEST_F(RunToolTest, JumpBehindTheProgramIsRefused) {
  const RunResult r = Run(ProgramImage({0x1B, 0x03}), Options(-1, false, true, ""));
  EXPECT_EQ(r.code, 2);
  EXPECT_EQ(r.out,
            "Fehler 13: Die Zieladresse des Sprungbefehls liegt außerhalb des Programms ! Der "
            "Befehl wird deshalb nicht ausgeführt.\n");
}

TEST_F(RunToolTest, StepLimitEndsALoop) {
  const RunResult r = Run(ProgramImage({0x20, 0x1B, 0x01}), Options(3, false, false, ""));
  EXPECT_EQ(r.code, 3);
  EXPECT_EQ(r.out,
            "01:   20      INC A  A=01 B=00 C=00 D=00 F=00 IP=02\n"
            "02:   1B 01   JMP 01  A=01 B=00 C=00 D=00 F=00 IP=01\n"
            "01:   20      INC A  A=02 B=00 C=00 D=00 F=00 IP=02\n"
            "Schrittgrenze\n");
}

TEST_F(RunToolTest, WithoutStepsALoopStopsAfterTenMillionInstructions) {
  // INC [80], JMP 01: the byte at 80h counts the passes, one per two instructions.
  std::vector<uint8_t> image;
  std::string error;
  ASSERT_TRUE(AssembleSource("loop", "INC [80]\nJMP 01\n", image, error)) << error;
  const RunResult unlimited = Run(image, Options(-1, false, true, ""));
  EXPECT_EQ(unlimited.code, 3);
  EXPECT_EQ(unlimited.out, "80: 00 -> 40\nSchrittgrenze\n") << "5,000,000 passes";
  EXPECT_EQ(Run(image, Options(DefaultRunSteps, false, true, "")).out, unlimited.out);
  EXPECT_EQ(Run(image, Options(DefaultRunSteps + 1, false, true, "")).out,
            "80: 00 -> 41\nSchrittgrenze\n");
  EXPECT_EQ(DefaultRunSteps, 10'000'000);
}

TEST_F(RunToolTest, ProgramEndWinsOverAReachedLimit) {
  EXPECT_EQ(Run(ProgramImage({0x20}), Options(1, false, true, "")).out, "Programmende\n");
  EXPECT_EQ(Run(ProgramImage({}), Options(0, false, true, "")).out, "Programmende\n");
}

TEST_F(RunToolTest, BadSetEntriesAreRefused) {
  for (const char* set :
       {"X=12", "E=12", "A=1", "A=123", "A=GG", "A12", "A=12,", ",A=12", "IP=05", "A:12"}) {
    const RunResult r = Run(ProgramImage({0x20}), Options(-1, false, false, set));
    EXPECT_EQ(r.code, 2) << set;
    EXPECT_EQ(r.out, "") << set;
    EXPECT_NE(r.err.find(set), std::string::npos) << "names the bad entry: " << r.err;
    EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << "one line: " << r.err;
  }
}

TEST_F(RunToolTest, BadProgramFilesAreRefused) {
  struct Case {
    const char* name;
    std::vector<uint8_t> bytes;
  };
  for (const Case& c : {Case{"SHORT.CPU", std::vector<uint8_t>(255, 0)},
                        Case{"LONG.CPU", std::vector<uint8_t>(257, 0)}}) {
    RunToolOptions o;
    o.programPath = WriteBytesFile(dir_, c.name, c.bytes);
    std::ostringstream out, err;
    EXPECT_EQ(RunRunTool(o, out, err), 2) << c.name;
    EXPECT_EQ(out.str(), "") << c.name;
    EXPECT_EQ(err.str().find('\n'), err.str().size() - 1) << c.name << ": " << err.str();
  }
  RunToolOptions missing;
  missing.programPath = dir_ + "/MISSING.CPU";
  std::ostringstream out, err;
  EXPECT_EQ(RunRunTool(missing, out, err), 2);
  EXPECT_FALSE(err.str().empty());
}

// The batch tools work on a machine of their own: the session's machine,
// listing included, is what it was.
TEST_F(RunToolTest, BatchToolsLeaveTheSessionsMachineAlone) {
  Machine() = MachineState{};
  Machine().memory[0] = 2;
  Machine().memory[1] = 0x21;
  Machine().current[SlotA] = 0x42;
  RebuildListing(Machine());
  const MachineState before = Machine();
  EXPECT_EQ(Run(ProgramImage({0x43, 0x0C, 0x20})).code, 0);
  std::ostringstream out, err;
  EXPECT_EQ(RunListTool(WriteBytesFile(dir_, "LIST.CPU", ProgramImage({0x20})), out, err), 0);
  EXPECT_EQ(Machine().memory, before.memory);
  EXPECT_EQ(Machine().current, before.current);
  EXPECT_EQ(Machine().previous, before.previous);
  EXPECT_EQ(Machine().listing, before.listing);
  Machine() = MachineState{};
}

}  // namespace
