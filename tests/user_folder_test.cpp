// The user's programs folder: made on first use, each lesson given once and never
// written again, lessons found beside the program or under share/, and the
// front door's --user-folder.
#include "app/user_folder.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>

namespace {

namespace fs = std::filesystem;

class Temp {
 public:
  Temp() {
    std::string pattern = (fs::temp_directory_path() / "cpusim-user-folder-XXXXXX").string();
    path_ = mkdtemp(pattern.data()) ? pattern : "";
  }
  ~Temp() {
    std::error_code ec;
    fs::remove_all(path_, ec);
  }
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

std::string Read(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void Write(const fs::path& path, const std::string& bytes) {
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

std::string Lesson(char fill) { return std::string(256, fill); }

std::set<std::string> Names(const fs::path& folder) {
  std::set<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) names.insert(entry.path().filename());
  return names;
}

TEST(UserFolder, MadeOnFirstUseWithEveryLesson) {
  Temp t;
  const fs::path lessons = fs::path(t.path()) / "lessons",
                 folder = fs::path(t.path()) / "home/cpusim";
  fs::create_directories(folder.parent_path());
  Write(lessons / "SUMME.CPU", Lesson('S'));
  Write(lessons / "MULT.CPU", Lesson('M'));
  // Not lessons: another extension, a name too long or in small letters, a wrong size.
  Write(lessons / "SUMME.ASM", "; SUMME\n");
  Write(lessons / "VIELZULANG.CPU", Lesson('V'));
  Write(lessons / "klein.CPU", Lesson('k'));
  Write(lessons / "KURZ.CPU", "too short");
  std::string error;
  ASSERT_TRUE(PrepareUserFolder(folder, lessons, error)) << error;
  EXPECT_EQ(Names(folder), (std::set<std::string>{".lessons", "MULT.CPU", "SUMME.CPU"}));
  EXPECT_EQ(Read(folder / "SUMME.CPU"), Lesson('S'));
  EXPECT_EQ(Read(folder / ".lessons"), "MULT.CPU\nSUMME.CPU\n");
  struct stat st;
  ASSERT_EQ(stat((folder / "SUMME.CPU").c_str(), &st), 0);
  const mode_t mask = umask(0);
  umask(mask);
  EXPECT_EQ(st.st_mode & 0777, 0666 & ~mask);
}

TEST(UserFolder, ChangedOrDeletedLessonsStaySoNewOnesAreAdded) {
  Temp t;
  const fs::path lessons = fs::path(t.path()) / "lessons", folder = fs::path(t.path()) / "cpusim";
  Write(lessons / "SUMME.CPU", Lesson('S'));
  Write(lessons / "MULT.CPU", Lesson('M'));
  std::string error;
  ASSERT_TRUE(PrepareUserFolder(folder, lessons, error)) << error;
  Write(folder / "SUMME.CPU", Lesson('x'));  // the student's own version
  fs::remove(folder / "MULT.CPU");           // removed on purpose
  // A later version brings two lessons; the student has a file of one name already.
  Write(lessons / "KOPIE.CPU", Lesson('K'));
  Write(lessons / "EIGENES.CPU", Lesson('E'));
  Write(folder / "EIGENES.CPU", Lesson('e'));
  ASSERT_TRUE(PrepareUserFolder(folder, lessons, error)) << error;
  EXPECT_EQ(Read(folder / "SUMME.CPU"), Lesson('x'));
  EXPECT_FALSE(fs::exists(folder / "MULT.CPU"));
  EXPECT_EQ(Read(folder / "KOPIE.CPU"), Lesson('K'));
  EXPECT_EQ(Read(folder / "EIGENES.CPU"), Lesson('e'));
  EXPECT_EQ(Read(folder / ".lessons"), "EIGENES.CPU\nKOPIE.CPU\nMULT.CPU\nSUMME.CPU\n");
  // Deleting the student's own file later does not bring the lesson in its place.
  fs::remove(folder / "EIGENES.CPU");
  ASSERT_TRUE(PrepareUserFolder(folder, lessons, error)) << error;
  EXPECT_FALSE(fs::exists(folder / "EIGENES.CPU"));
}

TEST(UserFolder, WithoutLessonsOrWhereNoFolderCanBe) {
  Temp t;
  std::string error;
  const fs::path folder = fs::path(t.path()) / "cpusim";
  ASSERT_TRUE(PrepareUserFolder(folder, "", error)) << error;
  EXPECT_TRUE(fs::is_directory(folder));
  EXPECT_TRUE(Names(folder).empty());
  Write(fs::path(t.path()) / "file", "x");
  EXPECT_FALSE(PrepareUserFolder(fs::path(t.path()) / "file", "", error));
  EXPECT_NE(error.find("cannot make the programs folder"), std::string::npos) << error;
}

TEST(UserFolder, LessonsBesideTheProgramOrUnderShare) {
  Temp t;
  const fs::path root = t.path();
  struct Case {
    const char* program;
    const char* folder;  // the lessons folder made for the case, "" for none
    const char* found;
  };
  for (const Case& c :
       {Case{"build/cpusim", "build/examples", "build/examples"},
        Case{"usr/bin/cpusim", "usr/share/cpusim/examples", "usr/share/cpusim/examples"},
        Case{"opt/bin/cpusim", "", ""}}) {
    if (*c.folder) fs::create_directories(root / c.folder);
    EXPECT_EQ(LessonsFolderOf((root / c.program).string()),
              *c.found ? (root / c.found).string() : "")
        << c.program;
  }
  EXPECT_EQ(LessonsFolderOf(""), "");
}

int RunBinary(const std::string& arguments, const std::string& environment) {
  const std::string command =
      environment + " " + CPUSIM_BINARY + " " + arguments + " >/dev/null 2>&1";
  int status = std::system(command.c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(UserFolder, FrontDoorMakesTheFolderBeforeTheWindow) {
  Temp t;
  // No display: the window cannot open, but the folder is made and given the lessons first.
  const std::string env = "env -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=x11 HOME=" + t.path();
  EXPECT_NE(RunBinary("--user-folder", env), 0);
  const fs::path folder = fs::path(t.path()) / "cpusim";
  ASSERT_TRUE(fs::is_directory(folder));
  const fs::path built = fs::path(CPUSIM_BINARY).parent_path() / "examples";
  for (const auto& entry : fs::directory_iterator(built))
    EXPECT_EQ(Read(folder / entry.path().filename()), Read(entry.path())) << entry.path();
  EXPECT_TRUE(fs::exists(folder / "SUMME.CPU"));
  // Not with the headless runner or a batch tool.
  EXPECT_EQ(RunBinary("--user-folder --headless", env), 2);
  EXPECT_EQ(RunBinary("--user-folder --list " + (folder / "SUMME.CPU").string(), env), 2);
}

}  // namespace
