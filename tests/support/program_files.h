// Program images and files for the tests: 256-byte images, temporary
// folders removed when the test program ends, files of raw bytes.
#pragma once
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

using DataBytes = std::vector<std::pair<uint8_t, uint8_t>>;

// 256-byte image: the code from 01h on, program end = its length, and data bytes.
std::vector<uint8_t> ProgramImage(const std::vector<uint8_t>& code, const DataBytes& data = {});
// A fresh temporary directory, removed when the test program ends.
std::string MakeTempDir();
// Writes raw bytes to dir/name and returns the path.
std::string WriteBytesFile(const std::string& dir, const std::string& name,
                           const std::vector<uint8_t>& bytes);
