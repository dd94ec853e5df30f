// Output files of the front doors, written through the file services' exact-path writer.
#include "app/output_file.h"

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
  const int err = ReplaceFileContents(path, reinterpret_cast<const uint8_t*>(content.data()),
                                      content.size());
  if (err != 0 && why) *why = WriteFailureText(err);
  return err == 0;
}
