// cpusim --asm and --list: assembling sources, listing program files, bad input.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "app/batch.h"
#include "support/program_files.h"

namespace {

namespace fs = std::filesystem;

class BatchToolsTest : public ::testing::Test {
 protected:
  void SetUp() override { dir_ = MakeTempDir(); }
  void TearDown() override { fs::remove_all(dir_); }

  std::string Write(const std::string& name, const std::string& content) {
    const std::string path = (dir_ / name).string();
    std::ofstream(path, std::ios::binary) << content;
    return path;
  }
  static std::string Read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  int Asm(const std::string& source, std::string& err) {
    std::ostringstream out, e;
    const int code = RunAsmTool(Write("prog.asm", source), Out(), out, e);
    err = e.str();
    return code;
  }
  int List(const std::string& path, std::string& out, std::string& err) {
    std::ostringstream o, e;
    const int code = RunListTool(path, o, e);
    out = o.str();
    err = e.str();
    return code;
  }
  std::string Out() const { return (dir_ / "PROG.CPU").string(); }

  fs::path dir_;
};

std::string DataLines(const std::string& first80) {
  std::string lines = first80;
  for (int a = 0x88; a <= 0xF8; a += 8) {
    char line[40];
    std::snprintf(line, sizeof line, "%02X: 00 00 00 00 00 00 00 00\n", a);
    lines += line;
  }
  return lines;
}

TEST_F(BatchToolsTest, AssemblesAndListsASmallProgram) {
  std::string err;
  ASSERT_EQ(Asm("; counts down\r\n"
                "\tmov a,03      ; start value\r\n"
                "\r\n"
                "DEC A\n"
                "  jnz 03\n"
                "MOV [80],A\n"
                "80: 01 0a FF\n",
                err),
            0)
      << err;
  EXPECT_EQ(err, "");
  const std::string image = Read(Out());
  ASSERT_EQ(image.size(), 256u);
  const std::string code = {0x07, 0x43, 0x03, 0x28, 0x13, 0x03, 0x3B, static_cast<char>(0x80)};
  EXPECT_EQ(image.substr(0, 8), code);
  EXPECT_EQ(image.substr(8, 0x78), std::string(0x78, '\0'));
  EXPECT_EQ(image.substr(0x80, 4), std::string("\x01\x0A\xFF\x00", 4));

  std::string out;
  ASSERT_EQ(List(Out(), out, err), 0) << err;
  EXPECT_EQ(out,
            "01:   43 03   MOV A,03\n"
            "03:   28      DEC A\n"
            "04:   13 03   JNZ 03\n"
            "06:   3B 80   MOV [80],A\n"
            "\n" +
                DataLines("80: 01 0A FF 00 00 00 00 00\n"));
}

TEST_F(BatchToolsTest, ProgramFillingTheCodesegment) {
  std::string source;
  for (int i = 0; i < 127; ++i) source += "INC A\n";
  std::string err;
  ASSERT_EQ(Asm(source, err), 0) << err;
  EXPECT_EQ(static_cast<uint8_t>(Read(Out())[0]), 0x7F);
  ASSERT_EQ(Asm(source + "INC B\n", err), 1);
  EXPECT_NE(err.find(":128: Der Speicherplatz im Codesegment ist zu klein !"), std::string::npos)
      << err;
}

TEST_F(BatchToolsTest, BadLinesAreReportedAndNothingIsWritten) {
  const struct {
    const char* source;
    const char* message;
  } cases[] = {
      // clang-format off
      {"INC A\n\nMOV X,1\n", ":3: Der Befehl MOV X,1 ist nicht definiert !"},
      {"  mov x , 1  ; typo\n", ":1: Der Befehl mov x , 1 ist nicht definiert !"},
      {"JNZ 0G\n", ":1: Der Befehl JNZ 0G ist nicht definiert !"},
      {"7F: 00\n",
       ":1: Die gewählte Adresse liegt nicht im Datensegment (80h...FFh) !"},
      {"FF: 01 02\n", ":1: Die Bytes ab FF reichen über FFh hinaus !"},
      {"F8: 01 02 03 04 05 06 07 08 09\n", ":1: Die Bytes ab F8 reichen über FFh hinaus !"},
      {"80: 01 1G\n", ":1: Der eingegebene Hexadezimalwert 1G ist nicht gültig !"},
      {"80: 123\n", ":1: Der eingegebene Hexadezimalwert 123 ist nicht gültig !"},
      {"8G: 00\n", ":1: Der eingegebene Hexadezimalwert 8G ist nicht gültig !"},
      {"90:\n", ":1: Der eingegebene Hexadezimalwert 90: ist nicht gültig !"},
      // clang-format on
  };
  for (const auto& c : cases) {
    const std::string old = "old file";
    Write("PROG.CPU", old);
    std::string err;
    EXPECT_EQ(Asm(c.source, err), 1) << c.source;
    EXPECT_EQ(err, (dir_ / "prog.asm").string() + c.message + "\n") << c.source;
    EXPECT_EQ(Read(Out()), old) << c.source;
  }
}

TEST_F(BatchToolsTest, UnwritableOutputAndUnreadableSource) {
  std::ostringstream out, err;
  const std::string source = Write("ok.asm", "INC A\n");
  EXPECT_EQ(RunAsmTool(source, (dir_ / "missing" / "P.CPU").string(), out, err), 2);
  EXPECT_NE(err.str().find("missing"), std::string::npos);
  EXPECT_EQ(RunAsmTool((dir_ / "none.asm").string(), Out(), out, err), 2);
  EXPECT_EQ(RunAsmTool(dir_.string(), Out(), out, err), 2);
  EXPECT_FALSE(fs::exists(Out()));
  // No temporary file is left behind.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 1);
}

TEST_F(BatchToolsTest, ListRefusesWhatIsNoProgramFile) {
  const struct {
    std::size_t size;
    const char* told;
  } cases[] = {{255, "(255 bytes instead of 256)"},
               {1000, "(more than 256 bytes instead of 256)"},
               {0, "(0 bytes instead of 256)"}};
  for (const auto& c : cases) {
    std::string out, err;
    EXPECT_EQ(List(Write("BAD.CPU", std::string(c.size, '\0')), out, err), 2) << c.size;
    EXPECT_EQ(out, "");
    EXPECT_NE(err.find("BAD.CPU"), std::string::npos) << err;
    EXPECT_NE(err.find(c.told), std::string::npos) << err;
  }
  std::string out, err;
  EXPECT_EQ(List((dir_ / "NONE.CPU").string(), out, err), 2);
  EXPECT_EQ(List(dir_.string(), out, err), 2);
}

// --list, --disasm and --run say why a file is no program in the same one line.
TEST_F(BatchToolsTest, EveryProgramReaderSaysWhyInOneLine) {
  const std::string shortFile = Write("SHORT.CPU", std::string(10, '\0'));
  const std::string expected =
      "cpusim: " + shortFile + ": not a program file (10 bytes instead of 256)\n";
  const struct {
    const char* tool;
    int (*run)(const std::string& path, std::ostream& out, std::ostream& err);
  } tools[] = {{"list", RunListTool},
               {"disasm", RunDisasmTool},
               {"run", [](const std::string& path, std::ostream& out, std::ostream& err) {
                  RunToolOptions options;
                  options.programPath = path;
                  return RunRunTool(options, out, err);
                }}};
  for (const auto& t : tools) {
    std::ostringstream out, err;
    EXPECT_EQ(t.run(shortFile, out, err), 2) << t.tool;
    EXPECT_EQ(out.str(), "") << t.tool;
    EXPECT_EQ(err.str(), expected) << t.tool;
  }
}

TEST_F(BatchToolsTest, ListUsesTheLoadRuleForForeignFiles) {
  std::string image(256, '\0');
  image[0] = static_cast<char>(0xF0);  // program end in the Datensegment
  image[1] = 0x43;
  image[2] = 0x0C;
  std::string out, err;
  ASSERT_EQ(List(Write("FOREIGN.CPU", image), out, err), 0) << err;
  std::istringstream lines(out);
  std::string first, last;
  std::getline(lines, first);
  EXPECT_EQ(first, "01:   43 0C   MOV A,0C");
  for (std::string line; std::getline(lines, line) && !line.empty();) last = line;
  EXPECT_EQ(last, "7F:   00      JNC 00");
}

TEST_F(BatchToolsTest, CommandLineExitCodes) {
  const std::string source = Write("p.asm", "MOV A,0C\n");
  const std::string bad = Write("bad.asm", "MOV A,0X\n");
  const std::string bin = CPUSIM_BINARY;
  const std::string quiet = " >/dev/null 2>&1";
  auto run = [&](const std::string& args) {
    const int status = std::system((bin + " " + args + quiet).c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  };
  EXPECT_EQ(run("--asm " + source + " -o " + Out()), 0);
  EXPECT_EQ(run("--list " + Out()), 0);
  EXPECT_EQ(run("--asm " + bad + " -o " + (dir_ / "B.CPU").string()), 1);
  EXPECT_FALSE(fs::exists(dir_ / "B.CPU"));
}

}  // namespace
