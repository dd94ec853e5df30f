// Key scripts of the headless front door and the DOS bytes of typed characters.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

// Parses a key script into key bytes; false with a message on a bad token.
bool ParseKeyScript(const std::string& script, std::vector<uint8_t>& bytes, std::string& error);
// The byte a DOS keyboard delivers for a character (ASCII, German letters in code page 437).
bool DosByteForCodepoint(uint32_t codepoint, uint8_t& byte);
// Appends the DOS bytes of a UTF-8 text; false with a message for a character without a key.
bool Utf8ToDosBytes(const std::string& text, std::vector<uint8_t>& bytes, std::string& error);
