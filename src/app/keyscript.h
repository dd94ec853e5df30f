// Key scripts of the headless front door.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

// Parses a key script into key bytes; false with a message on a bad token.
bool ParseKeyScript(const std::string& script, std::vector<uint8_t>& bytes, std::string& error);
