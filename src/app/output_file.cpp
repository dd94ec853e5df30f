// Output files of the front doors, written through the file services' exact-path writer.
#include "app/output_file.h"

#include "platform/dosfiles.h"

bool WriteFileAtomically(const std::string& path, const std::string& content) {
  return ReplaceFileContents(path, reinterpret_cast<const uint8_t*>(content.data()),
                             content.size()) == 0;
}

