// DOS file and directory services on POSIX: case-insensitive names per path
// component, DOS result codes, and atomic replacement of written files.
#include "platform/dosfiles.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <utility>

#include "platform/platform_state.h"

// The file services' settings in the simulator bound on this thread.
static DosFilesState& Files() { return PlatformRecord().files; }

// open() for a mode that writes; on the test's read-only medium it fails as a real one does.
static int OpenForWriting(const char* path, int flags, mode_t mode = 0) {
  if (Files().readOnlyMedium) {
    errno = EROFS;
    return -1;
  }
  return open(path, flags, mode);
}

// DOS codes used only inside this file.
static constexpr int TooManyOpenFiles = 4, InvalidHandle = 6, NotEnoughMemory = 8,
                     InvalidAccess = 12, NotSameDevice = 17, GeneralFailure = 31, FileExists = 80,
                     ReadError = 100, FileNotOpen = 103;

int DosCodeFromErrno(int err) {
  switch (err) {
    case 0: return DosCode::Ok;
    case ENOENT: return DosCode::FileNotFound;
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP: return DosCode::PathNotFound;
    case EACCES:
    case EPERM:
    case EISDIR:
    case ETXTBSY:
    case EBUSY:
    case ENOTEMPTY: return DosCode::AccessDenied;
    case EROFS: return DosCode::WriteProtected;
    case ENXIO:
    case ENODEV: return DosCode::UnknownUnit;
    case EIO:
#ifdef ENOMEDIUM
    case ENOMEDIUM:
#endif
      return DosCode::DriveNotReady;
    case ENOSPC:
    case EFBIG:
#ifdef EDQUOT
    case EDQUOT:
#endif
      return DosCode::WriteError;
    case EMFILE:
    case ENFILE: return TooManyOpenFiles;
    case EBADF: return InvalidHandle;
    case ENOMEM: return NotEnoughMemory;
    case EINVAL: return InvalidAccess;
    case EXDEV: return NotSameDevice;
    case EEXIST: return FileExists;
    default: return GeneralFailure;
  }
}

// Writing context: a medium failure while writing is a disk write error, and
// a file that cannot be created for want of its directory is a missing path.
static int WriteCodeFromErrno(int err) {
  if (err == ENOENT) return DosCode::PathNotFound;
  return err == EIO ? DosCode::WriteError : DosCodeFromErrno(err);
}

// ---- command line ----

void SetParamStrings(const std::vector<std::string>& args) { Files().paramStrings = args; }

int ParamCount() {
  const std::vector<std::string>& params = Files().paramStrings;
  return params.empty() ? 0 : static_cast<int>(params.size()) - 1;
}

std::string ParamStr(int index) {
  if (index < 0 || index >= static_cast<int>(Files().paramStrings.size())) return "";
  return Files().paramStrings[static_cast<std::size_t>(index)];
}

// ---- paths ----

std::string GetDir() {
  std::vector<char> buffer(PATH_MAX + 1);
  while (getcwd(buffer.data(), buffer.size()) == nullptr) {
    if (errno != ERANGE || buffer.size() > (1u << 20)) return ".";  // no usable current directory
    buffer.resize(buffer.size() * 2);
  }
  return buffer.data();
}

void FSplit(const std::string& path, std::string& dir, std::string& name, std::string& ext) {
  std::size_t slash = path.rfind('/');
  std::size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
  dir = path.substr(0, nameStart);
  std::string rest = path.substr(nameStart);
  std::size_t dot = rest.rfind('.');
  if (dot == std::string::npos) {
    name = rest;
    ext.clear();
  } else {
    name = rest.substr(0, dot);
    ext = rest.substr(dot);
  }
}

static std::vector<std::string> SplitComponents(const std::string& path) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  while (start <= path.size()) {
    std::size_t end = path.find('/', start);
    if (end == std::string::npos) end = path.size();
    if (end > start) parts.push_back(path.substr(start, end - start));
    start = end + 1;
  }
  return parts;
}

std::string FExpand(const std::string& path) {
  std::string full = path;
  if (full.empty() || full[0] != '/') full = GetDir() + "/" + full;
  bool absolute = !full.empty() && full[0] == '/';
  std::vector<std::string> stack;
  std::vector<std::string> parts = SplitComponents(full);
  for (const std::string& part : parts) {
    if (part == ".") continue;
    if (part == "..") {
      if (!stack.empty() && stack.back() != "..")
        stack.pop_back();
      else if (!absolute)
        stack.push_back(part);
      continue;
    }
    stack.push_back(part);
  }
  std::string result = absolute ? "/" : "";
  for (std::size_t i = 0; i < stack.size(); i++) {
    if (i > 0) result += '/';
    result += stack[i];
  }
  // A path that ends in "/", "." or ".." (or is empty) names a directory.
  bool namesDirectory = path.empty() || path.back() == '/' ||
                        (!parts.empty() && (parts.back() == "." || parts.back() == ".."));
  if (namesDirectory && !result.empty() && result.back() != '/') result += '/';
  return result;
}

static char LowerAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c; }

static bool EqualNoCase(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); i++)
    if (LowerAscii(a[i]) != LowerAscii(b[i])) return false;
  return true;
}

// Names in a directory, sorted; false when it cannot be read (errno set).
static bool ListDirectory(const std::string& dir, std::vector<std::string>& names) {
  DIR* d = opendir(dir.empty() ? "." : dir.c_str());
  if (!d) return false;
  names.clear();
  errno = 0;
  while (dirent* entry = readdir(d)) {
    std::string name = entry->d_name;
    if (name != "." && name != "..") names.push_back(name);
  }
  int err = errno;
  closedir(d);
  errno = err;
  std::sort(names.begin(), names.end());
  return err == 0;
}

static bool Exists(const std::string& path) {
  struct stat st;
  return lstat(path.c_str(), &st) == 0;
}

std::string ResolvePath(const std::string& path) {
  if (path.empty()) return path;
  bool absolute = path[0] == '/';
  std::vector<std::string> parts = SplitComponents(path);
  std::string result = absolute ? "/" : "";
  bool matching = true;  // false once a component is missing: the rest stays as typed
  for (std::size_t i = 0; i < parts.size(); i++) {
    std::string part = parts[i];
    if (matching && part != "." && part != ".." && !Exists(result + part)) {
      std::vector<std::string> names;
      matching = false;
      if (ListDirectory(result.empty() ? "." : result, names)) {
        for (const std::string& name : names)
          if (EqualNoCase(name, part)) {
            part = name;
            matching = true;
            break;
          }
      }
    }
    result += part;
    if (i + 1 < parts.size()) result += '/';
  }
  if (path.back() == '/' && !result.empty() && result.back() != '/') result += '/';
  return result;
}

// ---- directory search ----

// DOS wildcard match, case-insensitive: '*' any run of characters, '?' one character.
static bool WildcardMatch(const std::string& pattern, const std::string& name) {
  std::size_t p = 0, n = 0, starP = std::string::npos, starN = 0;
  while (n < name.size()) {
    if (p < pattern.size() &&
        (pattern[p] == '?' || LowerAscii(pattern[p]) == LowerAscii(name[n]))) {
      p++;
      n++;
    } else if (p < pattern.size() && pattern[p] == '*') {
      starP = p++;
      starN = n;
    } else if (starP != std::string::npos) {
      p = starP + 1;
      n = ++starN;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == '*') p++;
  return p == pattern.size();
}

static constexpr int DirectoryAttr = 0x10;

int FindFirst(const std::string& pattern, int attr, SearchRec& rec) {
  rec.name.clear();
  rec.pending.clear();
  std::size_t slash = pattern.rfind('/');
  std::string dir = slash == std::string::npos ? "" : pattern.substr(0, slash + 1);
  std::string namePattern = pattern.substr(dir.size());
  std::string dirOnDisk = dir.empty() ? "." : ResolvePath(dir);
  struct stat st;
  if (stat(dirOnDisk.c_str(), &st) != 0) {
    return (errno == ENOENT || errno == ENOTDIR) ? DosCode::PathNotFound : DosCodeFromErrno(errno);
  }
  if (!S_ISDIR(st.st_mode)) return DosCode::PathNotFound;
  std::vector<std::string> names;
  if (!ListDirectory(dirOnDisk, names)) return DosCodeFromErrno(errno);
  std::vector<std::string> found;
  for (const std::string& name : names) {
    if (!WildcardMatch(namePattern, name)) continue;
    struct stat entry;
    std::string full = dirOnDisk + (dirOnDisk.back() == '/' ? "" : "/") + name;
    bool isDir = stat(full.c_str(), &entry) == 0 && S_ISDIR(entry.st_mode);
    if (isDir && !(attr & DirectoryAttr)) continue;
    found.push_back(name);
  }
  // Case-insensitive order, like a listing the user reads.
  std::stable_sort(found.begin(), found.end(), [](const std::string& a, const std::string& b) {
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
      return LowerAscii(x) < LowerAscii(y);
    });
  });
  if (found.empty()) return DosCode::NoMoreFiles;
  rec.name = found.front();
  rec.pending.assign(found.begin() + 1, found.end());
  return DosCode::Ok;
}

int FindNext(SearchRec& rec) {
  if (rec.pending.empty()) {
    rec.name.clear();
    return DosCode::NoMoreFiles;
  }
  rec.name = rec.pending.front();
  rec.pending.erase(rec.pending.begin());
  return DosCode::Ok;
}

// ---- byte files ----

static std::string ParentOf(const std::string& path) {
  std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

static bool IsDirectory(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// Missing file (2) or missing directory on the way (3).
static int MissingCode(const std::string& path) {
  return IsDirectory(ParentOf(path)) ? DosCode::FileNotFound : DosCode::PathNotFound;
}

// Drops an open handle (and any unwritten bytes) without writing anything.
static void Discard(DosFile& file) {
  if (file.fd >= 0) close(file.fd);
  file = DosFile{};
}

int OpenExisting(DosFile& file, const std::string& path, OpenMode mode) {
  Discard(file);
  if (Files().readFault) return DosCodeFromErrno(Files().readFault);
  std::string onDisk = ResolvePath(path);
  struct stat st;
  if (onDisk.empty() || stat(onDisk.c_str(), &st) != 0) {
    int err = onDisk.empty() ? ENOENT : errno;
    return err == ENOENT ? MissingCode(onDisk) : DosCodeFromErrno(err);
  }
  // Only a regular file is a byte file: a directory, device or FIFO is refused
  // at once (a FIFO would wait for a writer).
  if (!S_ISREG(st.st_mode)) return DosCode::AccessDenied;
  // DOS read-only attribute: no write permission bit at all (also for root).
  if ((st.st_mode & 0222) == 0) return DosCode::AccessDenied;
  constexpr int flags = O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
  int fd = mode == OpenMode::Read ? open(onDisk.c_str(), O_RDONLY | flags)
                                  : OpenForWriting(onDisk.c_str(), O_RDWR | flags);
  // A write-protected medium still opens and reads, as a write-protected disk
  // does on DOS; only writing to it fails.
  if (fd < 0 && errno == EROFS) fd = open(onDisk.c_str(), O_RDONLY | flags);
  if (fd < 0) {
    int err = errno;
    if (err == EACCES || err == EROFS || err == EPERM) return DosCode::AccessDenied;
    return err == ENOENT ? MissingCode(onDisk) : DosCodeFromErrno(err);
  }
  // The name may have been swapped for something else since the check above.
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    close(fd);
    return DosCode::AccessDenied;
  }
  fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  file.fd = fd;
  file.path = onDisk;
  return DosCode::Ok;
}

// ---- the one writer: atomic replace, or in place for what is not a regular file ----

// Where a write to a path lands.
struct WriteTarget {
  std::string path;  // the file written or replaced
  bool exists = false;
  bool inPlace = false;  // a device, FIFO or open file: written directly, never replaced
  struct stat st {};
};

// True for a link the kernel keeps for an open file (/proc/self/fd/1 behind
// /dev/stdout): it names that open file, not a path to follow.
static bool IsKernelLink(const std::string& link) {
  char* parent = realpath(ParentOf(link).c_str(), nullptr);
  if (!parent) return false;
  const bool inProc = std::string(parent).rfind("/proc/", 0) == 0;
  std::free(parent);
  return inProc;
}

// Follows symbolic links from `path` to the file a write must change (a
// dangling link leads to the file it names, which is then created). Returns
// 0 or an errno: EISDIR for a directory, EACCES for a regular file without
// any write permission bit or not writable, ENOENT for a missing directory.
static int FindWriteTarget(const std::string& path, WriteTarget& target) {
  std::string current = path;
  for (int hops = 0; hops < 40; hops++) {
    struct stat st;
    if (lstat(current.c_str(), &st) != 0) {
      if (errno != ENOENT) return errno;
      if (!IsDirectory(ParentOf(current))) return ENOENT;
      target.path = current;
      return Files().readOnlyMedium ? EROFS : 0;
    }
    if (S_ISLNK(st.st_mode) && !IsKernelLink(current)) {
      std::vector<char> buffer(PATH_MAX + 1);
      const ssize_t len = readlink(current.c_str(), buffer.data(), buffer.size() - 1);
      if (len < 0) return errno;
      const std::string next(buffer.data(), static_cast<std::size_t>(len));
      current = !next.empty() && next[0] == '/' ? next : ParentOf(current) + "/" + next;
      continue;
    }
    const bool kernelLink = S_ISLNK(st.st_mode);
    if (kernelLink && stat(current.c_str(), &st) != 0) return errno;
    if (S_ISDIR(st.st_mode)) return EISDIR;
    target.path = current;
    target.exists = true;
    target.st = st;
    target.inPlace = kernelLink || !S_ISREG(st.st_mode);
    // DOS read-only attribute: no write permission bit at all refuses even root.
    if (!target.inPlace && ((st.st_mode & 0222) == 0 || access(current.c_str(), W_OK) != 0))
      return EACCES;
    return Files().readOnlyMedium ? EROFS : 0;
  }
  return ELOOP;
}

// Writes all bytes to an open descriptor (or fails as the test hook says): 0 or an errno.
static int WriteAll(int fd, const uint8_t* data, std::size_t n) {
  if (Files().writeFault) return Files().writeFault;
  std::size_t done = 0;
  while (done < n) {
    const ssize_t w = write(fd, data + done, n - done);
    if (w < 0 && errno == EINTR) continue;
    if (w <= 0) return w < 0 ? errno : EIO;
    done += static_cast<std::size_t>(w);
  }
  return 0;
}

// A fresh, private temporary file in `dir`. Its name is short, so that a
// target name as long as the file system allows still has room beside it.
static int OpenTemporary(const std::string& dir, std::string& tempPath) {
  static constexpr char letters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
  std::random_device entropy;
  for (int attempt = 0; attempt < 100; attempt++) {
    std::string name = ".cpusim-";
    for (int i = 0; i < 6; i++) name += letters[entropy() % (sizeof letters - 1)];
    tempPath = (dir == "/" ? "/" : dir + "/") + name;
    int fd = OpenForWriting(tempPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  errno = EEXIST;
  return -1;
}

// Writes a device, FIFO or open file directly; a FIFO without a reader fails (ENXIO) at once.
static int WriteInPlace(const WriteTarget& target, const uint8_t* data, std::size_t n) {
  const int append = S_ISREG(target.st.st_mode) ? O_APPEND : 0;
  const int fd =
      OpenForWriting(target.path.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC | append);
  if (fd < 0) return errno;
  fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  int err = WriteAll(fd, data, n);
  if (close(fd) != 0 && err == 0) err = errno;
  return err;
}

// Writes the complete new contents into a fresh temporary file in `dir` and
// flushes it; `tempPath` is left empty when none could be made. 0 or an errno.
static int WriteTemporary(const std::string& dir, const uint8_t* data, std::size_t n,
                          std::string& tempPath) {
  const int fd = OpenTemporary(dir, tempPath);
  if (fd < 0) {
    tempPath.clear();
    return errno;
  }
  int err = WriteAll(fd, data, n);
  if (err == 0 && fsync(fd) != 0) err = errno;
  if (close(fd) != 0 && err == 0) err = errno;
  return err;
}

// The folder for a temporary copy when the target's own folder takes no new file.
static std::string SystemTemporaryFolder() {
  const char* dir = std::getenv("TMPDIR");
  return dir && *dir == '/' ? dir : "/tmp";
}

// True when the bytes the file is to grow by fit on its file system.
static bool NewContentsFit(int fd, const struct stat& st, std::size_t n) {
  struct statvfs fs;
  if (fstatvfs(fd, &fs) != 0) return true;       // unknown: the write itself will tell
  constexpr unsigned long long BlockUnit = 512;  // st_blocks counts these
  const unsigned long long allocated = static_cast<unsigned long long>(st.st_blocks) * BlockUnit;
  const unsigned long long growth = n > allocated ? n - allocated : 0;
  return growth <= static_cast<unsigned long long>(fs.f_bavail) * fs.f_frsize;
}

// The largest old contents kept in memory to be written back after a failed write in place.
static constexpr off_t MaxOldContentsKept = off_t{64} << 20;

// Writes the new contents into the existing file itself, keeping its inode
// (owner, links, permissions). First the contents are made complete in a
// temporary file (beside the target, or in the system's temporary folder when
// the target's folder takes no new file) unless `tempPath` already holds them,
// and the free space is checked, so that the old file is touched only when
// the write can be expected to succeed. If it still fails, the old contents
// (up to 64 MiB) are written back as far as possible. 0 or an errno.
static int RewriteInPlace(const WriteTarget& target, const uint8_t* data, std::size_t n,
                          std::string tempPath) {
  int err = 0;
  if (tempPath.empty()) {
    err = WriteTemporary(ParentOf(target.path), data, n, tempPath);
    if (tempPath.empty() && (err == EACCES || err == EPERM || err == EROFS))
      err = WriteTemporary(SystemTemporaryFolder(), data, n, tempPath);
  }
  if (err == 0) {
    // Read too, to write the old contents back on failure; a file one may
    // only write is written all the same.
    int fd = OpenForWriting(target.path.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
    const bool readable = fd >= 0;
    if (fd < 0 && errno == EACCES)
      fd = OpenForWriting(target.path.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
    struct stat st;
    if (fd < 0) {
      err = errno;
    } else if (fstat(fd, &st) != 0 || st.st_dev != target.st.st_dev ||
               st.st_ino != target.st.st_ino || !S_ISREG(st.st_mode)) {
      err = EAGAIN;  // swapped for another file since it was looked at
    } else if (!NewContentsFit(fd, st, n)) {
      err = ENOSPC;
    } else {
      const bool keepOld = readable && st.st_size <= MaxOldContentsKept;
      std::vector<uint8_t> old(keepOld ? static_cast<std::size_t>(st.st_size) : 0);
      const bool oldRead =
          keepOld && pread(fd, old.data(), old.size(), 0) == static_cast<ssize_t>(old.size());
      err = WriteAll(fd, data, n);
      if (err == 0 && ftruncate(fd, static_cast<off_t>(n)) != 0) err = errno;
      if (err == 0 && fsync(fd) != 0) err = errno;
      if (err != 0 && oldRead && lseek(fd, 0, SEEK_SET) == 0 &&
          WriteAll(fd, old.data(), old.size()) == 0)
        (void)ftruncate(fd, static_cast<off_t>(old.size()));
    }
    if (fd >= 0 && close(fd) != 0 && err == 0) err = errno;
  }
  if (!tempPath.empty()) unlink(tempPath.c_str());
  return err;
}

// True when a rename over the target keeps its owner and group: the
// temporary file was given them (only root or a member of the group can).
static bool KeepsOwner(int tempFd, const struct stat& target) {
  struct stat st;
  return fstat(tempFd, &st) == 0 && st.st_uid == target.st_uid && st.st_gid == target.st_gid;
}

int ReplaceFileContents(const std::string& path, const uint8_t* data, std::size_t n) {
  WriteTarget target;
  int err = FindWriteTarget(path, target);
  if (err != 0) return err;
  if (target.inPlace) return WriteInPlace(target, data, n);
  // A rename would split a hard link: the file is written into instead.
  if (target.exists && target.st.st_nlink > 1) return RewriteInPlace(target, data, n, "");
  const std::string dir = ParentOf(target.path);
  std::string temp;
  const int fd = OpenTemporary(dir, temp);
  if (fd < 0) {
    // A folder that takes no new file may still let the file itself be written.
    if (target.exists && (errno == EACCES || errno == EPERM))
      return RewriteInPlace(target, data, n, "");
    // A directory that exists but takes no new file (as /proc) refuses access.
    return errno == ENOENT ? EACCES : errno;
  }
  err = WriteAll(fd, data, n);
  // A replaced file keeps its owner and permissions; a new one gets the usual ones.
  bool keepsOwner = true;
  if (target.exists) {
    (void)fchown(fd, target.st.st_uid, target.st.st_gid);
    (void)fchmod(fd, target.st.st_mode & 07777);
    keepsOwner = KeepsOwner(fd, target.st);
  } else {
    const mode_t mask = umask(0);
    umask(mask);
    (void)fchmod(fd, 0666 & ~mask);
  }
  if (err == 0 && fsync(fd) != 0) err = errno;
  if (close(fd) != 0 && err == 0) err = errno;
  if (err != 0) {
    unlink(temp.c_str());  // the old file stays as it was
    return err;
  }
  // Where a rename would give the file another owner, or the folder forbids
  // it (a sticky folder, a file mounted on its own), the complete temporary
  // file leads to a write into the file itself.
  if (!keepsOwner) return RewriteInPlace(target, data, n, temp);
  if (std::rename(temp.c_str(), target.path.c_str()) != 0) {
    err = errno;
    if (target.exists && (err == EPERM || err == EACCES || err == EBUSY))
      return RewriteInPlace(target, data, n, temp);
    unlink(temp.c_str());  // the old file stays as it was
    return err;
  }
  const int dirFd = open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dirFd >= 0) {
    fsync(dirFd);  // makes the rename itself durable; best effort
    close(dirFd);
  }
  return 0;
}

// ---- DOS byte files ----

int CreateFile(DosFile& file, const std::string& path) {
  Discard(file);
  std::string target = ResolvePath(path);
  if (target.empty()) return DosCode::FileNotFound;
  if (target.back() == '/') return DosCode::AccessDenied;
  WriteTarget where;
  const int err = FindWriteTarget(target, where);
  if (err != 0) return WriteCodeFromErrno(err);
  file.creating = true;
  file.path = target;
  return DosCode::Ok;
}

long FileLength(DosFile& file) {
  if (file.creating) return static_cast<long>(file.pending.size());
  struct stat st;
  if (file.fd < 0 || fstat(file.fd, &st) != 0) return -1;
  return static_cast<long>(st.st_size);
}

int ReadBytes(DosFile& file, uint8_t* buffer, std::size_t n, std::size_t& got) {
  got = 0;
  if (file.fd < 0) return FileNotOpen;
  if (Files().beforeRead) Files().beforeRead(file.path);
  while (got < n) {
    ssize_t r = read(file.fd, buffer + got, n - got);
    if (r < 0 && errno == EINTR) continue;
    if (r < 0) return errno == EIO ? ReadError : DosCodeFromErrno(errno);
    if (r == 0) break;
    got += static_cast<std::size_t>(r);
  }
  return DosCode::Ok;
}

int WriteBytes(DosFile& file, const uint8_t* buffer, std::size_t n) {
  if (!file.creating && file.fd < 0) return FileNotOpen;
  if (file.error) return file.error;
  if (Files().writeFault) {
    file.error = WriteCodeFromErrno(Files().writeFault);
    return file.error;
  }
  if (file.creating) {
    file.pending.insert(file.pending.end(), buffer, buffer + n);
    return DosCode::Ok;
  }
  const int err = WriteAll(file.fd, buffer, n);
  if (err != 0) file.error = WriteCodeFromErrno(err);
  return file.error;
}

bool AtEndOfFile(DosFile& file) {
  if (file.creating || file.fd < 0) return true;
  off_t position = lseek(file.fd, 0, SEEK_CUR);
  long length = FileLength(file);
  return position < 0 || length < 0 || position >= length;
}

int CloseFile(DosFile& file) {
  if (file.creating) {
    int rc = file.error;
    if (!rc && Files().writeFault) rc = WriteCodeFromErrno(Files().writeFault);
    if (!rc)
      rc = WriteCodeFromErrno(
          ReplaceFileContents(file.path, file.pending.data(), file.pending.size()));
    file = DosFile{};
    return rc;
  }
  if (file.fd < 0) return FileNotOpen;
  int rc = close(file.fd) == 0 ? DosCode::Ok : DosCodeFromErrno(errno);
  file = DosFile{};
  return rc;
}

void SetWriteFaultForTesting(int err) { Files().writeFault = err; }

void SetReadFaultForTesting(int err) { Files().readFault = err; }

void SetReadOnlyMediumForTesting(bool readOnly) { Files().readOnlyMedium = readOnly; }

void SetBeforeReadForTesting(std::function<void(const std::string& path)> hook) {
  Files().beforeRead = std::move(hook);
}
