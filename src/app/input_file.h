// Input files of the front doors (sources, program files, key scripts).
#pragma once
#include <cstddef>
#include <string>

// Reads at most `limit` bytes of a regular file into `content`. A directory,
// FIFO or device is refused at once (a FIFO would wait for a writer); false
// with the reason in `why` ("is a FIFO, not a regular file", "No such file or directory").
bool ReadInputFile(const std::string& path, std::size_t limit, std::string& content,
                   std::string& why);
