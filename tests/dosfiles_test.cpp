// DOS file services on POSIX: path pieces, case-insensitive lookup, result
// codes, and writes that never destroy the old file.
#include "platform/dosfiles.h"

#include <dirent.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fcntl.h>
#include <gtest/gtest.h>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <sstream>

#include "support/acting_user.h"

namespace {

// Changes only a..z, by the ASCII distance of 32 ('a' 97 becomes 'A' 65), and leaves other bytes
// alone whatever the locale. The tests use it to type paths in another case than the one on disk.
std::string Upper(std::string s) {
  for (char& c : s)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
  return s;
}

// Gives each test an empty folder of its own as the current directory, so relative paths can be
// tested too, and goes back afterwards. Write, Read and Entries use the system directly rather
// than the services under test, so they can judge what those services left on disk.
class DosFilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp writes the final name over the X's, so this must be a writable array and not a
    // pointer to a literal.
    char pattern[] = "/tmp/dosfilesXXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    char real[PATH_MAX];
    // Resolves links in the path. getcwd reports the resolved path, so without this step dir_
    // could differ from GetDir() where /tmp is a link.
    ASSERT_NE(realpath(pattern, real), nullptr);
    dir_ = real;
    char cwd[PATH_MAX];
    ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
    oldCwd_ = cwd;
    ASSERT_EQ(chdir(dir_.c_str()), 0);
  }
  void TearDown() override {
    // The faults are set through free functions and outlast the test body, so they are cleared
    // here even when an ASSERT left the test early.
    SetWriteFaultForTesting(0);
    SetReadOnlyMediumForTesting(false);
    // Leaves the folder before it is deleted, so the process does not go on with a current
    // directory that no longer exists.
    ASSERT_EQ(chdir(oldCwd_.c_str()), 0);
    std::string cmd = "rm -rf '" + dir_ + "'";
    ASSERT_EQ(std::system(cmd.c_str()), 0);
  }
  std::string Path(const std::string& rel) const { return dir_ + "/" + rel; }
  void Write(const std::string& rel, const std::string& content) const {
    std::ofstream(Path(rel), std::ios::binary) << content;
  }
  // A missing file reads as an empty string, so a check against non-empty content fails for it as
  // well.
  std::string Read(const std::string& rel) const {
    std::ifstream in(Path(rel), std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  // Lists hidden names too, so a forgotten temporary file shows up whatever its name.
  std::vector<std::string> Entries(const std::string& rel = ".") const {
    std::vector<std::string> names;
    DIR* d = opendir(Path(rel).c_str());
    while (dirent* e = readdir(d))
      if (std::string(e->d_name) != "." && std::string(e->d_name) != "..")
        names.push_back(e->d_name);
    closedir(d);
    // readdir promises no order. Sorting by byte value puts capitals first, which is why the
    // expected lists have "OUT.BIN" before "out.bin".
    std::sort(names.begin(), names.end());
    return names;
  }
  // Creates a file through the service and writes `content`; returns CloseFile's code.
  int Save(const std::string& typedPath, const std::string& content) const {
    DosFile f;
    int rc = CreateFile(f, typedPath);
    if (rc) return rc;
    // The result can be ignored here: a failed write is remembered in f, and CloseFile returns the
    // same code.
    WriteBytes(f, reinterpret_cast<const uint8_t*>(content.data()), content.size());
    return CloseFile(f);
  }
  std::string dir_, oldCwd_;
};

// The expected dir keeps its final slash and the expected ext its dot, so the three parts joined
// give the path back.
struct SplitCase {
  const char *path, *dir, *name, *ext;
};

// "a.b.CPU" splits at its second dot only, and the dot in "/x.y/NAME" belongs to the folder, so
// that name has no extension. Empty parts come back as "" and wildcards pass through as ordinary
// characters.
TEST(FSplitTest, SplitsAtTheLastSlashAndTheLastDot) {
  const SplitCase cases[] = {
      {"/home/me/test.cpu", "/home/me/", "test", ".cpu"},
      {"TEST", "", "TEST", ""},
      {"/DIR/", "/DIR/", "", ""},
      {"/", "/", "", ""},
      {"", "", "", ""},
      {"a.b.CPU", "", "a.b", ".CPU"},
      {"/x.y/NAME", "/x.y/", "NAME", ""},
      {"/D/*", "/D/", "*", ""},
      {"/D/*.CPU", "/D/", "*", ".CPU"},
  };
  for (const SplitCase& c : cases) {
    std::string d, n, e;
    FSplit(c.path, d, n, e);
    EXPECT_EQ(d, c.dir) << c.path;
    EXPECT_EQ(n, c.name) << c.path;
    EXPECT_EQ(e, c.ext) << c.path;
  }
}

TEST_F(DosFilesTest, GetDirIsTheAbsoluteCurrentDirectory) { EXPECT_EQ(GetDir(), dir_); }

// The expansion works on the text alone: "/A/./b/../C.CPU" shrinks to "/A/C.CPU" although no such
// folder exists. A final "." or ".." leaves a folder with its slash, ".." at the root stays at the
// root, and double slashes become one.
TEST_F(DosFilesTest, FExpandMakesPathsAbsoluteAndKeepsCase) {
  const std::pair<std::string, std::string> cases[] = {
      {"", dir_ + "/"},
      {"X.CPU", dir_ + "/X.CPU"},
      {"Sub/*", dir_ + "/Sub/*"},
      {"./A/../B.CPU", dir_ + "/B.CPU"},
      {"/A/./b/../C.CPU", "/A/C.CPU"},
      {"/A/B/..", "/A/"},
      {"/A/.", "/A/"},
      {"/..", "/"},
      {"/../../X", "/X"},
      {"//A//B/", "/A/B/"},
  };
  for (const auto& [in, out] : cases) EXPECT_EQ(FExpand(in), out) << in;
}

TEST_F(DosFilesTest, ResolvePathMatchesEachComponentIgnoringCase) {
  ASSERT_EQ(mkdir(Path("Sub").c_str(), 0755), 0);
  Write("Sub/test.cpu", "x");
  // Upper changes the folders above the test's own as well, so each component from the root down
  // has to be matched.
  EXPECT_EQ(ResolvePath(Upper(dir_) + "/SUB/TEST.CPU"), dir_ + "/Sub/test.cpu");
  // A relative path stays relative; only the case of its components is corrected.
  EXPECT_EQ(ResolvePath("SUB/TEST.CPU"), "Sub/test.cpu");
  EXPECT_EQ(ResolvePath(Upper(dir_) + "/SUB/"), dir_ + "/Sub/");
  // A missing component, and everything after it, stays as typed.
  EXPECT_EQ(ResolvePath(dir_ + "/SUB/NEW.CPU"), dir_ + "/Sub/NEW.CPU");
  // "Sub" does exist in dir_, but after the missing "NOPE" nothing more is looked up, so "SUB"
  // keeps its typed case.
  EXPECT_EQ(ResolvePath(dir_ + "/NOPE/SUB"), dir_ + "/NOPE/SUB");
}

TEST_F(DosFilesTest, ResolvePathIgnoresTheCaseOfEveryLetterAndTakesTheFirstInOrder) {
  // This name holds all 26 letters in alternating case, so typing it once in capitals and once in
  // small letters checks the folding of each letter in both directions.
  Write("AbCdEfGhIjKlMnOpQrStUvWxYz.Cpu", "x");
  Write("ZZ.CPU", "x");
  // These two names differ only in case. "X.cpu" equals neither exactly, and 'X' (0x58) sorts
  // before 'x' (0x78), so it resolves to "X.CPU".
  Write("X.CPU", "x");
  Write("x.CPU", "x");
  const std::pair<std::string, std::string> cases[] = {
      {"ABCDEFGHIJKLMNOPQRSTUVWXYZ.CPU", "AbCdEfGhIjKlMnOpQrStUvWxYz.Cpu"},
      {"abcdefghijklmnopqrstuvwxyz.cpu", "AbCdEfGhIjKlMnOpQrStUvWxYz.Cpu"},
      {"zz.cpu", "ZZ.CPU"},
      {"X.cpu", "X.CPU"},  // both match: the first in sorted order
      {"x.CPU", "x.CPU"},  // the exact name wins
  };
  for (const auto& [typed, onDisk] : cases)
    EXPECT_EQ(ResolvePath(dir_ + "/" + typed), dir_ + "/" + onDisk) << typed;
}

TEST_F(DosFilesTest, FindFirstListsMatchesIgnoringCaseInOrder) {
  Write("b.cpu", "");
  Write("A.CPU", "");
  Write("c.Cpu", "");
  Write("notes.txt", "");
  // This folder matches *.cpu too. It appears in the result with attribute 0x3F and is left out
  // with 0x00.
  ASSERT_EQ(mkdir(Path("d.cpu").c_str(), 0755), 0);
  struct Case {
    std::string pattern;
    int attr;
    std::vector<std::string> names;
  };
  const Case cases[] = {
      {Upper(dir_) + "/*.CPU", 0x3F, {"A.CPU", "b.cpu", "c.Cpu", "d.cpu"}},
      {dir_ + "/*.CPU", 0x00, {"A.CPU", "b.cpu", "c.Cpu"}},
      {"*.cpu", 0x00, {"A.CPU", "b.cpu", "c.Cpu"}},
      {dir_ + "/?.TXT", 0x3F, {}},
      {dir_ + "/NOTES.*", 0x3F, {"notes.txt"}},
  };
  for (const Case& c : cases) {
    SearchRec rec;
    std::vector<std::string> names;
    // The search position lives in rec: FindFirst fills it and each FindNext moves it on, so the
    // same record must be passed until a code other than 0 comes back.
    for (int rc = FindFirst(c.pattern, c.attr, rec); rc == 0; rc = FindNext(rec))
      names.push_back(rec.name);
    EXPECT_EQ(names, c.names) << c.pattern;
    // Asking again after the end gives the same code, also for a pattern that matched nothing,
    // such as "?.TXT", where "notes" is longer than one character.
    EXPECT_EQ(FindNext(rec), DosCode::NoMoreFiles);
  }
}

TEST_F(DosFilesTest, FindFirstReportsMissingDirectoryAndEmptyResult) {
  SearchRec rec;
  EXPECT_EQ(FindFirst(dir_ + "/NOPE/*.CPU", 0x3F, rec), DosCode::PathNotFound);
  Write("file", "");
  // A plain file used as a folder counts as a missing path, not as a folder without matches.
  EXPECT_EQ(FindFirst(dir_ + "/file/*.CPU", 0x3F, rec), DosCode::PathNotFound);
  EXPECT_EQ(FindFirst(dir_ + "/*.CPU", 0x3F, rec), DosCode::NoMoreFiles);
  EXPECT_EQ(rec.name, "");
}

TEST_F(DosFilesTest, OpenExistingFindsMixedCaseAndReadsBytes) {
  Write("test.cpu", std::string(256, '\x5A'));
  DosFile f;
  ASSERT_EQ(OpenExisting(f, Upper(dir_) + "/TEST.CPU"), DosCode::Ok);
  EXPECT_EQ(f.path, dir_ + "/test.cpu");
  EXPECT_EQ(FileLength(f), 256);
  // The buffer is larger than the file on purpose: reading past the end is no error, and got tells
  // how many bytes arrived.
  std::vector<uint8_t> buf(300);
  std::size_t got = 0;
  EXPECT_EQ(ReadBytes(f, buf.data(), buf.size(), got), DosCode::Ok);
  EXPECT_EQ(got, 256u);
  EXPECT_EQ(buf[255], 0x5A);
  EXPECT_TRUE(AtEndOfFile(f));
  EXPECT_EQ(CloseFile(f), DosCode::Ok);
  // Closing sets fd back to -1, the same value a failed open leaves.
  EXPECT_EQ(f.fd, -1);
}

TEST_F(DosFilesTest, OpenExistingResultCodes) {
  Write("ro.cpu", "x");
  // For root the system would allow opening a 0444 file for writing, so AccessDenied has to come
  // from a look at the mode bits.
  ASSERT_EQ(chmod(Path("ro.cpu").c_str(), 0444), 0);
  ASSERT_EQ(mkdir(Path("sub.cpu").c_str(), 0755), 0);
  const std::pair<std::string, int> cases[] = {
      {dir_ + "/MISSING.CPU", DosCode::FileNotFound},
      {dir_ + "/NODIR/TEST.CPU", DosCode::PathNotFound},
      {dir_ + "/RO.CPU", DosCode::AccessDenied},  // read-only even for root
      {dir_ + "/SUB.CPU", DosCode::AccessDenied},
      {dir_ + "/FIFO.CPU", DosCode::AccessDenied},  // at once, without waiting for a writer
      {"/dev/null", DosCode::AccessDenied},
      {"", DosCode::FileNotFound},
  };
  // The table holds only path strings, so the FIFO may be made after it, but it must exist before
  // the loop, or its case would give FileNotFound.
  ASSERT_EQ(mkfifo(Path("fifo.cpu").c_str(), 0644), 0);
  for (const auto& [path, code] : cases) {
    DosFile f;
    EXPECT_EQ(OpenExisting(f, path), code) << path;
    EXPECT_EQ(f.fd, -1) << path;
  }
}

TEST_F(DosFilesTest, OpenFailsAsTheReadFaultSays) {
  Write("prog.cpu", "x");
  DosFile f;
  // The file exists and can be read, so DriveNotReady can only come from this fault.
  SetReadFaultForTesting(EIO);
  EXPECT_EQ(OpenExisting(f, dir_ + "/PROG.CPU"), DosCode::DriveNotReady);
  EXPECT_EQ(f.fd, -1);
  // With the fault cleared the same DosFile opens, which shows that the failed attempt left
  // nothing behind in it.
  SetReadFaultForTesting(0);
  EXPECT_EQ(OpenExisting(f, dir_ + "/PROG.CPU"), DosCode::Ok);
  CloseFile(f);
}

TEST_F(DosFilesTest, NewFileGetsTheNameAsTypedAndExistingOneIsReplaced) {
  EXPECT_EQ(Save(dir_ + "/NEW.CPU", "new"), DosCode::Ok);
  Write("old.cpu", "old");
  // "OLD.CPU" has to find old.cpu and replace its contents. A writer that took the typed name
  // would leave a second file, which the list below would show.
  EXPECT_EQ(Save(Upper(dir_) + "/OLD.CPU", "replaced"), DosCode::Ok);
  EXPECT_EQ(Entries(), (std::vector<std::string>{"NEW.CPU", "old.cpu"}));
  EXPECT_EQ(Read("NEW.CPU"), "new");
  EXPECT_EQ(Read("old.cpu"), "replaced");
}

TEST_F(DosFilesTest, ReplacementKeepsPermissionsAndWritesThroughLinks) {
  Write("prog.cpu", "old");
  // With the common umask 022 a new file would get 0644, so 0640 afterwards shows that the old
  // file's mode was carried over.
  ASSERT_EQ(chmod(Path("prog.cpu").c_str(), 0640), 0);
  ASSERT_EQ(symlink("prog.cpu", Path("link.cpu").c_str()), 0);
  EXPECT_EQ(Save(dir_ + "/LINK.CPU", "new"), DosCode::Ok);
  struct stat st;
  // lstat looks at the link itself, while stat below follows it to the file. Renaming a new file
  // over the link's own name would have turned the link into a regular file.
  ASSERT_EQ(lstat(Path("link.cpu").c_str(), &st), 0);
  EXPECT_TRUE(S_ISLNK(st.st_mode));
  ASSERT_EQ(stat(Path("prog.cpu").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0640u);
  EXPECT_EQ(Read("prog.cpu"), "new");
}

TEST_F(DosFilesTest, CreateFileResultCodes) {
  Write("ro.cpu", "keep");
  ASSERT_EQ(chmod(Path("ro.cpu").c_str(), 0444), 0);
  // The link itself exists, but the folder it points into does not, so saving through it gives
  // PathNotFound.
  ASSERT_EQ(symlink("nodir/x.cpu", Path("dangling.cpu").c_str()), 0);
  EXPECT_EQ(Save(dir_ + "/NODIR/X.CPU", "x"), DosCode::PathNotFound);
  EXPECT_EQ(Save(dir_ + "/RO.CPU", "x"), DosCode::AccessDenied);
  // A path that ends in a slash has no file name to create.
  EXPECT_EQ(Save(dir_ + "/", "x"), DosCode::AccessDenied);
  EXPECT_EQ(Save(dir_ + "/DANGLING.CPU", "x"), DosCode::PathNotFound);
  // A directory that takes no new file at all.
  EXPECT_EQ(Save("/proc/X.CPU", "x"), DosCode::AccessDenied);
  EXPECT_EQ(Read("ro.cpu"), "keep");
  // After all the refusals only the two prepared entries remain: no new file and no temporary one.
  EXPECT_EQ(Entries(), (std::vector<std::string>{"dangling.cpu", "ro.cpu"}));
}

TEST_F(DosFilesTest, FailedWriteLeavesTheOldFileAndReportsTheCode) {
  const std::pair<int, int> faults[] = {
      {ENOSPC, DosCode::WriteError},
      {EIO, DosCode::WriteError},
      {EROFS, DosCode::WriteProtected},
      {EACCES, DosCode::AccessDenied},
  };
  Write("prog.cpu", "old contents");
  for (const auto& [err, code] : faults) {
    DosFile f;
    ASSERT_EQ(CreateFile(f, dir_ + "/PROG.CPU"), DosCode::Ok);
    // The fault is set after CreateFile has succeeded, so it strikes the write and not the
    // creation.
    SetWriteFaultForTesting(err);
    const uint8_t bytes[256] = {};
    EXPECT_EQ(WriteBytes(f, bytes, sizeof bytes), code) << err;
    SetWriteFaultForTesting(0);
    // The fault is already cleared, so this code comes from f, which keeps its first failure.
    // CloseFile then returns it too and leaves the old file in place.
    EXPECT_EQ(WriteBytes(f, bytes, sizeof bytes), code) << "the first failure sticks";
    EXPECT_EQ(CloseFile(f), code) << err;
    EXPECT_EQ(Read("prog.cpu"), "old contents");
    EXPECT_EQ(Entries(), std::vector<std::string>{"prog.cpu"}) << "no temporary file is left";
  }
}

TEST_F(DosFilesTest, WriteProtectedMediumReadsButRefusesWrites) {
  Write("prog.cpu", "old");
  // This state blocks writing only; opening and reading work as before.
  SetReadOnlyMediumForTesting(true);
  DosFile f;
  ASSERT_EQ(OpenExisting(f, dir_ + "/PROG.CPU"), DosCode::Ok);
  uint8_t bytes[8] = {};
  std::size_t got = 0;
  EXPECT_EQ(ReadBytes(f, bytes, sizeof bytes, got), DosCode::Ok);
  // The buffer has 8 bytes and the file 3, so the string is built from got, without the zeros
  // behind the text.
  EXPECT_EQ(std::string(reinterpret_cast<char*>(bytes), got), "old");
  EXPECT_EQ(CloseFile(f), DosCode::Ok);
  EXPECT_EQ(Save(dir_ + "/PROG.CPU", "new"), DosCode::WriteProtected);
  EXPECT_EQ(Read("prog.cpu"), "old");
  EXPECT_EQ(Entries(), std::vector<std::string>{"prog.cpu"});
}

TEST_F(DosFilesTest, LongNamesAndPathsAreNeverCut) {
  // Four folders of 61 characters each with their slash and a name of 45 make 289, which exceeds
  // 255 before dir_ is even added.
  std::string deep = dir_;
  for (int i = 0; i < 4; i++) {
    deep += "/" + std::string(60, static_cast<char>('a' + i));
    ASSERT_EQ(mkdir(deep.c_str(), 0755), 0);
  }
  std::string name = std::string(40, 'n') + ".cpu";
  std::string typed = Upper(deep + "/" + name);
  // Makes sure the path really is longer than 255, the most a one-byte length could hold;
  // otherwise the test would prove nothing.
  ASSERT_GT(typed.size(), 255u);
  DosFile f;
  // The folders are found under their small-letter names, while the file is new and so keeps the
  // capitals it was typed with. FindFirst below returns that name.
  ASSERT_EQ(CreateFile(f, typed), DosCode::Ok);
  ASSERT_EQ(CloseFile(f), DosCode::Ok);
  std::string d, n, e;
  FSplit(FExpand(typed), d, n, e);
  EXPECT_EQ(d + n + e, typed);
  EXPECT_EQ(OpenExisting(f, typed), DosCode::Ok);
  // Only the length is compared, because f.path has the folders' case as on disk and typed has
  // capitals.
  EXPECT_EQ(f.path.size(), typed.size());
  CloseFile(f);
  SearchRec rec;
  ASSERT_EQ(FindFirst(Upper(deep) + "/*.CPU", 0x3F, rec), DosCode::Ok);
  EXPECT_EQ(rec.name, Upper(std::string(40, 'n')) + ".CPU");
}

// The codes are written as plain numbers, so a changed DosCode constant cannot slip through.
// Several errors share one code, such as EACCES, EPERM and EISDIR with 5, and EDOM, which is no
// file error, shows the fallback 31.
TEST(DosCodeTest, ErrnoMapsToTheNearestDosCode) {
  const std::pair<int, int> cases[] = {
      // clang-format off
      {0, 0},       {ENOENT, 2},   {ENOTDIR, 3},  {ENAMETOOLONG, 3}, {EACCES, 5},
      {EPERM, 5},   {EISDIR, 5},   {EROFS, 150},  {ENXIO, 151},      {ENODEV, 151},
      {EIO, 152},   {ENOSPC, 101}, {EMFILE, 4},   {EBADF, 6},        {EEXIST, 80},
      {EDOM, 31},
      // clang-format on
  };
  for (const auto& [err, code] : cases) EXPECT_EQ(DosCodeFromErrno(err), code) << err;
}

// ParamCount leaves out the program name at index 0, so two strings count as 1, and an empty list
// gives 0 rather than -1. An index outside the list on either side gives an empty string.
TEST(ParamStrTest, MissingArgumentsAreEmpty) {
  SetParamStrings({"cpusim", "TEST"});
  EXPECT_EQ(ParamCount(), 1);
  EXPECT_EQ(ParamStr(0), "cpusim");
  EXPECT_EQ(ParamStr(1), "TEST");
  EXPECT_EQ(ParamStr(2), "");
  EXPECT_EQ(ParamStr(-1), "");
  SetParamStrings({});
  EXPECT_EQ(ParamCount(), 0);
}

}  // namespace

// The exact-path writer used for --asm, screenshots and state files: it
// replaces the contents, keeps the mode, matches no case, and on failure
// leaves nothing behind.
TEST_F(DosFilesTest, ReplaceFileContentsKeepsModeAndLeavesNothingOnFailure) {
  Write("out.bin", "old");
  ASSERT_EQ(chmod(Path("out.bin").c_str(), 0640), 0);
  const uint8_t bytes[] = {1, 2, 3};
  // This writer returns 0 or a plain errno value, not a DosCode: a missing folder gives ENOENT
  // below, where Save would give PathNotFound.
  EXPECT_EQ(ReplaceFileContents(Path("out.bin"), bytes, sizeof bytes), 0);
  EXPECT_EQ(Read("out.bin"), std::string("\x01\x02\x03", 3));
  struct stat st;
  ASSERT_EQ(stat(Path("out.bin").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0640u);

  EXPECT_EQ(ReplaceFileContents(Path("OUT.BIN"), bytes, 1), 0);  // a new file, not out.bin
  EXPECT_EQ(Read("out.bin").size(), 3u);

  EXPECT_EQ(ReplaceFileContents(Path("missing/out.bin"), bytes, 1), ENOENT);
  EXPECT_EQ(Entries(), (std::vector<std::string>{"OUT.BIN", "out.bin"}));

  // A failure after the temporary file exists removes it again.
  SetWriteFaultForTesting(ENOSPC);
  EXPECT_EQ(ReplaceFileContents(Path("out.bin"), bytes, 1), ENOSPC);
  SetWriteFaultForTesting(0);
  // The old contents have 3 bytes and the refused write had 1, so the size alone shows whether the
  // file was touched.
  EXPECT_EQ(Read("out.bin").size(), 3u);
  EXPECT_EQ(Entries(), (std::vector<std::string>{"OUT.BIN", "out.bin"}));
}

// What sits at the path decides how it is written: replaced, written through, refused or
// written in place.
TEST_F(DosFilesTest, ReplaceFileContentsFollowsWhatSitsAtThePath) {
  struct Case {
    const char* what;
    std::function<void()> prepare;  // builds "target" (and what it points to)
    int result;
    const char* target;              // file read afterwards
    const char* content;             // its content afterwards
    mode_t kind;                     // file type of "target" afterwards (lstat)
    std::vector<std::string> after;  // the directory afterwards: no temporary file left
  } cases[] = {
      // clang-format off
      {"regular file", [&] { Write("target", "old"); }, 0, "target", "new", S_IFREG, {"target"}},
      {"link", [&] { Write("real", "old"); symlink("real", Path("target").c_str()); },
       0, "real", "new", S_IFLNK, {"real", "target"}},
      {"dangling link", [&] { symlink("made", Path("target").c_str()); }, 0, "made", "new",
       S_IFLNK, {"made", "target"}},
      {"link to a link", [&] {
         Write("real", "old");
         symlink("real", Path("middle").c_str());
         // This link is absolute and the one before it relative, so following the chain has to
         // handle both kinds.
         symlink(Path("middle").c_str(), Path("target").c_str());
       }, 0, "real", "new", S_IFLNK, {"middle", "real", "target"}},
      {"relative link in another folder than the working directory", [&] {
         mkdir(Path("sub").c_str(), 0755);
         Write("sub/real", "old");
         symlink("real", Path("sub/link").c_str());  // "real" beside the link, in sub
         // target leads to sub/link, and that leads to "real" beside it, so sub/real is written.
         // Taken from the working directory, "real" would become a new file in dir_ and appear in
         // the list afterwards.
         symlink("sub/link", Path("target").c_str());
       }, 0, "sub/real", "new", S_IFLNK, {"sub", "target"}},
      {"no write permission", [&] { Write("target", "old"); chmod(Path("target").c_str(), 0444); },
       EACCES, "target", "old", S_IFREG, {"target"}},
      {"link to a file without write permission", [&] {
         Write("real", "old");
         // The link's own mode does not count; the file at its end decides, and its 0444 refuses
         // the write.
         chmod(Path("real").c_str(), 0444);
         symlink("real", Path("target").c_str());
       }, EACCES, "real", "old", S_IFLNK, {"real", "target"}},
      {"directory", [&] { mkdir(Path("target").c_str(), 0755); }, EISDIR, nullptr, nullptr,
       S_IFDIR, {"target"}},
      {"FIFO without a reader", [&] { mkfifo(Path("target").c_str(), 0644); }, ENXIO, nullptr,
       nullptr, S_IFIFO, {"target"}},
      // clang-format on
  };
  const uint8_t bytes[] = {'n', 'e', 'w'};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_EQ(std::system(("rm -rf '" + dir_ + "'/*").c_str()), 0);
    c.prepare();
    EXPECT_EQ(ReplaceFileContents(Path("target"), bytes, sizeof bytes), c.result);
    // The directory and the FIFO have no content to compare, and opening a FIFO for reading would
    // wait for a writer.
    if (c.target) {
      EXPECT_EQ(Read(c.target), c.content);
    }
    struct stat st;
    // lstat is needed here: stat would follow the link and report a regular file even where the
    // link has to survive.
    ASSERT_EQ(lstat(Path("target").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & S_IFMT, c.kind);
    EXPECT_EQ(Entries(), c.after);
  }
}

// Replacing keeps a file's owner and its other names: atomic (a new inode
// renamed over it) wherever that keeps them, else written into the file itself.
TEST_F(DosFilesTest, ReplacingKeepsOwnerAndLinks) {
  const uid_t self = geteuid();
  const bool asAnother = CanActAsAnotherUser();
  struct Case {
    const char* what;
    bool needsRoot;     // files made as root for another user
    uid_t writer;       // who writes
    mode_t folderMode;  // of "sub", owned by root unless `folderOfNobody`
    bool folderOfNobody;
    uid_t fileOwner;
    bool hardLink;  // "sub/other" is a second name of "sub/file"
    bool replaced;  // a new inode (atomic) rather than the same one written
  } cases[] = {
      // clang-format off
      {"a hard link", false, self, 0755, false, self, true, false},
      {"own file in own folder", false, self, 0755, false, self, false, true},
      {"another user's file, replaced by root", true, self, 0755, false, NobodyUid, false, true},
      {"another user's writable file in one's own folder", true, NobodyUid, 0755, true, 0, false,
       false},
      {"another user's writable file in a sticky shared folder", true, NobodyUid, 01777, false, 0,
       false, false},
      {"a writable file in a folder that takes no new file", true, NobodyUid, 0755, false, 0,
       false, false},
      // clang-format on
  };
  // mkdtemp makes the folder with mode 0700, so another user could not reach "sub" without this.
  ASSERT_EQ(chmod(dir_.c_str(), 0755), 0);
  // The temporary copy goes to the system's folder when the file's own takes none.
  ASSERT_EQ(mkdir(Path("tmp").c_str(), 0777), 0);
  // mkdir's mode is cut by the umask, so chmod is what makes the folder writable for the other
  // user.
  ASSERT_EQ(chmod(Path("tmp").c_str(), 0777), 0);
  const char* tmpdir = std::getenv("TMPDIR");
  // Copied into a string, because the pointer from getenv may no longer be valid after setenv.
  const std::string oldTmpdir = tmpdir ? tmpdir : "";
  setenv("TMPDIR", Path("tmp").c_str(), 1);
  const std::string news = "new";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.needsRoot && !asAnother) continue;  // only root can make files of another user here
    ASSERT_EQ(std::system(("rm -rf '" + Path("sub") + "'").c_str()), 0);
    ASSERT_EQ(mkdir(Path("sub").c_str(), 0755), 0);
    // The old contents are longer than the new, so a write into the same file that did not shorten
    // it would leave a tail and fail the comparison.
    Write("sub/file", "old contents, longer than the new");
    // 0666 lets any user write the file, so in the cases with another writer the folder's owner
    // and mode make the difference.
    ASSERT_EQ(chmod(Path("sub/file").c_str(), 0666), 0);
    if (c.fileOwner != self) ASSERT_EQ(chown(Path("sub/file").c_str(), c.fileOwner, 0), 0);
    if (c.hardLink) ASSERT_EQ(link(Path("sub/file").c_str(), Path("sub/other").c_str()), 0);
    if (c.folderOfNobody) ASSERT_EQ(chown(Path("sub").c_str(), NobodyUid, 0), 0);
    ASSERT_EQ(chmod(Path("sub").c_str(), c.folderMode), 0);
    struct stat before, after;
    ASSERT_EQ(stat(Path("sub/file").c_str(), &before), 0);
    {
      // The block ends the other user's role right after the call, so the checks and the next
      // round's clean-up run as the original user.
      ActingUser user(c.writer);
      EXPECT_EQ(ReplaceFileContents(Path("sub/file"), reinterpret_cast<const uint8_t*>(news.data()),
                                    news.size()),
                0);
    }
    EXPECT_EQ(Read("sub/file"), news);
    if (c.hardLink) EXPECT_EQ(Read("sub/other"), news);
    ASSERT_EQ(stat(Path("sub/file").c_str(), &after), 0);
    EXPECT_EQ(after.st_uid, before.st_uid);
    EXPECT_EQ(after.st_gid, before.st_gid);
    EXPECT_EQ(after.st_mode, before.st_mode);
    EXPECT_EQ(after.st_nlink, before.st_nlink);
    // A different inode means that a new file was renamed over the old one; the same inode means
    // that the bytes went into the file itself. For the hard link a new inode would cut "file" off
    // from "other", which would keep the old contents.
    EXPECT_EQ(after.st_ino != before.st_ino, c.replaced);
    const std::vector<std::string> names =
        c.hardLink ? std::vector<std::string>{"file", "other"} : std::vector<std::string>{"file"};
    EXPECT_EQ(Entries("sub"), names) << "no temporary file is left";
    EXPECT_EQ(Entries("tmp"), std::vector<std::string>{});
    ASSERT_EQ(chmod(Path("sub").c_str(), 0755), 0);
  }
  // The environment belongs to the whole process, so the value found at the start is put back for
  // later tests.
  if (oldTmpdir.empty())
    unsetenv("TMPDIR");
  else
    setenv("TMPDIR", oldTmpdir.c_str(), 1);
}

// A file written into itself is touched only when the new contents fit on its
// file system: on a small one that has no room, it stays as it was.
TEST_F(DosFilesTest, WritingIntoAFileChecksTheFreeSpaceFirst) {
  if (geteuid() != 0) GTEST_SKIP() << "a small file system needs root to mount";
  ASSERT_EQ(mkdir(Path("small").c_str(), 0755), 0);
  // The file system is mounted in a mount namespace of a child process of its own,
  // so it goes away with the child whatever happens.
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  // The child reports through its exit code, because a failed assertion here would not reach the
  // parent. _exit also skips the fixture's TearDown, which would delete the folder while the
  // parent still uses it.
  if (child == 0) {
    // The new namespace gives the child its own mounts, and marking the tree private keeps the
    // tmpfs from spreading back to the parent. Where any of this is not allowed, 77 tells the
    // parent to skip.
    if (unshare(CLONE_NEWNS) != 0 ||
        mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
        mount("tmpfs", Path("small").c_str(), "tmpfs", 0, "size=64k") != 0)
      _exit(77);
    const std::string old(1000, 'o');
    Write("small/file", old);
    // The second name forces a write into the file itself, as in the hard link case above. Codes
    // 10 and 11 stand for a failed preparation.
    if (link(Path("small/file").c_str(), Path("small/other").c_str()) != 0) _exit(10);
    // An old, fixed modification time reveals a write even if the contents were put back
    // afterwards.
    const timespec times[2] = {{1000000, 0}, {1000000, 0}};
    if (utimensat(AT_FDCWD, Path("small/file").c_str(), times, 0) != 0) _exit(11);
    // The file system holds 65536 bytes. 40000 fit into that once but not twice, as a temporary
    // copy beside the file would need; the 8000 further down fit twice.
    const std::vector<uint8_t> large(40000, 'n');
    if (ReplaceFileContents(Path("small/file"), large.data(), large.size()) != ENOSPC) _exit(1);
    struct stat st;
    if (stat(Path("small/file").c_str(), &st) != 0 || st.st_mtim.tv_sec != 1000000) _exit(2);
    // The two entries are "file" and "other"; a third would be a temporary file left behind.
    if (Read("small/file") != old || Entries("small").size() != 2) _exit(3);
    const std::vector<uint8_t> fits(8000, 'n');
    if (ReplaceFileContents(Path("small/file"), fits.data(), fits.size()) != 0) _exit(4);
    // Reading through the second name shows that both names still share one file.
    if (Read("small/other") != std::string(8000, 'n')) _exit(5);
    _exit(0);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  // The exit code means something only if the child ended by exiting, so this comes before
  // WEXITSTATUS is used.
  ASSERT_TRUE(WIFEXITED(status));
  if (WEXITSTATUS(status) == 77) GTEST_SKIP() << "no file system can be mounted here";
  EXPECT_EQ(WEXITSTATUS(status), 0) << "1: not refused, 2: touched, 3: changed, 4-5: a fitting "
                                       "write failed";
}

// A new file gets 666 less the umask, as any program's new file does.
TEST_F(DosFilesTest, ANewFileGetsTheModeTheUmaskLeaves) {
  const uint8_t bytes[] = {1};
  // The masks give 0644, 0600, 0664 and 0666. With mask 0, a file left with a tighter mode than a
  // new file should have would fail.
  for (const mode_t mask : {mode_t{022}, mode_t{077}, mode_t{002}, mode_t{0}}) {
    SCOPED_TRACE(mask);
    // The files of the previous round must go first, because replacing a file keeps its old mode
    // and would hide the new mask.
    ASSERT_EQ(std::system(("rm -rf '" + dir_ + "'/*").c_str()), 0);
    // The umask belongs to the whole process, so it is changed only around the two writes and
    // restored before an ASSERT can leave the test.
    const mode_t before = umask(mask);
    const int written = ReplaceFileContents(Path("new.bin"), bytes, sizeof bytes);
    const int saved = Save(dir_ + "/NEW.CPU", "x");
    umask(before);
    ASSERT_EQ(written, 0);
    ASSERT_EQ(saved, DosCode::Ok);
    for (const char* name : {"new.bin", "NEW.CPU"}) {
      struct stat st;
      ASSERT_EQ(stat(Path(name).c_str(), &st), 0);
      EXPECT_EQ(st.st_mode & 07777, 0666 & ~mask) << name;
    }
  }
}

// Reading needs only read permission: another user's file opens for Read,
// and for ReadWrite only when this user may write it.
TEST_F(DosFilesTest, AnotherUsersFileOpensForReadingOnly) {
  if (!CanActAsAnotherUser()) GTEST_SKIP() << "only root can act as another user here";
  Write("prog.cpu", "old");
  // 0644 lets other users read the file but not write it, and 0755 on the folder below lets them
  // reach it.
  ASSERT_EQ(chmod(Path("prog.cpu").c_str(), 0644), 0);
  ASSERT_EQ(chmod(dir_.c_str(), 0755), 0);
  // The other user's role lasts to the end of the test body, so the checks below run under it,
  // while TearDown runs after it has ended.
  ActingUser user(NobodyUid);
  DosFile f;
  EXPECT_EQ(OpenExisting(f, dir_ + "/PROG.CPU", OpenMode::ReadWrite), DosCode::AccessDenied);
  ASSERT_EQ(OpenExisting(f, dir_ + "/PROG.CPU", OpenMode::Read), DosCode::Ok);
  uint8_t bytes[8] = {};
  std::size_t got = 0;
  EXPECT_EQ(ReadBytes(f, bytes, sizeof bytes, got), DosCode::Ok);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(bytes), got), "old");
  EXPECT_EQ(CloseFile(f), DosCode::Ok);
  // Saving is refused with AccessDenied, and the read afterwards shows the old contents are still
  // there.
  EXPECT_EQ(Save(dir_ + "/PROG.CPU", "new"), DosCode::AccessDenied);
  EXPECT_EQ(Read("prog.cpu"), "old");
}

// A file cut short between its length and its read: the read gives what is left.
TEST_F(DosFilesTest, AFileCutShortWhileReadGivesWhatIsLeft) {
  Write("prog.cpu", std::string(256, 'x'));
  DosFile f;
  ASSERT_EQ(OpenExisting(f, dir_ + "/PROG.CPU"), DosCode::Ok);
  EXPECT_EQ(FileLength(f), 256);
  // The file shrinks while it is open, so the length of 256 obtained above is out of date. The
  // read still returns Ok, with 100 bytes.
  ASSERT_EQ(truncate(Path("prog.cpu").c_str(), 100), 0);
  std::vector<uint8_t> buf(256);
  std::size_t got = 0;
  EXPECT_EQ(ReadBytes(f, buf.data(), buf.size(), got), DosCode::Ok);
  EXPECT_EQ(got, 100u);
  EXPECT_EQ(CloseFile(f), DosCode::Ok);
}

TEST_F(DosFilesTest, DevicesAndFifosAreWrittenInPlace) {
  ASSERT_EQ(mkfifo(Path("pipe").c_str(), 0644), 0);
  // The reader has to be open before the write: without one the writer gets ENXIO, as the table
  // above shows. O_NONBLOCK keeps this open from waiting for a writer.
  const int reader = open(Path("pipe").c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  const uint8_t bytes[] = {'n', 'e', 'w'};
  EXPECT_EQ(ReplaceFileContents(Path("pipe"), bytes, sizeof bytes), 0);
  char got[8] = {};
  EXPECT_EQ(read(reader, got, sizeof got), 3);
  EXPECT_EQ(std::string(got, 3), "new");
  close(reader);
  struct stat st;
  ASSERT_EQ(lstat(Path("pipe").c_str(), &st), 0);
  // Renaming a temporary file over the name would have left a regular file here, and the reader
  // would have received nothing.
  EXPECT_TRUE(S_ISFIFO(st.st_mode));
  EXPECT_EQ(Entries(), std::vector<std::string>{"pipe"});

  // A device stays the device (a node of our own, like /dev/null, where one may be made).
  if (mknod(Path("null").c_str(), S_IFCHR | 0666, makedev(1, 3)) != 0)
    GTEST_SKIP() << "no device node can be made here";
  // The write into the device succeeds, and the node must still be a character device afterwards
  // rather than a regular file holding the three bytes.
  EXPECT_EQ(ReplaceFileContents(Path("null"), bytes, sizeof bytes), 0);
  ASSERT_EQ(lstat(Path("null").c_str(), &st), 0);
  EXPECT_TRUE(S_ISCHR(st.st_mode));
}

// The temporary name beside the target never makes a name the file system accepts too long.
TEST_F(DosFilesTest, TheLongestNameSaves) {
  // Asks for the limit of the file system the folder is on, often 255, instead of assuming one.
  const long longest = pathconf(dir_.c_str(), _PC_NAME_MAX);
  // Also catches the -1 that pathconf returns when it has no limit to give, before the value is
  // used as a length.
  ASSERT_GT(longest, 12);
  const std::string name(static_cast<std::size_t>(longest), 'n');
  const uint8_t bytes[] = {1};
  EXPECT_EQ(ReplaceFileContents(Path(name), bytes, 1), 0);
  // Dropping four letters and adding ".CPU" keeps the name at the limit: with 255 it is 251 + 4.
  // Any longer temporary name derived from it would be refused.
  EXPECT_EQ(Save(Path(name.substr(4) + ".CPU"), "x"), DosCode::Ok);
  // The names first differ where one has '.' and the other 'n', and '.' sorts first.
  EXPECT_EQ(Entries(), (std::vector<std::string>{name.substr(4) + ".CPU", name}));
}
