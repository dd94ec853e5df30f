// Labels and named constants: a thin layer of text substitution above the
// instruction parser, which only ever sees two hexadecimal digits.
#include "app/asm_names.h"

#include <cctype>
#include <cstdio>

#include "core/hextext.h"
#include "core/mnemonic.h"

// Turns assembler names into byte values, for a single word or throughout an instruction's
// operands. Both lookups pass over register letters and hex pairs, so a name cannot shadow them.
// With placeholders set, names not yet defined count as 00; a later call without it reports them.
static bool IsNameChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

static std::string Upper(std::string s) {
  // The cast matters because toupper is undefined for negative char values, such as UTF-8 bytes.
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

bool IsIdentifier(const std::string& word) {
  if (word.empty()) return false;
  if (!std::isalpha(static_cast<unsigned char>(word[0])) && word[0] != '_') return false;
  for (char c : word)
    if (!IsNameChar(c)) return false;
  return true;
}

NameProblem NameWordProblem(const std::string& word) {
  const std::string upper = Upper(word);
  if (!IsIdentifier(upper)) return NameProblem::NotIdentifier;
  if (upper.size() == 1 && upper[0] >= 'A' && upper[0] <= 'D') return NameProblem::Register;
  // AB is refused here, while 1F already failed as no identifier; E and ABC pass.
  if (upper.size() == 2 && !ParseHexPair(upper).invalid) return NameProblem::HexValue;
  return NameProblem::None;
}

bool IsNameWord(const std::string& word) { return NameWordProblem(word) == NameProblem::None; }

int DefineName(AsmNameTable& names, const std::string& word, uint8_t value, int line) {
  // emplace keeps an existing entry, so lines must count from 1 for 0 to mean added.
  const auto [entry, added] = names.emplace(Upper(word), AsmName{value, line});
  return added ? 0 : entry->second.line;
}

bool WordValue(const AsmNameTable& names, const std::string& word, bool placeholders,
               uint8_t& value, std::string& unknown) {
  const std::string upper = Upper(word);
  const HexPair pair = upper.size() == 2 ? ParseHexPair(upper) : HexPair{};
  if (!pair.invalid) {
    value = pair.value;
    return true;
  }
  // Leaving unknown untouched lets the caller tell a malformed word from an undefined name.
  if (!IsNameWord(upper)) return false;
  const auto found = names.find(upper);
  if (found != names.end()) {
    value = found->second.value;
    return true;
  }
  unknown = word;
  value = 0;
  return placeholders;
}

bool SubstituteNames(const AsmNameTable& names, std::string& compact, bool placeholders,
                     std::string& unknown) {
  // Without blanks, MOVA,TABLE would yield the word MOVA, so scanning starts behind the mnemonic.
  std::size_t i = MnemonicLength(compact);
  if (i == 0) return true;  // no instruction: the parser reports the line as it stands
  std::string result = compact.substr(0, i);
  while (i < compact.size()) {
    if (!IsNameChar(compact[i])) {
      result += compact[i++];
      continue;
    }
    std::size_t end = i;
    while (end < compact.size() && IsNameChar(compact[end])) ++end;
    const std::string word = compact.substr(i, end - i);
    i = end;
    if (!IsNameWord(word)) {
      result += word;
      continue;
    }
    // Looked up as written, so compact must already be upper case.
    const auto found = names.find(word);
    if (found != names.end()) {
      result += ByteToHexText(found->second.value);
    } else if (placeholders) {
      // Two digits keep the operand's width, so labels behind it get their final addresses.
      result += "00";
    } else {
      unknown = word;
      return false;
    }
  }
  // Assigned only on success; a failure leaves compact unchanged.
  compact = result;
  return true;
}
