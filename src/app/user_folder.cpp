// The user's programs folder: made on first use, given the lesson programs once each.
#include "app/user_folder.h"

#include <dirent.h>
#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <set>
#include <vector>

static constexpr const char* GivenListName = ".lessons";
static constexpr std::size_t ProgramFileBytes = 256;
static constexpr std::size_t MaxLessonName = 8;

static bool IsDirectory(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

static std::string Parent(const std::string& path) {
  std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

std::string RunningProgramFile() {
  std::vector<char> buffer(4096);
  ssize_t n = readlink("/proc/self/exe", buffer.data(), buffer.size() - 1);
  return n > 0 ? std::string(buffer.data(), static_cast<std::size_t>(n)) : std::string();
}

std::string LessonsFolderOf(const std::string& programFile) {
  if (programFile.empty()) return "";
  const std::string dir = Parent(programFile);
  for (const std::string& candidate : {dir + "/examples", Parent(dir) + "/share/cpusim/examples"})
    if (IsDirectory(candidate)) return candidate;
  return "";
}

std::string UserFolderPath() {
  const char* home = std::getenv("HOME");
  std::string base = home && *home ? home : "";
  if (base.empty())
    if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir) base = pw->pw_dir;
  return base.empty() ? "" : base + "/cpusim";
}

// A lesson's program file name: NAME.CPU with NAME of 1 to 8 capitals, digits or '_'.
static bool IsLessonName(const std::string& name) {
  const std::size_t dot = name.size() >= 5 ? name.size() - 4 : 0;
  if (dot == 0 || dot > MaxLessonName || name.compare(dot, 4, ".CPU") != 0) return false;
  return std::all_of(name.begin(), name.begin() + static_cast<long>(dot), [](char c) {
    return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
  });
}

static std::vector<std::string> LessonNames(const std::string& lessons) {
  std::vector<std::string> names;
  if (DIR* dir = opendir(lessons.c_str())) {
    while (const dirent* entry = readdir(dir))
      if (IsLessonName(entry->d_name)) names.push_back(entry->d_name);
    closedir(dir);
  }
  std::sort(names.begin(), names.end());
  return names;
}

static std::set<std::string> ReadGivenList(const std::string& path) {
  std::set<std::string> given;
  std::ifstream in(path);
  for (std::string line; std::getline(in, line);)
    if (IsLessonName(line)) given.insert(line);
  return given;
}

// The list replaced only when complete, so an interrupted start loses no entry.
static void WriteGivenList(const std::string& path, const std::set<std::string>& given) {
  const std::string temporary = path + ".new";
  {
    std::ofstream out(temporary, std::ios::trunc);
    for (const std::string& name : given) out << name << "\n";
    if (!out.flush()) return;
  }
  if (std::rename(temporary.c_str(), path.c_str()) != 0) std::remove(temporary.c_str());
}

static bool ReadLesson(const std::string& path, std::string& bytes) {
  std::ifstream in(path, std::ios::binary);
  bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return !in.bad() && bytes.size() == ProgramFileBytes;
}

// Creates `path` with the lesson's bytes; never replaces a file that is there.
static bool CopyLessonIfMissing(const std::string& from, const std::string& path) {
  std::string bytes;
  if (!ReadLesson(from, bytes)) return false;
  int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  if (fd < 0) return false;
  bool ok = write(fd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size());
  ok = close(fd) == 0 && ok;
  if (!ok) unlink(path.c_str());
  return ok;
}

bool PrepareUserFolder(const std::string& folder, const std::string& lessons, std::string& error) {
  if (!IsDirectory(folder) && mkdir(folder.c_str(), 0777) != 0 && !IsDirectory(folder)) {
    error = "cannot make the programs folder " + folder + " (" + std::strerror(errno) + ")";
    return false;
  }
  if (lessons.empty()) return true;
  const std::string listPath = folder + "/" + GivenListName;
  std::set<std::string> given = ReadGivenList(listPath);
  bool changed = false;
  for (const std::string& name : LessonNames(lessons)) {
    if (given.count(name)) continue;
    const std::string target = folder + "/" + name;
    struct stat st;
    if (lstat(target.c_str(), &st) == 0 || CopyLessonIfMissing(lessons + "/" + name, target)) {
      given.insert(name);  // there already (the user's own) or copied now: never again
      changed = true;
    }
  }
  if (changed) WriteGivenList(listPath, given);
  return true;
}
