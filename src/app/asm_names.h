// Names in assembler sources: labels ("loop:") and named constants
// ("table = 90"), standing wherever two hexadecimal digits may stand.
#pragma once
#include <cstdint>
#include <map>
#include <string>

struct AsmName {
  uint8_t value = 0;
  int line = 0;  // source line of the definition
};
using AsmNameTable = std::map<std::string, AsmName>;  // keys in upper case

// A letter or "_" first, then letters, digits and "_" (either case).
bool IsIdentifier(const std::string& word);
// An identifier that is not an operand already: no register letter A..D, not two hex digits.
bool IsNameWord(const std::string& word);
// Why a word cannot be a name.
enum class NameProblem { None, NotIdentifier, Register, HexValue };
NameProblem NameWordProblem(const std::string& word);
// Adds a name (upper-cased): 0, or the line of its earlier definition, which stays.
int DefineName(AsmNameTable& names, const std::string& word, uint8_t value, int line);
// The value of a word: two hex digits or a known name; false when it is neither.
// With `placeholders` an unknown name counts as 00 (the first pass, when later labels are not
// known).
bool WordValue(const AsmNameTable& names, const std::string& word, bool placeholders,
               uint8_t& value, std::string& unknown);
// Replaces each name in the operand part of a blank-free upper-case instruction text by
// its two hex digits; false with the first unknown name (never with `placeholders`).
bool SubstituteNames(const AsmNameTable& names, std::string& compact, bool placeholders,
                     std::string& unknown);
