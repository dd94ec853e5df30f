#include "support/program_files.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>

std::vector<uint8_t> ProgramImage(const std::vector<uint8_t>& code, const DataBytes& data) {
  std::vector<uint8_t> image(256, 0);
  image[0] = static_cast<uint8_t>(code.size());
  for (std::size_t i = 0; i < code.size() && i + 1 < image.size(); ++i) image[i + 1] = code[i];
  for (const auto& [address, value] : data) image[address] = value;
  return image;
}

namespace {
// Removes the temporary directories when the test program ends.
struct TempDirs {
  std::vector<std::string> paths;
  ~TempDirs() {
    std::error_code ignored;
    for (const std::string& p : paths) std::filesystem::remove_all(p, ignored);
  }
};
TempDirs tempDirs;
}  // namespace

std::string MakeTempDir() {
  const std::string pattern =
      (std::filesystem::temp_directory_path() / "cpusim-control-XXXXXX").string();
  std::vector<char> name(pattern.begin(), pattern.end());
  name.push_back('\0');
  if (mkdtemp(name.data()) == nullptr)
    throw std::runtime_error("cannot create a temporary directory");
  tempDirs.paths.emplace_back(name.data());
  return tempDirs.paths.back();
}

std::string WriteBytesFile(const std::string& dir, const std::string& name,
                           const std::vector<uint8_t>& bytes) {
  const std::string path = dir + "/" + name;
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
  return path;
}
