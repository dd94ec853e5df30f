// Output files of the front doors (state records, screenshots, assembled programs).
#pragma once
#include <string>

// Writes a file by the file services' one writer (regular files replaced only
// when complete, devices and FIFOs written directly); false on failure, with
// the reason in `why` when given.
bool WriteFileAtomically(const std::string& path, const std::string& content,
                         std::string* why = nullptr);
// True when `a` and `b` name one existing file, also through links (same device and inode).
bool SameExistingFile(const std::string& a, const std::string& b);
// True when `path` names the file standard output goes to (/dev/stdout, or that file's name).
bool IsStandardOutput(const std::string& path);
