// --asm: assembles a source text into a program file; program file reading
// shared by the batch tools.

#include <cctype>
#include <cerrno>
#include <cstring>
#include <iterator>
#include <ostream>
#include <sstream>

#include "app/batch.h"
#include "app/input_file.h"
#include "app/output_file.h"
#include "core/mnemonic.h"
#include "platform/dosfiles.h"
#include "ui/errors.h"

namespace {

constexpr unsigned LastCodeAddress = 0x7F;

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

std::string Trim(const std::string& s) {
  std::size_t first = 0, last = s.size();
  while (first < last && IsBlank(s[first])) ++first;
  while (last > first && IsBlank(s[last - 1])) --last;
  return s.substr(first, last - first);
}

std::string Upper(std::string s) {
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

// The error window's lines, empty ones left out, joined by single blanks.
std::string MessageText(uint8_t number, const std::string& argument) {
  const ErrorMessage m = ErrorMessageFor(number, argument);
  std::string text;
  for (const std::string& line : m.lines) {
    if (line.empty()) continue;
    if (!text.empty()) text += ' ';
    text += line;
  }
  return text;
}

// Blank-separated words of a text.
std::vector<std::string> Words(const std::string& s) {
  std::vector<std::string> words;
  std::string word;
  for (char c : s) {
    if (IsBlank(c)) {
      if (!word.empty()) words.push_back(word);
      word.clear();
    } else {
      word += c;
    }
  }
  if (!word.empty()) words.push_back(word);
  return words;
}

// Two hex digits of a word as written (letters of either case).
bool ReadByte(const std::string& word, uint8_t& value) {
  if (word.size() != 2) return false;
  const HexPair p = ParseHexPair(Upper(word));
  value = p.value;
  return !p.invalid;
}

// "AA: XX XX ...": presets Datensegment bytes. 0 or the error number with its argument.
uint8_t AssembleDataLine(const std::string& line, std::vector<uint8_t>& image,
                         std::string& argument) {
  const std::size_t colon = line.find(':');
  const std::string addressWord = Trim(line.substr(0, colon));
  uint8_t address = 0;
  if (!ReadByte(addressWord, address)) {
    argument = addressWord;
    return 18;
  }
  if (address < 0x80) return 7;
  const std::vector<std::string> bytes = Words(line.substr(colon + 1));
  if (bytes.empty()) {
    argument = line;
    return 18;
  }
  std::vector<uint8_t> values;
  for (const std::string& word : bytes) {
    uint8_t value = 0;
    if (!ReadByte(word, value)) {
      argument = word;
      return 18;
    }
    values.push_back(value);
  }
  if (address + values.size() > image.size()) return 7;  // would run past FFh
  for (std::size_t i = 0; i < values.size(); ++i) image[address + i] = values[i];
  return 0;
}

// One instruction appended behind the program. 0 or the error number.
uint8_t AssembleInstruction(const std::string& line, std::vector<uint8_t>& image,
                            std::string& argument) {
  std::string text = Upper(line);
  for (char& c : text)
    if (c == '\t') c = ' ';
  const ParsedInstruction p = ParseInstruction(text);
  if (p.opcode == 0) {
    argument = line;
    return 5;
  }
  const unsigned end = image[0];
  if (end + p.length > LastCodeAddress) return 6;
  image[end + 1] = p.opcode;
  if (p.length == 2) image[end + 2] = p.second;
  image[0] = static_cast<uint8_t>(end + p.length);
  return 0;
}

// Writes the image through a temporary file renamed over the target, so a
// failed write leaves any old file as it was.
bool WriteAtomically(const std::string& path, const std::vector<uint8_t>& image,
                     std::string& error) {
  const int err = ReplaceFileContents(path, image.data(), image.size());
  if (err != 0) error = path + ": " + WriteFailureText(err);
  return err == 0;
}

}  // namespace

bool AssembleSource(const std::string& sourceName, const std::string& text,
                    std::vector<uint8_t>& image, std::string& error) {
  image.assign(256, 0);
  std::istringstream lines(text);
  std::string raw;
  int lineNumber = 0;
  while (std::getline(lines, raw)) {
    ++lineNumber;
    const std::size_t comment = raw.find(';');
    const std::string line = Trim(raw.substr(0, comment));
    if (line.empty()) continue;
    std::string argument;
    const uint8_t number = line.find(':') != std::string::npos
                               ? AssembleDataLine(line, image, argument)
                               : AssembleInstruction(line, image, argument);
    if (number != 0) {
      error = sourceName + ":" + std::to_string(lineNumber) + ": " + MessageText(number, argument);
      return false;
    }
  }
  return true;
}

int RunAsmTool(const std::string& sourcePath, const std::string& outputPath, std::ostream& out,
               std::ostream& err) {
  (void)out;  // a successful run prints nothing
  std::string text, why;
  if (!ReadInputFile(sourcePath, std::string::npos, text, why)) {
    err << "cpusim: " << sourcePath << ": cannot read the source (" << why << ")\n";
    return 2;
  }
  std::vector<uint8_t> image;
  std::string error;
  if (!AssembleSource(sourcePath, text, image, error)) {
    err << error << '\n';
    return 1;
  }
  if (!WriteAtomically(outputPath, image, error)) {
    err << "cpusim: " << error << '\n';
    return 2;
  }
  return 0;
}

bool ReadProgramFile(const std::string& path, std::vector<uint8_t>& image, std::string& error) {
  // One byte more than a program is read to see a longer file; its size is unknown.
  std::string bytes, why;
  if (!ReadInputFile(path, 257, bytes, why)) {
    error = path + ": cannot read the program file (" + why + ")";
    return false;
  }
  if (bytes.size() != 256) {
    const std::string size =
        bytes.size() > 256 ? "more than 256 bytes" : std::to_string(bytes.size()) + " bytes";
    error = path + ": not a program file (" + size + " instead of 256)";
    image.clear();
    return false;
  }
  image.assign(bytes.begin(), bytes.end());
  return true;
}
