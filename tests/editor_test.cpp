// Editor: insertion and deletion with jump correction, DATEN ÄNDERN, the
// editor menu keys and the raw memory view.
#include "edit/editor.h"

#include <string>
#include <vector>

#include "control/history.h"
#include "control/menus.h"
#include "core/listing.h"
#include "core/machine.h"
#include "diagram/blocks.h"
#include "edit/files.h"
#include "edit/memwindows.h"
#include "help/help.h"
#include "platform/console.h"
#include "platform/graphics.h"
#include "screen/graphics_setup.h"
#include "screen/windows.h"
#include "support/simulator_test.h"
#include "ui/errors.h"

namespace {

using Bytes = std::vector<uint8_t>;

// The editor menu with what the command loop gives it: its help and the history.
const EditorHooks kHooks{EditorMenuHelp, RecordAction};

// Extends the shared fixture with two ways to check a result: the listing is compared with one
// rebuilt from the memory image, and a line of the code window is read back as pixels, so that two
// drawings can be compared without stating what they look like.
class EditorTest : public SimulatorTest {
 protected:
  // The moved and corrected entries must be what a rebuild from memory gives.
  void ExpectListingMatchesMemory() {
    // The copy has to come first: RebuildListing writes into the machine's own table, and without
    // the copy the loop would compare the rebuilt entries with themselves. Afterwards the machine
    // keeps the rebuilt listing, so checks of the edited one belong before this call.
    const ListingTable edited = Machine().listing;
    RebuildListing(Machine());
    for (unsigned a = 0; a < 128; ++a) EXPECT_EQ(edited[a], Machine().listing[a]) << "entry " << a;
  }
  // Device pixels of Codesegment line k's band.
  std::vector<int> CodeBand(int k) {
    std::vector<int> pixels;
    const int x0 = Origins().memory.x, y0 = Origins().memory.y;
    for (int y = ScaleY(y0 + 60 + 11 * k); y <= ScaleY(y0 + 70 + 11 * k); ++y)
      for (int x = ScaleX(x0 + 5) + 1; x < ScaleX(x0 + 173); ++x) pixels.push_back(GetPixel(x, y));
    return pixels;
  }
};

// Code bytes count from address 01h, since address 00h holds the program end; code[0] is therefore
// the byte at 01h, and ip and jump targets are addresses, not indexes.
struct InsertCase {
  const char* what;
  Bytes code;
  uint8_t ip;
  const char* typed;
  Bytes want;
  uint8_t wantIp;
};

// A target from the insertion point up to the old program end grows by the length of the new
// instruction; others stay. In the first jump row, DEC C goes in at 03h, the jump to 05h becomes a
// jump to 06h, and IP ends at 04h, behind the new byte. The typed instruction follows the same
// rule: JMP 02 typed at 02h is two bytes long and is stored with target 04h.
const InsertCase kInsertCases[] = {
    // clang-format off
    {"empty program takes 01h", {}, 1, "MOV A,00", {0x43, 0x00}, 3},
    {"empty program ignores IP", {}, 9, "INC B", {0x22}, 2},
    {"target behind the point moves", {0x1B, 0x05, 0x20, 0x22, 0x13, 0x01}, 3, "DEC C",
     {0x1B, 0x06, 0x2C, 0x20, 0x22, 0x13, 0x01}, 4},
    {"target in front of the point stays", {0x20, 0x13, 0x01}, 2, "MOV A,00",
     {0x20, 0x43, 0x00, 0x13, 0x01}, 4},
    {"target at the point moves along", {0x1B, 0x03, 0x20}, 3, "INC B", {0x1B, 0x04, 0x22, 0x20},
     4},
    {"target behind the old end stays", {0x1B, 0x90, 0x20}, 3, "INC B",
     {0x1B, 0x90, 0x22, 0x20}, 4},
    {"target just behind the old end stays", {0x1B, 0x04, 0x20}, 3, "INC B",
     {0x1B, 0x04, 0x22, 0x20}, 4},
    {"typed jump at the point is corrected", {0x20, 0x22}, 2, "JMP 02", {0x20, 0x1B, 0x04, 0x22},
     4},
    {"typed jump in front stays", {0x20, 0x22}, 2, "JMP 01", {0x20, 0x1B, 0x01, 0x22}, 4},
    {"append behind the last instruction", {0x20}, 2, "INC B", {0x20, 0x22}, 3},
    {"one-byte jump leaves the next opcode alone", {0x00, 0x03, 0x01}, 1, "INC A",
     {0x20, 0x00, 0x03, 0x02}, 2},
    {"stale IP behind the program appends", {0x20}, 0x30, "INC B", {0x20, 0x22}, 3},
    {"IP on a second byte inserts before its instruction", {0x43, 0x00}, 2, "INC A",
     {0x20, 0x43, 0x00}, 2},
    // clang-format on
};

// Drives InsertInstruction through each row and checks errors, bytes, IP and listing together,
// because an insertion has to keep all of them in step.
TEST_F(EditorTest, InsertionShiftsAndCorrectsJumps) {
  for (const InsertCase& c : kInsertCases) {
    SCOPED_TRACE(c.what);
    // The framework has already run the set-up once; repeating it per row keeps a row from
    // building on the bytes, IP and input of the one before.
    SetUp();
    SetCode(c.code, c.ip);
    Line(c.typed);
    Run(InsertInstruction);
    ExpectErrors({});
    EXPECT_EQ(Code(), c.want);
    EXPECT_EQ(Machine().current[SlotIP], c.wantIp);
    // Comes last because it replaces the machine's listing with the rebuilt one.
    ExpectListingMatchesMemory();
  }
}

// Input in lower case is listed in upper case. The instruction fills 01h and 02h, but only its
// first address carries text; the entry of the second byte stays empty, and the program end
// becomes 2.
TEST_F(EditorTest, InsertionIntoEmptyProgramListsOneEntry) {
  SetCode({});
  Line("mov a,00");
  Run(InsertInstruction);
  EXPECT_EQ(Machine().listing[1], "MOV A,00");
  EXPECT_EQ(Machine().listing[2], "");
  EXPECT_EQ(Machine().memory[0], 2);
}

TEST_F(EditorTest, RefusedInsertionsChangeNothing) {
  const Bytes full(0x7E, 0x20);  // program end 7Eh
  // Error 5 carries the typed line as its text, even when that is empty; error 6 carries none. In
  // the last row only 7Fh is still free, while MOV A,00 needs two bytes.
  struct Case {
    Bytes code;
    uint8_t ip;
    const char* typed;
    int error;
    const char* text;
  } cases[] = {
      {{0x20}, 2, "XYZ", 5, "XYZ"},
      {{0x20}, 2, "", 5, ""},
      {{0x20}, 2, "MOVX,1", 5, "MOVX,1"},
      {full, 0x7F, "MOV A,00", 6, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    SetUp();
    SetCode(c.code, c.ip);
    // Taken after SetCode and before the run, so that the later comparison covers the whole image
    // and listing, not just the bytes near IP.
    const auto memoryBefore = Machine().memory;
    const ListingTable listingBefore = Machine().listing;
    Line(c.typed);
    Run(InsertInstruction);
    ExpectErrors({{c.error, c.text}});
    EXPECT_EQ(Machine().memory, memoryBefore);
    EXPECT_EQ(Machine().listing, listingBefore);
    EXPECT_EQ(Machine().current[SlotIP], c.ip);
  }
}

TEST_F(EditorTest, FullCodesegmentTakesOneByteButWarnsForTwo) {
  SetCode(Bytes(0x7E, 0x20), 0x7F);
  Line("MOV A,00");
  Run(InsertInstruction);
  EXPECT_EQ(MenuLineTexts()[0], "Speicherplatz im Codesegment zu klein!  <Taste>");
  EXPECT_EQ(MenuLineTexts()[1], "");
  // INC B needs a single byte and fits into 7Fh, the last address of the Codesegment. IP then
  // stands at 80h, one past that segment.
  Line("INC B");
  Run(InsertInstruction);
  EXPECT_EQ(Machine().memory[0], 0x7F);
  EXPECT_EQ(Machine().memory[0x7F], 0x22);
  EXPECT_EQ(Machine().listing[0x7F], "INC B");
  EXPECT_EQ(Machine().current[SlotIP], 0x80);
}

// There is no expected IP here, because deletion leaves IP where it was; the test compares it with
// ip.
struct DeleteCase {
  const char* what;
  Bytes code;
  uint8_t ip;
  Bytes want;
};

// Targets behind the deleted instruction shrink by its length, and unlike insertion this includes
// targets beyond the program end: 90h becomes 8Fh after one byte and 8Eh after two. A jump to the
// deleted instruction keeps its number and so reaches whatever moved up. In the last row 00h has
// no operand; were the following 20h taken for a target, it would turn into 1Fh.
const DeleteCase kDeleteCases[] = {
    // clang-format off
    {"target behind the gap moves down", {0x1B, 0x05, 0x20, 0x22, 0x13, 0x01}, 3,
     {0x1B, 0x04, 0x22, 0x13, 0x01}},
    {"Datensegment target moves by one", {0x1B, 0x90, 0x20, 0x22}, 3, {0x1B, 0x8F, 0x22}},
    {"Datensegment target moves by two", {0x1B, 0x90, 0x43, 0x00, 0x22}, 3, {0x1B, 0x8E, 0x22}},
    {"jump to the deleted instruction keeps its target", {0x1B, 0x03, 0x20, 0x22}, 3,
     {0x1B, 0x03, 0x22}},
    {"deleting the last instruction", {0x20, 0x22}, 2, {0x20}},
    {"behind the last instruction nothing happens", {0x20}, 2, {0x20}},
    {"one-byte jump leaves the next opcode alone", {0x20, 0x00, 0x20, 0x22}, 1,
     {0x00, 0x20, 0x22}},
    // clang-format on
};

TEST_F(EditorTest, DeletionShiftsAndCorrectsJumps) {
  for (const DeleteCase& c : kDeleteCases) {
    SCOPED_TRACE(c.what);
    SetUp();
    SetCode(c.code, c.ip);
    Run(DeleteInstruction);
    EXPECT_EQ(Code(), c.want);
    EXPECT_EQ(Machine().current[SlotIP], c.ip);
    // Walks the addresses between the new and the old program end. Going from five bytes to three
    // checks 04h and 05h; when nothing was deleted the loop does not run.
    for (std::size_t a = c.want.size() + 1; a <= c.code.size(); ++a) {
      EXPECT_EQ(Machine().memory[a], 0) << "freed byte " << a;
      EXPECT_EQ(Machine().listing[a], "") << "freed entry " << a;
    }
    ExpectListingMatchesMemory();
  }
}

// A loaded file may claim a program end in the Datensegment: the editor keeps
// to the Codesegment and never touches the data or the table's bounds.
TEST_F(EditorTest, ProgramEndAboveCodesegmentStaysInBounds) {
  SetCode(Bytes(0x7F, 0x20));
  Machine().memory[0] = 0x90;
  // A fill value unlike the code and unlike zero makes a stray write to the Datensegment visible.
  for (int a = 0x80; a < 0x100; ++a) Machine().memory[a] = 0xAA;
  RebuildListing(Machine());
  Run(DeleteInstruction);
  // The claimed end 90h is treated as 7Fh, and deleting one byte leaves 7Eh. The vacated 7Fh must
  // be zero; AAh there would mean that data had been pulled down from 80h.
  EXPECT_EQ(Machine().memory[0], 0x7E);
  EXPECT_EQ(Machine().memory[0x7F], 0x00);
  for (int a = 0x80; a < 0x100; ++a) ASSERT_EQ(Machine().memory[a], 0xAA) << a;

  // With the end claimed at 90h again, even a one-byte insertion is refused with error 6.
  Machine().memory[0] = 0x90;
  Line("INC B");
  Run(InsertInstruction);
  ExpectErrors({{6, ""}});

  // Here IP itself lies in the Datensegment, and neither deleting nor either of the two drawing
  // routines may alter the byte under it.
  Machine().current[SlotIP] = 0x85;
  Run(DeleteInstruction);
  Run(RefreshCodeWindow);
  Run(ShowRawCode);
  EXPECT_EQ(Machine().memory[0x85], 0xAA);
}

struct DataCase {
  const char* entry;  // typed after the preset has been erased
  int error;          // 0: accepted
  const char* errorText;
  uint8_t address;
  uint8_t value;
  uint8_t nextPreset;
};

// After an accepted entry the preset moves to the next address and wraps from FFh to 80h, staying
// in the Datensegment. A refused entry leaves it at A0h. A well-formed address below 80h gives
// error 7 without text, a malformed entry error 18 with the text typed.
const DataCase kDataCases[] = {
    // clang-format off
    {"90:34", 0, "", 0x90, 0x34, 0x91},
    {"FF:12", 0, "", 0xFF, 0x12, 0x80},
    {"7F:00", 7, "", 0, 0, 0xA0},
    {"8G:00", 18, "8G:00", 0, 0, 0xA0},
    {"80-12", 18, "80-12", 0, 0, 0xA0},
    {"80:1", 18, "80:1", 0, 0, 0xA0},
    {"", 18, "", 0, 0, 0xA0},
    // clang-format on
};

TEST_F(EditorTest, ChangeDataAcceptsOnlyDatensegmentEntries) {
  for (const DataCase& c : kDataCases) {
    SCOPED_TRACE(c.entry);
    SetUp();
    SetCode({0x20});
    DataPresetAddress() = 0xA0;
    const auto before = Machine().memory;
    // Removes the three characters of the preset, "A0:", so that the row's entry stands alone.
    Backspaces(3);
    Line(c.entry);
    Run(ChangeData);
    if (c.error == 0) {
      ExpectErrors({});
      // Changing one byte in a copy of the old image and comparing everything also proves that no
      // other byte was written.
      auto want = before;
      want[c.address] = c.value;
      EXPECT_EQ(Machine().memory, want);
    } else {
      ExpectErrors({{c.error, c.errorText}});
      EXPECT_EQ(Machine().memory, before);
    }
    EXPECT_EQ(DataPresetAddress(), c.nextPreset);
  }
}

TEST_F(EditorTest, ChangeDataOffersThePresetAddress) {
  SetCode({0x20});
  DataPresetAddress() = 0xC8;
  // Only the value is typed; together with the preset the entry reads C8:55.
  Line("55");
  Run(ChangeData);
  ASSERT_FALSE(console.menuLinesSeen.empty());
  EXPECT_EQ(console.menuLinesSeen.front()[1], "C8:_");
  EXPECT_EQ(Machine().memory[0xC8], 0x55);
  EXPECT_EQ(DataPresetAddress(), 0xC9);
}

TEST_F(EditorTest, MenuRefusesWithoutProgram) {
  // Starts as true, so that the false expected below can only come from EditorMenu.
  bool wroteMenu = true;
  Run([&] { wroteMenu = EditorMenu(kHooks); });
  ExpectErrors({{4, ""}});
  EXPECT_FALSE(wroteMenu);
}

// Starts from an empty program, which the menu accepts, unlike having no program at all. The two
// F2 insertions put MOV A,00 at 01h and INC A at 03h, leaving IP at 04h. F7, F8 and F5 have to
// bring it to 03h, because F3 then removes INC A and keeps IP there. The backspaces clear the
// preset before 81:07 is typed.
TEST_F(EditorTest, MenuKeysEditAtIp) {
  SetCode({});
  Ext(Key::F2);
  Line("MOV A,00");
  Ext(Key::F2);
  Line("INC A");
  Ext(Key::F7);
  Ext(Key::F8);
  Ext(Key::F5);
  Ext(Key::F3);
  Ext(Key::F4);
  Backspaces(3);
  Line("81:07");
  Plain(Key::Esc);
  Run([] { EditorMenu(kHooks); });
  ExpectErrors({});
  EXPECT_EQ(Code(), (Bytes{0x43, 0x00}));
  EXPECT_EQ(Machine().memory[0x81], 0x07);
  EXPECT_EQ(Machine().current[SlotIP], 3);
  ASSERT_FALSE(console.menuLinesSeen.empty());
  EXPECT_EQ(console.menuLinesSeen.back()[0],
            "<F1> Hilfe   <F2> Befehl   <F3> Löschen   <F4> Daten   <F5> <-IP-> <F6>");
  EXPECT_EQ(console.menuLinesSeen.back()[1], "** Editormenue **   <ESC> Dateiverwaltung");
}

TEST_F(EditorTest, HiddenKeysRebuildAndShowRawBytes) {
  SetCode({0x20});
  DrawMemoryBlock(1, 200, 65);
  Machine().memory[1] = 0x22;  // changed behind the listing's back
  Ext(Key::F9);
  Ext(Key::F10);
  Plain(Key::Esc);
  Run([] { EditorMenu(kHooks); });
  EXPECT_EQ(Machine().listing[1], "INC B");
  // F10 left the raw byte view: line 6 is address 02h, not a no-instruction line.
  const std::vector<int> shown = CodeBand(6);
  // Draws the expected line over the same band; the pixels saved before must equal the result.
  DrawCodeLine(false, 6, 0x02, 0x00, "");
  EXPECT_EQ(CodeBand(6), shown);
}

TEST_F(EditorTest, RawCodeShowsSingleBytesAroundIp) {
  SetCode({0x43, 0x0C, 0x20});
  DrawMemoryBlock(1, 455, 65);
  RefreshCodeWindow();
  // Saved from the instruction view as a counter-check: the raw line must match the hand-drawn 0Ch
  // at 02h and also differ from this one, or the match would prove nothing.
  const std::vector<int> instructionLine = CodeBand(6);
  ShowRawCode();
  const std::vector<int> rawLine = CodeBand(6);
  DrawCodeLine(false, 6, 0x02, 0x0C, "");
  EXPECT_EQ(rawLine, CodeBand(6));
  EXPECT_NE(rawLine, instructionLine);

  for (uint8_t ip : {uint8_t{0x02}, uint8_t{0xFE}}) {  // addresses wrap around the image
    Machine().current[SlotIP] = ip;
    ShowRawCode();
  }
}

}  // namespace
