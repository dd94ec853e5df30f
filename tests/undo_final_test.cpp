// zurück after LADEN, ERSTELLEN and the editor's changes: each makes the action
// before it final, so zurück finds nothing to undo.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/batch.h"
#include "app/session.h"
#include "core/machine.h"
#include "support/program_files.h"

namespace {

std::vector<uint8_t> Assemble(const std::string& source) {
  std::vector<uint8_t> image;
  std::string error;
  EXPECT_TRUE(AssembleSource("test", source, image, error)) << error;
  return image;
}

struct FinalCase {
  const char* name;
  const char* what;
  const char* keys;  // from the command menu after WX.CPU ran, back to it
  int byte90;        // memory[90h] afterwards, before and after zurück
  int ip;
};

void PrintTo(const FinalCase& c, std::ostream* os) { *os << c.what; }

class UndoIsFinalTest : public ::testing::TestWithParam<FinalCase> {};

TEST_P(UndoIsFinalTest, ZurueckFindsNothingToUndo) {
  const FinalCase& c = GetParam();
  const std::string dir = MakeTempDir();
  // WX: A := 77h, B := 90h, MOV [B],A over the byte 11h. WY: 90h holds 55h,
  // and 05h is the second byte of MOV A,00.
  const std::string wx =
      WriteBytesFile(dir, "WX.CPU", Assemble("MOV A,77\nMOV B,90\nMOV [B],A\n90: 11\n"));
  WriteBytesFile(dir, "WY.CPU", Assemble("INC C\nINC C\nINC C\nMOV A,00\n90: 55\n"));
  RunOptions options;
  options.program = wx;
  HeadlessSession s(options);
  s.Send("ENTER ESC F3 F3 F3 F3");
  ASSERT_EQ(s.State()["memory"][0x90], 0x77);
  ASSERT_EQ(s.State()["current"][SlotIP], 6);

  s.Send(c.keys);
  const nlohmann::json before = s.State();
  EXPECT_EQ(before["memory"][0x90], c.byte90) << c.what;
  EXPECT_EQ(before["current"][SlotIP], c.ip) << c.what;
  s.Send("F8");
  const nlohmann::json after = s.State();
  EXPECT_EQ(after["memory"], before["memory"]) << c.what;
  EXPECT_EQ(after["current"], before["current"]) << c.what;
  const int ip = after["current"][SlotIP], end = after["memory"][0];
  EXPECT_TRUE(ip == end + 1 || !after["listing"][ip].get<std::string>().empty())
      << c.what << ": IP " << ip << " stands where no instruction starts";
}

INSTANTIATE_TEST_SUITE_P(
    FileActions, UndoIsFinalTest,
    ::testing::Values(
        // clang-format off
        FinalCase{"Laden", "LADEN", "ESC F2 F4 \"j\" \"wy\" ENTER ESC ESC F3", 0x55, 1},
        FinalCase{"Erstellen", "ERSTELLEN", "ESC F2 F2 \"j\" ENTER ESC F3", 0x00, 1},
        FinalCase{"DatenAendern", "DATEN ÄNDERN", "ESC F2 F3 F4 BKSP BKSP BKSP \"90:12\" ENTER ESC ESC F3", 0x12, 6},
        FinalCase{"Insertion", "insertion", "ESC F2 F3 F2 \"inc d\" ENTER ESC ESC F3", 0x77, 7},
        // clang-format on
        FinalCase{"Deletion", "deletion", "ESC F2 F3 F5 F3 ESC ESC F3", 0x77, 5}),
    [](const ::testing::TestParamInfo<FinalCase>& info) { return std::string(info.param.name); });

TEST(UndoIsFinal, AnExecutionAfterLadenIsUndoneAsBefore) {
  const std::string dir = MakeTempDir();
  const std::string wx = WriteBytesFile(dir, "WX.CPU", Assemble("MOV A,77\nMOV B,90\nMOV [B],A\n"));
  WriteBytesFile(dir, "WY.CPU", Assemble("MOV B,90\nMOV [B],A\n90: 55\n"));
  RunOptions options;
  options.program = wx;
  HeadlessSession s(options);
  s.Send("ENTER ESC F3 F3 ESC F2 F4 \"j\" \"wy\" ENTER ESC ESC F3 F3 F3");
  ASSERT_EQ(s.State()["memory"][0x90], 0x77);
  s.Send("F8");
  EXPECT_EQ(s.State()["memory"][0x90], 0x55);
  EXPECT_EQ(s.State()["current"][SlotIP], 3);
}

}  // namespace
