// Input files of the front doors (sources, program files, key scripts).
#pragma once
#include <cstddef>
#include <string>

// The largest text file read whole (a source or a key script), and that size for a message.
constexpr std::size_t MaxTextInputBytes = std::size_t{16} << 20;
constexpr const char* MaxTextInputText = "16 MiB";

// Reads at most `limit` bytes of a regular file into `content`. A directory,
// FIFO or device is refused at once (a FIFO would wait for a writer); false
// with the reason in `why` ("is a FIFO, not a regular file", "No such file or directory").
bool ReadInputFile(const std::string& path, std::size_t limit, std::string& content,
                   std::string& why);
