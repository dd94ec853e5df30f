// DOS file and directory services on POSIX: case-insensitive names per path
// component, DOS result codes, and atomic replacement of written files.
#include "platform/dosfiles.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <random>

static std::vector<std::string> paramStrings;
static int writeFault = 0;
static bool readOnlyMedium = false;

// open() for a mode that writes; on the test's read-only medium it fails as a real one does.
static int OpenForWriting(const char* path, int flags, mode_t mode = 0) {
  if (readOnlyMedium) {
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

// Writing context: a medium failure while writing is a disk write error.
static int WriteCodeFromErrno(int err) {
  return err == EIO ? DosCode::WriteError : DosCodeFromErrno(err);
}

// ---- command line ----

void SetParamStrings(const std::vector<std::string>& args) { paramStrings = args; }

int ParamCount() { return paramStrings.empty() ? 0 : static_cast<int>(paramStrings.size()) - 1; }

std::string ParamStr(int index) {
  if (index < 0 || index >= static_cast<int>(paramStrings.size())) return "";
  return paramStrings[static_cast<std::size_t>(index)];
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
      if (!stack.empty() && stack.back() != "..") stack.pop_back();
      else if (!absolute) stack.push_back(part);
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
    if (p < pattern.size() && (pattern[p] == '?' || LowerAscii(pattern[p]) == LowerAscii(name[n]))) {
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
    return std::lexicographical_compare(
        a.begin(), a.end(), b.begin(), b.end(),
        [](char x, char y) { return LowerAscii(x) < LowerAscii(y); });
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

// Drops an open handle (and a temporary file) without replacing anything.
static void Discard(DosFile& file) {
  if (file.fd >= 0) close(file.fd);
  if (file.creating && !file.tempPath.empty()) unlink(file.tempPath.c_str());
  file = DosFile{};
}

int OpenExisting(DosFile& file, const std::string& path) {
  Discard(file);
  std::string onDisk = ResolvePath(path);
  struct stat st;
  if (onDisk.empty() || stat(onDisk.c_str(), &st) != 0) {
    int err = onDisk.empty() ? ENOENT : errno;
    return err == ENOENT ? MissingCode(onDisk) : DosCodeFromErrno(err);
  }
  if (S_ISDIR(st.st_mode)) return DosCode::AccessDenied;
  // DOS read-only attribute: no write permission bit at all (also for root).
  if ((st.st_mode & 0222) == 0) return DosCode::AccessDenied;
  int fd = OpenForWriting(onDisk.c_str(), O_RDWR | O_CLOEXEC);
  // A write-protected medium still opens and reads, as a write-protected disk
  // does on DOS; only writing to it fails.
  if (fd < 0 && errno == EROFS) fd = open(onDisk.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    int err = errno;
    if (err == EACCES || err == EROFS || err == EPERM) return DosCode::AccessDenied;
    return err == ENOENT ? MissingCode(onDisk) : DosCodeFromErrno(err);
  }
  file.fd = fd;
  file.path = onDisk;
  return DosCode::Ok;
}

// A fresh temporary file next to `target`, created with mode 0666 less the umask.
static int OpenTemporary(const std::string& target, std::string& tempPath) {
  static std::atomic<unsigned> counter{0};
  std::random_device entropy;
  std::string dir = ParentOf(target);
  std::string base = target.substr(target.rfind('/') == std::string::npos ? 0 : target.rfind('/') + 1);
  for (int attempt = 0; attempt < 100; attempt++) {
    tempPath = (dir == "/" ? "/" : dir + "/") + "." + base + ".tmp-" + std::to_string(getpid()) +
               "-" + std::to_string(counter++) + "-" + std::to_string(entropy() % 100000);
    int fd = OpenForWriting(tempPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  errno = EEXIST;
  return -1;
}

int CreateFile(DosFile& file, const std::string& path) {
  Discard(file);
  std::string target = ResolvePath(path);
  if (target.empty() || target.back() == '/') return target.empty() ? DosCode::FileNotFound
                                                                     : DosCode::AccessDenied;
  // Writing through a symbolic link replaces the file it points to.
  struct stat st;
  if (lstat(target.c_str(), &st) == 0 && S_ISLNK(st.st_mode)) {
    if (char* real = realpath(target.c_str(), nullptr)) {
      target = real;
      std::free(real);
    }
  }
  if (!IsDirectory(ParentOf(target))) return DosCode::PathNotFound;
  bool exists = stat(target.c_str(), &st) == 0;
  if (exists) {
    if (S_ISDIR(st.st_mode)) return DosCode::AccessDenied;
    if ((st.st_mode & 0222) == 0 || access(target.c_str(), W_OK) != 0) return DosCode::AccessDenied;
  }
  std::string tempPath;
  int fd = OpenTemporary(target, tempPath);
  if (fd < 0) return WriteCodeFromErrno(errno);
  if (exists) fchmod(fd, st.st_mode & 07777);  // the replacement keeps the old permissions
  file.fd = fd;
  file.creating = true;
  file.path = target;
  file.tempPath = tempPath;
  return DosCode::Ok;
}

long FileLength(DosFile& file) {
  struct stat st;
  if (file.fd < 0 || fstat(file.fd, &st) != 0) return -1;
  return static_cast<long>(st.st_size);
}

int ReadBytes(DosFile& file, uint8_t* buffer, std::size_t n, std::size_t& got) {
  got = 0;
  if (file.fd < 0) return FileNotOpen;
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
  if (file.fd < 0) return FileNotOpen;
  if (file.error) return file.error;
  if (writeFault) {
    file.error = WriteCodeFromErrno(writeFault);
    return file.error;
  }
  std::size_t done = 0;
  while (done < n) {
    ssize_t w = write(file.fd, buffer + done, n - done);
    if (w < 0 && errno == EINTR) continue;
    if (w <= 0) {
      file.error = w < 0 ? WriteCodeFromErrno(errno) : DosCode::WriteError;
      return file.error;
    }
    done += static_cast<std::size_t>(w);
  }
  return DosCode::Ok;
}

bool AtEndOfFile(DosFile& file) {
  if (file.fd < 0) return true;
  off_t position = lseek(file.fd, 0, SEEK_CUR);
  long length = FileLength(file);
  return position < 0 || length < 0 || position >= length;
}

int CloseFile(DosFile& file) {
  if (file.fd < 0) return FileNotOpen;
  if (!file.creating) {
    int rc = close(file.fd) == 0 ? DosCode::Ok : DosCodeFromErrno(errno);
    file = DosFile{};
    return rc;
  }
  int rc = file.error;
  if (!rc && writeFault) rc = WriteCodeFromErrno(writeFault);
  if (!rc && fsync(file.fd) != 0) rc = WriteCodeFromErrno(errno);
  if (close(file.fd) != 0 && !rc) rc = WriteCodeFromErrno(errno);
  file.fd = -1;
  if (!rc && rename(file.tempPath.c_str(), file.path.c_str()) != 0) rc = WriteCodeFromErrno(errno);
  if (rc) {
    unlink(file.tempPath.c_str());  // the old file stays as it was
  } else {
    int dirFd = open(ParentOf(file.path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd >= 0) {
      fsync(dirFd);  // makes the rename itself durable; best effort
      close(dirFd);
    }
  }
  file = DosFile{};
  return rc;
}

void SetWriteFaultForTesting(int err) { writeFault = err; }

void SetReadOnlyMediumForTesting(bool readOnly) { readOnlyMedium = readOnly; }

int ReplaceFileContents(const std::string& path, const uint8_t* data, std::size_t n) {
  const std::size_t slash = path.rfind('/');
  const std::string dir = slash == std::string::npos ? std::string(".") : path.substr(0, slash + 1);
  const std::string leaf = slash == std::string::npos ? path : path.substr(slash + 1);
  std::string temp = (slash == std::string::npos ? std::string("./") : dir) + "." + leaf + ".XXXXXX";
  std::vector<char> name(temp.begin(), temp.end());
  name.push_back('\0');
  const int fd = mkstemp(name.data());
  if (fd < 0) return errno;
  temp = name.data();
  // A replaced file keeps its permissions; a new one gets the usual ones.
  struct stat st;
  if (stat(path.c_str(), &st) == 0) {
    (void)fchmod(fd, st.st_mode & 07777);
  } else {
    const mode_t mask = umask(0);
    umask(mask);
    (void)fchmod(fd, 0666 & ~mask);
  }
  int err = 0;
  std::size_t done = 0;
  while (err == 0 && done < n) {
    const ssize_t w = write(fd, data + done, n - done);
    if (w < 0 && errno == EINTR) continue;
    if (w <= 0) err = w < 0 ? errno : EIO;
    else done += static_cast<std::size_t>(w);
  }
  if (err == 0 && fsync(fd) != 0) err = errno;
  if (close(fd) != 0 && err == 0) err = errno;
  if (err == 0 && std::rename(temp.c_str(), path.c_str()) != 0) err = errno;
  if (err != 0) unlink(temp.c_str());
  return err;
}
