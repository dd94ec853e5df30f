// Output files of the front doors (state records, screenshots, assembled programs).
#pragma once
#include <string>

// Writes a text file, replacing the old one only when complete; false on failure.
bool WriteFileAtomically(const std::string& path, const std::string& content);
