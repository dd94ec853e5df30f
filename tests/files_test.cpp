// Program files: the DIRECTORY/SUCHEN dialog, LADEN, SPEICHERN and
// ERSTELLEN, on temporary directories.
#include "edit/files.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "app/frames.h"
#include "app/keyscript.h"
#include "app/png.h"
#include "app/session.h"
#include "app/state_json.h"
#include "control/menus.h"
#include "core/listing.h"
#include "core/machine.h"
#include "edit/editor.h"
#include "platform/console.h"
#include "platform/dosfiles.h"
#include "platform/graphics.h"
#include "screen/graphics_setup.h"
#include "screen/windows.h"
#include "support/acting_user.h"
#include "support/program_files.h"
#include "support/simulator_test.h"
#include "ui/errors.h"

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<uint8_t>;

// A recognisable image: program end 5, JMP 04 / INC B / JNZ 01, data in the Datensegment.
Bytes SampleImage() {
  Bytes image(256, 0);
  const Bytes code = {0x05, 0x1B, 0x04, 0x22, 0x13, 0x01};
  std::copy(code.begin(), code.end(), image.begin());
  // Keeps the low byte of the product: 80h gives 80h, 81h gives 87h. As 7 is odd, the 128 data
  // bytes all differ, so a shifted or swapped byte is noticed.
  for (int a = 0x80; a < 0x100; ++a) image[a] = static_cast<uint8_t>(a * 7);
  return image;
}

// Gives each test an empty directory of its own as the current one. A test first queues the keys
// (Line, Plain, Backspaces), then Run calls the dialog that consumes them, and ExpectErrors
// compares the error windows that appeared. The keys must match the questions in number and order.
class FilesTest : public SimulatorTest {
 protected:
  void SetUp() override {
    SimulatorTest::SetUp();
    // mkdtemp writes the chosen name into this array, so it has to be writable and cannot be a
    // pointer to a literal.
    char pattern[] = "/tmp/cpusim-files-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    // The slash at the end lets dir + name form a path and matches the form in which
    // CurrentDirectory is compared.
    dir = std::string(pattern) + "/";
    CurrentDirectory() = dir;
  }
  void TearDown() override {
    // FailedWriteIsReportedAndKeepsTheOldFile leaves its fault set, so it is cleared here before
    // another test writes a file.
    SetWriteFaultForTesting(0);
    std::error_code ignored;
    // Some tests change the mode of the directory. The owner's rights are restored before removal,
    // and the error_code forms keep a failure here from throwing.
    fs::permissions(dir, fs::perms::owner_all, ignored);
    fs::remove_all(dir, ignored);
    SimulatorTest::TearDown();
  }

  void WriteFile(const std::string& name, const Bytes& bytes) {
    std::ofstream out(dir + name, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
  }
  // A file that is missing reads as an empty vector, so comparing it with an image fails instead
  // of throwing.
  Bytes ReadFile(const std::string& name) {
    std::ifstream in(dir + name, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
  }
  Bytes Memory() const { return Bytes(Machine().memory.begin(), Machine().memory.end()); }

  // An old program in memory that a refused load must keep.
  void HoldOldProgram() {
    SetCode({0x20, 0x22});
    // Seven characters long: the Backspaces(7) in the save tests erase exactly this name from the
    // preset path and leave the directory.
    CurrentFileName() = "OLD.CPU";
    CurrentDirectory() = dir;
  }

  // A fresh start with a new directory, for one case of a table.
  void Restart() {
    // The directory gets a new name, so files, modes and paths of the previous case are gone.
    // Callers must write their files and read dir again afterwards. The TearDown run by the
    // framework removes the last directory.
    TearDown();
    SetUp();
  }

  std::string dir;
};

// The file is written in lower case and typed without extension, yet it is found and shown as
// TEST.CPU. Loading sets IP to 1 and the data preset address to 80h, while A keeps its 5Ah.
TEST_F(FilesTest, LoadReadsImageAndResetsEditorState) {
  WriteFile("test.cpu", SampleImage());
  Machine().current[SlotA] = 0x5A;
  Machine().current[SlotIP] = 4;
  DataPresetAddress() = 0x93;
  Line("TEST");
  Plain(Key::Esc);
  Run(LoadProgram);
  ExpectErrors({});
  EXPECT_EQ(Memory(), SampleImage());
  EXPECT_EQ(CurrentFileName(), "TEST.CPU");
  EXPECT_EQ(CurrentDirectory(), dir);
  EXPECT_EQ(Machine().current[SlotIP], 1);
  EXPECT_EQ(Machine().current[SlotA], 0x5A);
  EXPECT_EQ(DataPresetAddress(), 0x80);
  EXPECT_EQ(Machine().listing[1], "JMP 04");
  EXPECT_EQ(Machine().listing[3], "INC B");
  EXPECT_EQ(Origins().memory.x, 200);
  // menuLinesSeen holds the menu lines as they were at each wait for a key. The last entry is the
  // screen at the wait that the ESC answered.
  EXPECT_EQ(console.menuLinesSeen.back()[1], "Die Datei wurde geladen !    <ESC>");
  EXPECT_FALSE(ProgramChangedSinceFileOp());
}

// Whatever the reason for a refusal, memory, listing, file name and directory must all stay as
// they were. The sizes 255 and 257 sit on either side of the only accepted length, 256.
TEST_F(FilesTest, RefusedLoadsKeepTheOldProgram) {
  struct Case {
    const char* what;
    const char* fileName;  // written into the directory, "" for none
    Bytes content;
    const char* typed;
    int error;
    std::string text;
    int openFault = 0;  // errno the open fails with
  } cases[] = {
      {"255 bytes", "TEST.CPU", Bytes(255, 1), "TEST", 9, "TEST.CPU"},
      {"257 bytes", "TEST.CPU", Bytes(257, 1), "TEST", 9, "TEST.CPU"},
      {"missing file", "", {}, "TEST", 10, "TEST.CPU"},
      {"missing directory", "", {}, "NODIR/TEST", 1, ""},
      {"drive not ready", "TEST.CPU", SampleImage(), "TEST", 2, "", EIO},
      {"a FIFO", "", {}, "PIPE", 11, "5"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Restart();
    if (*c.fileName) WriteFile(c.fileName, c.content);
    // The pipe is made after Restart because it has to lie in the new directory.
    if (std::string(c.what) == "a FIFO") {
      ASSERT_EQ(mkfifo((dir + "PIPE.CPU").c_str(), 0644), 0);
    }
    HoldOldProgram();
    const Bytes before = Memory();
    const ListingTable listingBefore = Machine().listing;
    // Answers the question that comes first because a program is in memory. Without this key the
    // first typed letter would be taken as the answer.
    Plain('j');
    Line(c.typed);
    // Set only around the call, so that neither the checks nor the next case meet the fault.
    SetReadFaultForTesting(c.openFault);
    Run(LoadProgram);
    SetReadFaultForTesting(0);
    // Error 1 shows the full path. The table is built before Restart changes dir, so this text has
    // to be put together here.
    ExpectErrors({{c.error, c.error == 1 ? dir + "NODIR/TEST.CPU" : c.text}});
    EXPECT_EQ(Memory(), before);
    EXPECT_EQ(Machine().listing, listingBefore);
    EXPECT_EQ(CurrentFileName(), "OLD.CPU");
    EXPECT_EQ(CurrentDirectory(), dir);
  }
}

// The read-only attribute is the file's own mode without any write bit: LADEN
// and SPEICHERN refuse it with DOS code 5. A file unwritable only through its
// owner or its medium still loads; SPEICHERN onto another user's file is refused.
TEST_F(FilesTest, OnlyAFileWithoutWriteBitsIsRefusedByLoad) {
  // Each case loads the file and, except on the write-protected medium, then tries to save over
  // it. The columns separate the file's own mode from the other reasons why it cannot be written.
  struct Case {
    const char* what;
    mode_t mode;
    bool otherUser;       // read and saved as a user who does not own the file
    bool readOnlyMedium;  // the file lies on a write-protected medium
    bool loads;
  } cases[] = {
      {"no write bit in the file's own mode", 0444, false, false, false},
      {"another user's file", 0644, true, false, true},
      {"a write-protected medium", 0644, false, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Only root can act as another user here.
    if (c.otherUser && !CanActAsAnotherUser()) continue;
    Restart();
    WriteFile("TEST.CPU", SampleImage());
    ASSERT_EQ(chmod((dir + "TEST.CPU").c_str(), c.mode), 0);
    // mkdtemp creates the directory for its owner alone. Another user needs these bits to enter
    // and list it.
    ASSERT_EQ(chmod(dir.c_str(), 0755), 0);
    {
      // The block limits the change of user to the dialog, so the checks and the removal of files
      // run as the original user. With geteuid() the user stays the same.
      ActingUser user(c.otherUser ? NobodyUid : geteuid());
      SetReadOnlyMediumForTesting(c.readOnlyMedium);
      Line("TEST");
      if (c.loads) Plain(Key::Esc);  // leaves the "geladen" line
      Run(LoadProgram);
      SetReadOnlyMediumForTesting(false);
    }
    if (c.loads) {
      ExpectErrors({});
      EXPECT_EQ(Memory(), SampleImage());
      EXPECT_EQ(CurrentFileName(), "TEST.CPU");
    } else {
      ExpectErrors({{11, "5"}});
      // Restart left the memory empty and no old program was set up yet, so a refused load must
      // leave it without a program.
      EXPECT_FALSE(ProgramInMemory());
    }
    if (c.readOnlyMedium) continue;
    HoldOldProgram();
    {
      ActingUser user(c.otherUser ? NobodyUid : geteuid());
      Backspaces(7);
      Line("TEST");
      Run([] { EXPECT_FALSE(SaveProgram()); });
    }
    // The error list keeps growing within a case. Where the load was already refused, the refused
    // save adds a second entry.
    if (c.loads)
      ExpectErrors({{11, "5"}});
    else
      ExpectErrors({{11, "5"}, {11, "5"}});
    EXPECT_EQ(ReadFile("TEST.CPU"), SampleImage());
  }
}

// A file cut short by another program between its length check and the read
// is refused with the disk read error: nothing is loaded, no zeros fill the rest.
TEST_F(FilesTest, AFileThatShrinksWhileLoadedIsRefused) {
  // Nothing left, half left and one byte short: each length below 256 must be refused, including
  // the one that lacks only the final byte.
  for (const off_t left : {0, 128, 255}) {
    SCOPED_TRACE(left);
    Restart();
    WriteFile("TEST.CPU", SampleImage());
    HoldOldProgram();
    const Bytes before = Memory();
    // The hook runs after the length has been accepted and before the bytes are read, which makes
    // the otherwise rare timing repeatable.
    SetBeforeReadForTesting(
        [left](const std::string& path) { EXPECT_EQ(truncate(path.c_str(), left), 0); });
    Plain('j');
    Line("TEST");
    Run(LoadProgram);
    SetBeforeReadForTesting({});
    // 100 is the DOS code for a disk read error, unlike the code 5 of a refused access.
    ExpectErrors({{11, "100"}});
    EXPECT_EQ(Memory(), before);
    EXPECT_EQ(CurrentFileName(), "OLD.CPU");
  }
}

// Only the answer is queued for each dialog, no file name, so both must return straight after it.
TEST_F(FilesTest, AnsweringNoKeepsTheProgramInMemory) {
  WriteFile("TEST.CPU", SampleImage());
  HoldOldProgram();
  const Bytes before = Memory();
  Plain('J');  // only the lower-case j is yes
  Run(LoadProgram);
  Plain('n');
  Run(CreateProgram);
  EXPECT_EQ(Memory(), before);
  EXPECT_EQ(CurrentFileName(), "OLD.CPU");
}

// A foreign extension is reported with error 3 and replaced, after which the load goes on. The
// single ESC answers the closing message of that load.
TEST_F(FilesTest, WrongExtensionIsCorrected) {
  WriteFile("TEST.CPU", SampleImage());
  Line("TEST.TXT");
  Plain(Key::Esc);
  Run(LoadProgram);
  ExpectErrors({{3, ".CPU"}});
  EXPECT_EQ(CurrentFileName(), "TEST.CPU");
  EXPECT_EQ(Memory(), SampleImage());
}

TEST_F(FilesTest, DirectoryListsAtMostSixteenNames) {
  std::set<std::string> names;
  for (int i = 0; i < 20; ++i) {
    // Names run from P10.CPU to P29.CPU, twenty in all, four more than the rows can show.
    const std::string name = "P" + std::to_string(10 + i) + ".CPU";
    WriteFile(name, SampleImage());
    names.insert(name);
  }
  WriteFile("OTHER.TXT", SampleImage());
  Line("");  // the preset is the directory alone: cancels
  SelectedFile selected;
  Run([&] { selected = SelectFile(dir); });
  EXPECT_EQ(selected.name, "");
  ASSERT_EQ(console.menuLinesSeen.size(), 1u);
  const auto& rows = console.menuLinesSeen[0];
  EXPECT_EQ(rows[5], "DIRECTORY  " + dir + "*.CPU :");
  std::set<std::string> listed;
  // Rows 6 to 21 are the sixteen name rows. Each must hold a known name, and the set size of 16
  // below rules out repeats. Which sixteen appear, and in what order, is left open.
  for (int row = 6; row <= 21; ++row) {
    EXPECT_EQ(names.count(rows[row]), 1u) << "row " << row << ": " << rows[row];
    listed.insert(rows[row]);
  }
  EXPECT_EQ(listed.size(), 16u);
  EXPECT_EQ(rows[0], "SUCHEN: Geben Sie den Pfad mit Dateinamen ein !");
  EXPECT_EQ(rows[3], "*.CPU lädt das aktuelle Directory, zum Abbrechen Namen weglassen");
  EXPECT_EQ(rows[1], dir + "_");
}

// The folder is created as "sub" and typed as "SUB", and the path keeps the typed spelling.
// Entering the star does not close the dialog: it lists that folder and leaves its path in the
// entry, so "ONE" is enough to finish.
TEST_F(FilesTest, StarListsTheTypedDirectory) {
  fs::create_directory(dir + "sub");
  WriteFile("sub/ONE.CPU", SampleImage());
  Line("SUB/*");
  Line("ONE");
  SelectedFile selected;
  Run([&] { selected = SelectFile(dir); });
  // One wait per keystroke: the second listing is on screen from the seventh on.
  ASSERT_EQ(console.menuLinesSeen.size(), 10u);
  EXPECT_EQ(console.menuLinesSeen[0][8], "Keine *.CPU - Datei gefunden");
  EXPECT_EQ(console.menuLinesSeen[6][5], "DIRECTORY  " + dir + "SUB/*.CPU :");
  EXPECT_EQ(console.menuLinesSeen[6][6], "ONE.CPU");
  EXPECT_EQ(console.menuLinesSeen[6][8], "");
  EXPECT_EQ(console.menuLinesSeen[6][1], dir + "SUB/_");
  EXPECT_EQ(selected.fullPath, dir + "SUB/ONE.CPU");
  EXPECT_EQ(selected.dir, dir + "SUB/");
  EXPECT_EQ(selected.name + selected.ext, "ONE.CPU");
}

// The start-up name is put behind the directory in the entry, so ENTER alone accepts it. A missing
// directory is reported, but the dialog still opens and returns the name.
TEST_F(FilesTest, StartupNameIsOfferedAndMissingDirectoryReported) {
  StartupName() = "PROG";
  Line("");
  SelectedFile selected;
  Run([&] { selected = SelectFile(dir + "gone/"); });
  ExpectErrors({{1, dir + "gone/*.CPU"}});
  EXPECT_EQ(console.menuLinesSeen[0][1], dir + "gone/PROG_");
  EXPECT_EQ(selected.name, "PROG");
}

// Paths far beyond the old 40-character entry and 79-character path limits.
TEST_F(FilesTest, LongPathsAreKeptWhole) {
  // This part alone has 47 characters, already more than an entry of 40 would hold, before the
  // temporary directory is put in front of it.
  const std::string deep = "Schule/Informatik/Programme/Klasse10/Halbjahr2/";
  fs::create_directories(dir + deep);
  WriteFile(deep + "LANGERNAME.CPU", SampleImage());
  CurrentDirectory() = dir + deep;
  // The preset already holds the whole directory, so only the name is typed.
  Line("LANGERNAME");
  Plain(Key::Esc);
  Run(LoadProgram);
  ExpectErrors({});
  EXPECT_EQ(CurrentDirectory(), dir + deep);
  EXPECT_EQ(CurrentFileName(), "LANGERNAME.CPU");
  EXPECT_EQ(Memory(), SampleImage());
}

TEST_F(FilesTest, SaveWritesImageAndLoadGivesItBack) {
  SetCode({0x43, 0x0C, 0x20, 0x1B, 0x01});
  Machine().memory[0xA0] = 0x77;
  CurrentFileName() = "NONAME.CPU";
  const Bytes saved = Memory();
  const ListingTable listing = Machine().listing;
  // Erases the ten characters of NONAME.CPU and keeps the directory in front of it.
  Backspaces(10);
  Line("RUND");
  Plain(Key::Esc);
  bool written = false;
  Run([&] { written = SaveProgram(); });
  EXPECT_TRUE(written);
  EXPECT_EQ(ReadFile("RUND.CPU"), saved);
  EXPECT_EQ(CurrentFileName(), "RUND.CPU");
  EXPECT_EQ(console.menuLinesSeen.back()[1], "Die Datei wurde gespeichert!   <ESC>");
  EXPECT_FALSE(ProgramChangedSinceFileOp());

  // Memory and listing are emptied so that the equality checked below can only come from what the
  // load read.
  Machine().memory.fill(0);
  ResetListing(Machine());
  Plain('j');
  Line("RUND");
  Plain(Key::Esc);
  Run(LoadProgram);
  EXPECT_EQ(Memory(), saved);
  EXPECT_EQ(Machine().listing, listing);
}

// The existing file is no valid image, with 300 bytes, yet saving still asks. The upper-case J
// counts as no and leaves file and current name alone. After the lower-case j the file has exactly
// 256 bytes, so no tail of the longer one remains.
TEST_F(FilesTest, SaveOverExistingFileAsksFirst) {
  WriteFile("TEST.CPU", Bytes(300, 9));
  HoldOldProgram();
  Backspaces(7);  // the preset ends in OLD.CPU
  Line("TEST");
  Plain('J');
  Run([] { EXPECT_FALSE(SaveProgram()); });
  EXPECT_EQ(ReadFile("TEST.CPU"), Bytes(300, 9));
  EXPECT_EQ(CurrentFileName(), "OLD.CPU");

  Backspaces(7);
  Line("TEST");
  Plain('j');
  Plain(Key::Esc);
  Run([] { EXPECT_TRUE(SaveProgram()); });
  EXPECT_EQ(ReadFile("TEST.CPU"), Memory());
  EXPECT_EQ(ReadFile("TEST.CPU").size(), 256u);
  EXPECT_EQ(CurrentFileName(), "TEST.CPU");
}

// In a sticky shared folder another user's file that one may write is saved
// over, into the file itself: its owner stays.
TEST_F(FilesTest, SaveOverAnotherUsersWritableFileInAStickyFolder) {
  if (!CanActAsAnotherUser()) GTEST_SKIP() << "only root can make another user's file here";
  WriteFile("TEST.CPU", SampleImage());
  // Others may write the file, but the sticky bit set on the folder next lets them neither delete
  // nor rename it. Saving by putting a new file in its place would therefore fail for this user.
  ASSERT_EQ(chmod((dir + "TEST.CPU").c_str(), 0666), 0);
  ASSERT_EQ(chmod(dir.c_str(), 01777), 0);
  HoldOldProgram();
  {
    ActingUser user(NobodyUid);
    Backspaces(7);
    Line("TEST");
    Plain('j');
    Plain(Key::Esc);
    Run([] { EXPECT_TRUE(SaveProgram()); });
  }
  ExpectErrors({});
  EXPECT_EQ(ReadFile("TEST.CPU"), Memory());
  struct stat st;
  ASSERT_EQ(stat((dir + "TEST.CPU").c_str(), &st), 0);
  // The file was made by root. An unchanged owner shows that the bytes went into the existing file
  // and not into a new one created by the acting user.
  EXPECT_EQ(st.st_uid, 0u);
  EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1)
      << "no temporary file left behind";
}

// Each name must be refused before anything changes: the current name and directory stay, and the
// test directory remains empty. That covers names that are empty, that hold wildcards, and that
// point to a place where no file can be created.
TEST_F(FilesTest, RefusedSavesWriteNothing) {
  struct Case {
    const char* what;
    std::string typed;  // after the preset has been erased
    int error;
    std::string text;  // what the error window shows; "@" stands for the directory
  } cases[] = {
      {"empty name", "", 8, ""},
      {"only a directory", "X/", 8, ""},
      {"missing directory", "NODIR/TEST", 1, "@NODIR/TEST.CPU"},
      {"star in the name", "TE*T", 1, "@TE*T.CPU"},
      {"question mark in the name", "TE?T.CPU", 1, "@TE?T.CPU"},
      {"a directory that takes no file", "/proc/TEST", 11, "5"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Restart();
    HoldOldProgram();
    // A path that starts with a slash has to replace the whole entry, so the preset directory is
    // erased as well as the seven characters of OLD.CPU. An empty string yields a zero character
    // here and takes the first branch.
    if (c.typed[0] != '/')
      Backspaces(7);
    else
      Backspaces(static_cast<int>(dir.size()) + 7);
    Line(c.typed);
    Run([] { EXPECT_FALSE(SaveProgram()); });
    const std::string text = c.text[0] == '@' ? dir + c.text.substr(1) : c.text;
    ExpectErrors({{c.error, text}});
    EXPECT_EQ(CurrentFileName(), "OLD.CPU");
    EXPECT_EQ(CurrentDirectory(), dir);
    EXPECT_TRUE(fs::is_empty(dir));
  }
}

// No keys are queued: with an empty memory the refusal, error 4, has to come before any name is
// asked for.
TEST_F(FilesTest, SaveWithoutProgramIsRefused) {
  Run([] { EXPECT_FALSE(SaveProgram()); });
  ExpectErrors({{4, ""}});
}

// The overwrite has been confirmed when the disk turns out to be full. The old file must survive
// whole, the current name must not move to TEST.CPU, and the program still counts as changed, so
// the user is not led to think it was saved.
TEST_F(FilesTest, FailedWriteIsReportedAndKeepsTheOldFile) {
  WriteFile("TEST.CPU", SampleImage());
  HoldOldProgram();
  Machine().memory[0x90] = 0x42;
  SetWriteFaultForTesting(ENOSPC);
  Backspaces(7);
  Line("TEST");
  Plain('j');
  Run([] { EXPECT_FALSE(SaveProgram()); });
  // 101 is the DOS code for a disk write error.
  ExpectErrors({{11, "101"}});
  EXPECT_EQ(ReadFile("TEST.CPU"), SampleImage());
  EXPECT_EQ(CurrentFileName(), "OLD.CPU");
  EXPECT_EQ(CurrentDirectory(), dir);
  EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1)
      << "no temporary file left behind";
  EXPECT_TRUE(ProgramChangedSinceFileOp());
}

TEST_F(FilesTest, SaveCorrectsTheExtension) {
  HoldOldProgram();
  Backspaces(7);
  // Error 3 corrects the extension and saving goes on, so the file appears as NEU.CPU.
  Line("NEU.TXT");
  Plain(Key::Esc);
  Run([] { EXPECT_TRUE(SaveProgram()); });
  ExpectErrors({{3, ".CPU"}});
  EXPECT_EQ(ReadFile("NEU.CPU"), Memory());
}

// A name as long as the file system allows: the whole entry is the name, in the current directory.
TEST_F(FilesTest, TheLongestNameSaves) {
  const long longest = pathconf(dir.c_str(), _PC_NAME_MAX);
  // pathconf returns -1 when it has no limit to give, which this also catches.
  ASSERT_GE(longest, 12);
  // Four characters are kept free for ".CPU": with a limit of 255 the typed name has 251 letters
  // and the complete file name exactly 255.
  const std::string name(static_cast<std::size_t>(std::min(longest, 255L)) - 4, 'N');
  const std::string cwd = GetDir();
  ASSERT_EQ(chdir(dir.c_str()), 0);
  HoldOldProgram();
  // Without a directory the entry consists of the name alone, and the file goes to the working
  // directory, which was moved to dir above.
  CurrentDirectory() = "";
  Backspaces(7);
  Line(name);
  Plain(Key::Esc);
  Run([] { EXPECT_TRUE(SaveProgram()); });
  // The working directory belongs to the whole process. It is set back before the checks, so a
  // failure there cannot leave it in a folder that TearDown removes.
  ASSERT_EQ(chdir(cwd.c_str()), 0);
  ExpectErrors({});
  EXPECT_EQ(ReadFile(name + ".CPU"), Memory());
}

TEST_F(FilesTest, CreateRefusesANameWithWildcards) {
  for (const char* typed : {"NE*", "N?U.CPU", "A*/NEU"}) {
    SCOPED_TRACE(typed);
    Restart();
    HoldOldProgram();
    const Bytes before = Memory();
    Plain('j');
    // The entry of this dialog is preset with NONAME, without directory or extension, hence six
    // characters where saving needs seven or more.
    Backspaces(6);
    Line(typed);
    Run(CreateProgram);
    std::string d, n, e;
    FSplit(typed, d, n, e);
    ExpectErrors({{1, d + n + ".CPU"}});
    EXPECT_EQ(Memory(), before);
    EXPECT_EQ(CurrentFileName(), "OLD.CPU");
  }
}

// Creating empties the 256 bytes and the listing and puts IP and the data preset address back to 1
// and 80h, but keeps the registers such as A. The new program counts as unchanged until the first
// byte differs.
TEST_F(FilesTest, CreateStartsAnEmptyProgram) {
  HoldOldProgram();
  Machine().current[SlotA] = 0x5A;
  DataPresetAddress() = 0x99;
  Plain('j');
  Line("");  // preset NONAME
  Run(CreateProgram);
  EXPECT_EQ(CurrentFileName(), "NONAME.CPU");
  EXPECT_EQ(CurrentDirectory(), dir);
  EXPECT_EQ(Memory(), Bytes(256, 0));
  EXPECT_EQ(Machine().listing, ListingTable{});
  EXPECT_EQ(Machine().current[SlotIP], 1);
  EXPECT_EQ(Machine().current[SlotA], 0x5A);
  EXPECT_EQ(DataPresetAddress(), 0x80);
  EXPECT_FALSE(ProgramChangedSinceFileOp());
  Machine().memory[0x80] = 1;
  EXPECT_TRUE(ProgramChangedSinceFileOp());
}

// Creating only sets name and directory; the test makes no /WORK folder and expects no error about
// it. In the second half an empty name cancels even after the j, and both the program and its name
// stay.
TEST_F(FilesTest, CreateTakesATypedDirectoryAndIgnoresAnEmptyName) {
  Backspaces(6);
  Line("/WORK/NEU.TXT");
  Run(CreateProgram);
  ExpectErrors({{3, ".CPU"}});
  EXPECT_EQ(CurrentFileName(), "NEU.CPU");
  EXPECT_EQ(CurrentDirectory(), "/WORK/");

  Machine().memory[0x80] = 3;
  Plain('j');
  Backspaces(6);
  Line("");
  Run(CreateProgram);
  EXPECT_EQ(CurrentFileName(), "NEU.CPU");
  EXPECT_EQ(Machine().memory[0x80], 3);
}

// The whole program: create a program in a typed directory, edit it, save it, load it back.
TEST(FileScenario, CreateEditSaveAndLoadThroughTheMenus) {
  char pattern[] = "/tmp/cpusim-scenario-XXXXXX";
  ASSERT_NE(mkdtemp(pattern), nullptr);
  const std::string dir = pattern;
  {
    // The inner block ends the session before the directory is removed.
    HeadlessSession session;
    // The six BKSP erase the preset NONAME before the full path is typed. The instructions go in
    // between, and F5 with ENTER saves under the name given at creation.
    session.Send("F2 F2 BKSP BKSP BKSP BKSP BKSP BKSP \"" + dir +
                 "/prog\" ENTER F3 F2 \"mov a,0c\" ENTER F2 \"jmp 01\" ENTER ESC F5 ENTER ESC");
    std::ifstream in(dir + "/PROG.CPU", std::ios::binary);
    // The extra parentheses are needed: without them this would declare a function instead of
    // reading the file.
    Bytes file((std::istreambuf_iterator<char>(in)), {});
    Bytes want(256, 0);
    // Two instructions of two bytes each fill 01h to 04h, so the program end in byte 0 is 4.
    const Bytes code = {0x04, 0x43, 0x0C, 0x1B, 0x01};
    std::copy(code.begin(), code.end(), want.begin());
    EXPECT_EQ(file, want);

    // The saved program is still in memory, so the j comes first. The entry already holds the
    // directory, and "prog" alone completes the path.
    session.Send("F4 \"j\" \"prog\" ENTER ESC");
    const nlohmann::json state = session.State();
    EXPECT_EQ(state["currentFileName"], "PROG.CPU");
    EXPECT_EQ(state["listing"][1], "MOV A,0C");
    EXPECT_EQ(state["listing"][3], "JMP 01");
    EXPECT_EQ(state["memory"][0], 4);
    EXPECT_EQ(state["menuLines"][1], "***   Dateiverwaltung   ***    <ESC> Hauptmenue");
  }
  std::error_code ignored;
  fs::remove_all(dir, ignored);
}

}  // namespace

// ---- LADEN with a class folder: more names than the 16 rows ----

namespace {

// A headless session in the SUCHEN entry of the start-up LADEN of a folder of
// `count` program files P00.CPU, P01.CPU, ...
struct FolderSession {
  // Creates the numbered files first and then starts the session with P00.CPU as its program. The
  // session comes up waiting in the entry with that name offered, so a test can send paging keys
  // at once.
  explicit FolderSession(int count) {
    dir = MakeTempDir();
    for (int i = 0; i < count; ++i) {
      char name[16];
      std::snprintf(name, sizeof name, "P%02d.CPU", i);
      WriteBytesFile(dir, name, std::vector<uint8_t>(256, 0));
    }
    RunOptions options;
    options.program = dir + "/P00.CPU";
    session = std::make_unique<HeadlessSession>(options);
  }
  // Menu lines 4 and 6..21.
  std::vector<std::string> Rows() const {
    const nlohmann::json state = session->State();
    std::vector<std::string> rows{state["menuLines"][4].get<std::string>()};
    for (int r = 6; r <= 21; ++r) rows.push_back(state["menuLines"][r]);
    return rows;
  }
  std::string dir;
  std::unique_ptr<HeadlessSession> session;
};

// Row 4 and the 16 name rows for names P<first>.. up to P<last>, "" below.
std::vector<std::string> Page(const std::string& row4, int first, int last) {
  std::vector<std::string> rows{row4};
  for (int i = 0; i < 16; ++i) {
    char name[16];
    std::snprintf(name, sizeof name, "P%02d.CPU", first + i);
    // Rows past the last name are empty: Page(..., 16, 29) gives fourteen names, P16 to P29, and
    // two empty rows.
    rows.push_back(first + i <= last ? name : "");
  }
  return rows;
}

}  // namespace

// Thirty names make one full page and one of fourteen. Paging stops at both ends: a second PGDN
// changes nothing, and the second PGUP is sent when the first page is already showing. Row 4 is
// empty at the start but keeps its position text once paging has been used.
TEST(LoadFolder, PgDnAndPgUpPageThroughMoreThanSixteenNames) {
  FolderSession s(30);
  const std::vector<std::string> first = s.Rows();
  EXPECT_EQ(first, Page("", 0, 15)) << "before any PgDn the dialog is as ever";
  s.session->Send("PGDN");
  EXPECT_EQ(s.Rows(),
            Page("Dateien 17-30 von 30     <Bild auf> zurück   <Bild ab> weiter", 16, 29));
  s.session->Send("PGDN");
  EXPECT_EQ(s.Rows(), Page("Dateien 17-30 von 30     <Bild auf> zurück   <Bild ab> weiter", 16, 29))
      << "no page after the last";
  s.session->Send("PGUP PGUP");
  EXPECT_EQ(s.Rows(), Page("Dateien 1-16 von 30     <Bild auf> zurück   <Bild ab> weiter", 0, 15));
  // The entry is untouched by the paging: ENTER loads the offered program.
  EXPECT_EQ(s.session->State()["menuLines"][1], s.dir + "/P00_");
  s.session->Send("ENTER");
  EXPECT_EQ(s.session->State()["currentFileName"], "P00.CPU");
}

TEST(LoadFolder, SixteenNamesOrFewerIgnorePaging) {
  // Sixteen is the largest folder that still fits on one page. All menu lines are compared, so the
  // position text must not appear either.
  for (int count : {16, 3}) {
    FolderSession s(count);
    const nlohmann::json before = s.session->State();
    s.session->Send("PGDN PGUP PGDN");
    EXPECT_EQ(s.session->State()["menuLines"], before["menuLines"]) << count;
  }
}
