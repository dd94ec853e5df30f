// --disasm: the source it prints assembles back into the same 256 bytes.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "app/batch.h"
#include "core/mnemonic.h"
#include "support/program_files.h"
#include "text/texts.h"

namespace {

// Builds a 256-byte image that is zero except at the listed addresses. The addresses must lie in
// 0..255, because they index the vector directly. A later pair for the same address overwrites an
// earlier one.
std::vector<uint8_t> Image(std::initializer_list<std::pair<int, int>> bytes) {
  std::vector<uint8_t> image(256, 0);
  for (auto [address, value] : bytes)
    image[static_cast<std::size_t>(address)] = static_cast<uint8_t>(value);
  return image;
}

// Prints the image as source, assembles that source and compares the whole result, so a wrong
// length fails as well as a wrong byte. The ASSERTs leave only this helper, not the test that
// called it.
void ExpectRoundTrip(const std::vector<uint8_t>& image, const std::string& what) {
  const std::string source = DisassembleImage(image, "R.CPU");
  std::vector<uint8_t> again;
  std::string error;
  ASSERT_TRUE(AssembleSource("R.asm", source, again, error)) << what << "\n"
                                                             << error << "\n"
                                                             << source;
  ASSERT_EQ(again, image) << what << "\n" << source;
}

// A program of random instructions the assembler writes, then random data.
std::vector<uint8_t> RandomProgram(std::mt19937& rng) {
  std::vector<uint8_t> image(256, 0);
  // The size is 0..0x7F, so the program stays below the data at 0x80. With size 0 the loop ends at
  // its first opcode and byte 0 becomes 0.
  const unsigned size = rng() % 0x80;
  unsigned a = 1;
  while (true) {
    const uint8_t opcode = static_cast<uint8_t>(rng());
    // An opcode with both low bits set takes a second byte: 0x43 & 3 is 3, so two bytes, while
    // 0x20 & 3 is 0, so one.
    const unsigned length = (opcode & 3) == 3 ? 2 : 1;
    // a + length - 1 is the last address the instruction would fill. With size 5 and a = 5 a
    // one-byte instruction still fits, while a two-byte one would end at 6 and so ends the
    // program.
    if (a + length - 1 > size) break;
    std::string text = ListInstruction(true, opcode, 0).text;
    // An opcode whose listed text parses to a different opcode is drawn again without moving a, so
    // each instruction placed here can be written as an instruction line.
    if (ParseInstruction(text).opcode != opcode) continue;
    image[a] = opcode;
    // Second bytes (jump targets too): often inside the program or just behind it, sometimes
    // anything.
    if (length == 2) image[a + 1] = static_cast<uint8_t>(rng() % 3 ? rng() % (size + 2) : rng());
    a += length;
  }
  // a is one past the last instruction here, so a - 1 is the address of the last program byte,
  // which byte 0 holds.
  image[0] = static_cast<uint8_t>(a - 1);
  for (unsigned d = 0x80; d < 256; ++d)
    if (rng() % 4 == 0) image[d] = static_cast<uint8_t>(rng());
  return image;
}

TEST(Disasm, RoundTripOfRandomProgramFiles) {
  // The fixed seed gives the same images on each run, so the number in a failure message is enough
  // to find the case again.
  std::mt19937 rng(20261223);
  for (int i = 0; i < 1500; ++i) {
    std::vector<uint8_t> bytes(256);
    for (uint8_t& b : bytes) b = static_cast<uint8_t>(rng());
    ExpectRoundTrip(bytes, "random bytes #" + std::to_string(i));
    // The helper's ASSERT returned only to this loop. Without this check the remaining rounds
    // would run on after the first failure.
    if (HasFatalFailure()) return;

    std::vector<uint8_t> program = RandomProgram(rng);
    ExpectRoundTrip(program, "random program #" + std::to_string(i));
    if (HasFatalFailure()) return;

    // The same program with a few bytes changed anywhere, the program end included.
    for (int k = 0; k < 3; ++k) program[rng() % 256] = static_cast<uint8_t>(rng());
    ExpectRoundTrip(program, "changed program #" + std::to_string(i));
    if (HasFatalFailure()) return;
  }
}

TEST(Disasm, RoundTripOfEdgeImages) {
  // Program end 0x7F with the one-byte opcode 0x20 at 1..0x7F leaves no free byte in the
  // Codesegment.
  std::vector<uint8_t> full(256, 0);
  full[0] = 0x7F;
  for (int a = 1; a <= 0x7F; ++a) full[a] = 0x20;
  std::vector<uint8_t> ones(256, 0xFF);
  // Each image puts the program end or a jump target at an awkward place. In the case that cuts an
  // instruction, byte 0 is 1 and 0x43 stands at 1, so its second byte at 2 lies behind the program
  // end.
  const struct {
    const char* what;
    std::vector<uint8_t> image;
  } cases[] = {
      // clang-format off
      {"empty", Image({})},
      {"Codesegment full", full},
      {"every byte FF", ones},
      {"program end 0, code bytes behind it", Image({{1, 0x43}, {2, 0x05}, {0x7F, 0x01}})},
      {"program end cuts a two-byte instruction", Image({{0, 1}, {1, 0x43}, {2, 0x05}})},
      {"program end in the Datensegment", Image({{0, 0x90}, {1, 0x20}, {0x90, 0x11}})},
      {"not an instruction first", Image({{0, 3}, {1, 0x00}, {2, 0x20}, {3, 0x20}})},
      {"jump into the middle of an instruction", Image({{0, 4}, {1, 0x43}, {2, 0x00}, {3, 0x1B}, {4, 0x02}})},
      {"jump to the program end", Image({{0, 2}, {1, 0x1B}, {2, 0x03}})},
      {"bytes between program end and 7F", Image({{0, 1}, {1, 0x20}, {0x40, 0x99}, {0x7E, 0x01}})},
      {"starred opcodes", Image({{0, 4}, {1, 0x21}, {2, 0x39}, {3, 0x0C}, {4, 0x1F}})},
      // clang-format on
  };
  for (const auto& c : cases) ExpectRoundTrip(c.image, c.what);
}

// Byte 0 puts the program end at 0B. JNZ goes to 03, where INC A starts, so that line gets a
// label. JZ goes to 0C, one past the end, so its label stands on a line of its own. JMP goes to
// 02, the second byte of the MOV at 01, where no line starts, so the number stays.
TEST(Disasm, InventsLabelsForJumpTargetsAndMarksThem) {
  // clang-format off
  const std::vector<uint8_t> image =
      Image({{0, 0x0B}, {1, 0x43}, {2, 0x00}, {3, 0x20}, {4, 0xE3}, {5, 0x05}, {6, 0x13},
             {7, 0x03}, {8, 0x17}, {9, 0x0C}, {0x0A, 0x1B}, {0x0B, 0x02}, {0x81, 0x07}});
  // clang-format on
  EXPECT_EQ(DisassembleImage(image, "LOOP.CPU"),
            "; LOOP.CPU als Quelltext: cpusim --asm macht daraus dieselben 256 Bytes.\n"
            "; Die Marken L.. sind für die Sprungziele erfunden (L und die Zieladresse).\n"
            "        MOV A,00      ; 01\n"
            "L03:    INC A         ; 03, erfundene Marke\n"
            "        CMP A,05      ; 04\n"
            "        JNZ L03       ; 06\n"
            "        JZ L0C        ; 08\n"
            "        JMP 02        ; 0A\n"
            "L0C:                  ; 0C, erfundene Marke hinter dem Programmende\n"
            "; Datensegment:\n"
            "81: 07\n");
}

// The 00 at address 02 ends the instruction lines after INC A, although byte 0 says 05, so the
// program end needs its own CODE line. Zero bytes get no line, and the neighbours 12 and 13 share
// one.
TEST(Disasm, WritesCodeLinesForWhatInstructionsCannotGive) {
  const std::vector<uint8_t> image =
      Image({{0, 0x05}, {1, 0x20}, {2, 0x00}, {3, 0x0C}, {0x12, 0x33}, {0x13, 0x44}});
  EXPECT_EQ(DisassembleImage(image, "ODD.CPU"),
            "; ODD.CPU als Quelltext: cpusim --asm macht daraus dieselben 256 Bytes.\n"
            "        INC A         ; 01\n"
            "; Programmende und Bytes des Codesegments, die keine Befehlszeile ergibt:\n"
            "CODE 00: 05\n"
            "CODE 03: 0C\n"
            "CODE 12: 33 44\n");
}

// The JMP at 01 targets itself, so one line both defines and uses the label. Only the comment
// texts change with the language, not the mnemonics.
TEST(Disasm, EnglishComments) {
  ASSERT_TRUE(SetLanguage("en"));
  EXPECT_EQ(DisassembleImage(Image({{0, 2}, {1, 0x1B}, {2, 0x01}, {0x80, 0x05}}), "J.CPU"),
            "; J.CPU as a source: cpusim --asm gives back the same 256 bytes.\n"
            "; The labels L.. are invented for the jump targets (L and the target's address).\n"
            "L01:    JMP L01       ; 01, invented label\n"
            "; Data segment:\n"
            "80: 05\n");
}

TEST(Disasm, CommandLineRoundTrip) {
  namespace fs = std::filesystem;
  const fs::path dir = MakeTempDir();
  std::mt19937 rng(7);
  std::string bytes(256, '\0');
  for (char& b : bytes) b = static_cast<char>(rng());
  // The temporary stream closes at the end of this statement, so the file is complete before the
  // program reads it.
  std::ofstream((dir / "IN.CPU").string(), std::ios::binary) << bytes;
  const std::string bin = CPUSIM_BINARY;
  // std::system returns a wait status, not an exit code. A run that did not exit normally gives
  // -1, which matches none of the expected codes.
  const auto run = [&](const std::string& args) {
    const int status = std::system((bin + " " + args).c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  };
  EXPECT_EQ(run("--disasm " + (dir / "IN.CPU").string() + " > " + (dir / "in.asm").string()), 0);
  EXPECT_EQ(run("--asm " + (dir / "in.asm").string() + " -o " + (dir / "OUT.CPU").string()), 0);
  std::ifstream in((dir / "OUT.CPU").string(), std::ios::binary);
  // Stream buffer iterators skip no whitespace, so random bytes that happen to be blanks or line
  // ends are compared too.
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()),
            bytes);
  std::ofstream((dir / "SHORT.CPU").string(), std::ios::binary) << "short";
  // Five bytes are not a 256-byte image, so the exit code is 2; the next check expects the same
  // for --disasm combined with --list.
  EXPECT_EQ(run("--disasm " + (dir / "SHORT.CPU").string() + " 2>/dev/null"), 2);
  EXPECT_EQ(run("--disasm " + (dir / "IN.CPU").string() + " --list " + (dir / "IN.CPU").string() +
                " 2>/dev/null"),
            2);
  // The checks above are EXPECTs, so the folder is removed even after one of them fails.
  fs::remove_all(dir);
}

}  // namespace
