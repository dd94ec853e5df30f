// Output files of the front doors, written through the file services' exact-path writer.
#include "app/output_file.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/dosfiles.h"

// The reason for a failed write, for a message: "no write permission" and the like.
static std::string WriteFailureText(int err) {
  switch (err) {
    case EACCES:
    case EPERM: return "no write permission";
    case EISDIR: return "is a directory";
    case ENXIO: return "nothing reads from it (a FIFO without a reader)";
    case ENOENT: return "the directory does not exist";
    default: return std::strerror(err);
  }
}

bool WriteFileAtomically(const std::string& path, const std::string& content, std::string* why) {
  const int err =
      ReplaceFileContents(path, reinterpret_cast<const uint8_t*>(content.data()), content.size());
  if (err != 0 && why) *why = WriteFailureText(err);
  return err == 0;
}

// Same device and inode: one file, whatever names and links lead to it.
static bool SameFile(const struct stat& a, const struct stat& b) {
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

bool SameExistingFile(const std::string& a, const std::string& b) {
  struct stat sa, sb;
  return stat(a.c_str(), &sa) == 0 && stat(b.c_str(), &sb) == 0 && SameFile(sa, sb);
}

bool IsStandardOutput(const std::string& path) {
  struct stat out, st;
  return fstat(STDOUT_FILENO, &out) == 0 && stat(path.c_str(), &st) == 0 && SameFile(out, st);
}
