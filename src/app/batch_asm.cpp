// --asm: assembles a source text into a program file; program file reading
// shared by the batch tools.

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <ostream>
#include <sstream>

#include "app/asm_names.h"
#include "app/asm_text.h"
#include "app/batch.h"
#include "app/input_file.h"
#include "app/output_file.h"
#include "core/error_numbers.h"
#include "core/hextext.h"
#include "core/machine.h"
#include "core/mnemonic.h"
#include "text/texts.h"
#include "ui/errors.h"

namespace {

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
  const ErrorMessage m = ErrorMessageFor(number, EchoText(argument));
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

// Bytes a data or CODE line sets; they are written after all instructions.
struct ByteRun {
  unsigned address = 0;
  std::vector<uint8_t> bytes;
};

// One pass over the source. The first pass defines the names and takes names
// not yet known as 00; the second knows every name and builds the image.
struct Pass {
  Pass(bool first, AsmNameTable& table) : firstPass(first), names(table) {}
  bool firstPass;
  AsmNameTable& names;
  std::vector<uint8_t> image = std::vector<uint8_t>(256, 0);
  std::vector<ByteRun> runs;
};

// "AA: XX XX ...": bytes from address AA, which must lie in first..last.
// "" or the message; `isCode` selects the CODE line's wording.
std::string AssembleByteLine(Pass& pass, const std::string& text, unsigned first, unsigned last,
                             bool isCode) {
  const std::size_t colon = text.find(':');
  const std::string addressWord = Trim(text.substr(0, colon));
  uint8_t address = 0;
  if (!ReadByte(addressWord, address)) return MessageText(ErrorInvalidHexValue, addressWord);
  if (address < first || address > last) {
    if (!isCode) return MessageText(ErrorNotInDatensegment, "");
    return TxFill("asm.codeAddress", ByteToHexText(address));
  }
  const std::vector<std::string> words = Words(text.substr(colon + 1));
  if (words.empty()) return MessageText(ErrorInvalidHexValue, text);
  ByteRun run;
  run.address = address;
  for (const std::string& word : words) {
    uint8_t value = 0;
    std::string unknown;
    if (!WordValue(pass.names, word, pass.firstPass, value, unknown)) {
      if (!unknown.empty()) return TxFill("asm.unknownName", EchoText(unknown));
      return MessageText(ErrorInvalidHexValue, word);
    }
    run.bytes.push_back(value);
  }
  if (address + run.bytes.size() > last + 1)
    return TxFill("asm.pastEnd", ByteToHexText(address), ByteToHexText(last));
  pass.runs.push_back(run);
  return "";
}

// One instruction appended behind the program. "" or the message.
std::string AssembleInstruction(Pass& pass, const std::string& line) {
  std::string compact;
  for (char c : Upper(line))
    if (!IsBlank(c)) compact += c;
  std::string unknown;
  if (!SubstituteNames(pass.names, compact, pass.firstPass, unknown))
    return TxFill("asm.unknownName", EchoText(unknown));
  const ParsedInstruction p = ParseInstruction(compact);
  if (p.opcode == 0) return MessageText(ErrorUndefinedInstruction, line);
  std::vector<uint8_t>& image = pass.image;
  const unsigned end = image[0];
  if (end + p.length > LastCodeAddress) return MessageText(ErrorCodesegmentFull, "");
  image[end + 1] = p.opcode;
  if (p.length == 2) image[end + 2] = p.second;
  image[0] = static_cast<uint8_t>(end + p.length);
  return "";
}

// Defines a name in the first pass. "" or the message.
std::string Define(Pass& pass, const std::string& name, uint8_t value, int lineNumber) {
  const int earlier = DefineName(pass.names, name, value, lineNumber);
  if (earlier == 0) return "";
  return TxFill("asm.definedTwice", EchoText(name), std::to_string(earlier));
}

// "NAME = VALUE": a named constant, defined in the first pass.
std::string AssembleConstant(Pass& pass, const std::string& line, int lineNumber) {
  const std::size_t equals = line.find('=');
  const std::string name = Trim(line.substr(0, equals));
  const std::string valueWord = Trim(line.substr(equals + 1));
  if (!pass.firstPass) return "";
  switch (NameWordProblem(name)) {
    case NameProblem::None: break;
    case NameProblem::NotIdentifier: return TxFill("asm.noName", EchoText(name));
    case NameProblem::Register: return TxFill("asm.registerName", EchoText(name));
    case NameProblem::HexValue: return TxFill("asm.hexName", EchoText(name));
  }
  uint8_t value = 0;
  std::string unknown;
  if (!WordValue(pass.names, valueWord, false, value, unknown)) {
    if (!unknown.empty()) return TxFill("asm.unknownName", EchoText(unknown));
    return MessageText(ErrorInvalidHexValue, valueWord);
  }
  return Define(pass, name, value, lineNumber);
}

// "CODE AA: ..." sets bytes of the program end and the Codesegment.
bool IsCodeLine(const std::string& line) {
  return line.size() > 5 && Upper(line.substr(0, 4)) == "CODE" && IsBlank(line[4]) &&
         line.find(':') != std::string::npos;
}

// One source line without its comment. "" or the message.
std::string AssembleLine(Pass& pass, std::string line, int lineNumber) {
  if (line.find('=') != std::string::npos) return AssembleConstant(pass, line, lineNumber);
  if (IsCodeLine(line)) return AssembleByteLine(pass, line.substr(5), 0x00, LastCodeAddress, true);
  const std::size_t colon = line.find(':');
  if (colon != std::string::npos) {
    const std::string head = Trim(line.substr(0, colon));
    if (!IsNameWord(head)) return AssembleByteLine(pass, line, DatensegmentStart, 0xFF, false);
    if (pass.firstPass) {
      const std::string error =
          Define(pass, head, static_cast<uint8_t>(pass.image[0] + 1), lineNumber);
      if (!error.empty()) return error;
    }
    line = Trim(line.substr(colon + 1));
    if (line.empty()) return "";
  }
  return AssembleInstruction(pass, line);
}

// Runs one pass over the first `lineCount` lines; the number of the first bad
// line (0: none) with its message. The first pass reads on behind a bad line,
// so that every name defined anywhere is known.
int RunPass(Pass& pass, const std::vector<std::string>& lines, std::size_t lineCount,
            std::string& message) {
  int firstBad = 0;
  for (std::size_t i = 0; i < lineCount && i < lines.size(); ++i) {
    const std::string& raw = lines[i];
    const std::string line = Trim(raw.substr(0, raw.find(';')));
    if (line.empty()) continue;
    const std::string problem = AssembleLine(pass, line, static_cast<int>(i + 1));
    if (problem.empty() || firstBad != 0) continue;
    firstBad = static_cast<int>(i + 1);
    message = problem;
    if (!pass.firstPass) return firstBad;
  }
  if (firstBad != 0) return firstBad;
  for (const ByteRun& run : pass.runs)
    for (std::size_t k = 0; k < run.bytes.size(); ++k) pass.image[run.address + k] = run.bytes[k];
  return 0;
}

// Writes the image by the output files' writer, so a failed write leaves any old file as it was.
bool WriteAtomically(const std::string& path, const std::vector<uint8_t>& image,
                     std::string& error) {
  std::string why;
  if (WriteFileAtomically(path, std::string(image.begin(), image.end()), &why)) return true;
  error = path + ": " + why;
  return false;
}

}  // namespace

bool AssembleSource(const std::string& sourceName, const std::string& text,
                    std::vector<uint8_t>& image, std::string& error) {
  const std::vector<std::string> lines = SourceLines(text);
  AsmNameTable names;
  Pass first(true, names);
  std::string firstMessage;
  const int firstBad = RunPass(first, lines, lines.size(), firstMessage);
  // Lines before the first bad one may still use a name that is never defined.
  Pass second(false, names);
  std::string message;
  int bad = RunPass(second, lines, firstBad ? firstBad - 1 : lines.size(), message);
  if (bad == 0 && firstBad != 0) {
    bad = firstBad;
    message = firstMessage;
  }
  if (bad != 0) {
    error = sourceName + ":" + std::to_string(bad) + ": " + message;
    return false;
  }
  image = second.image;
  return true;
}

int RunAsmTool(const std::string& sourcePath, const std::string& outputPath, std::ostream& out,
               std::ostream& err) {
  (void)out;  // a successful run prints nothing
  std::string text, why;
  if (!ReadInputFile(sourcePath, MaxTextInputBytes + 1, text, why)) {
    err << "cpusim: " << sourcePath << ": cannot read the source (" << why << ")\n";
    return 2;
  }
  if (text.size() > MaxTextInputBytes) {
    err << "cpusim: " << sourcePath << ": the source is larger than " << MaxTextInputText << "\n";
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

bool ReadProgramFileOrSay(const std::string& path, std::vector<uint8_t>& image, std::ostream& err) {
  std::string error;
  if (ReadProgramFile(path, image, error)) return true;
  err << "cpusim: " << error << '\n';
  return false;
}
