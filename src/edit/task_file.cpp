// Reading a task file: key lines, cases in the words of the expect lines.
// Each step returns false at the first fault, with its message in `error`.
#include "edit/task_file.h"

#include <vector>

#include "core/error_numbers.h"
#include "core/hextext.h"
#include "core/machine.h"
#include "core/utf8.h"
#include "text/texts.h"

namespace {

constexpr std::string_view kArrow = "=>";
constexpr std::size_t kMaxStepDigits = 7;  // more are beyond the limit anyway

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }
char Upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

std::string_view Trim(std::string_view s) {
  while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
  while (!s.empty() && (IsBlank(s.back()) || s.back() == '\r')) s.remove_suffix(1);
  return s;
}

// Whether `word` is `lower` in any case.
bool Is(std::string_view word, std::string_view lower) {
  if (word.size() != lower.size()) return false;
  for (std::size_t i = 0; i < word.size(); ++i)
    if (Lower(word[i]) != lower[i]) return false;
  return true;
}

// The message of a fault: the text of `key` with `first` and `second` filled in.
bool Fail(std::string& error, const char* key, std::string_view first = {},
          std::string_view second = {}) {
  error = TxFill(key, std::string(first), std::string(second));
  return false;
}

// Whether the line is UTF-8 text without control characters (tabs allowed).
bool IsTextLine(std::string_view s) {
  for (std::size_t i = 0; i < s.size();) {
    const Utf8Char c = DecodeUtf8At(s, i);
    if (c.length == 0 || (c.code < 0x20 && c.code != '\t') || c.code == 0x7F) return false;
    i += c.length;
  }
  return true;
}

// One or two hex digits; -1 otherwise.
int HexByte(std::string_view s) {
  if (s.empty() || s.size() > 2) return -1;
  int value = 0;
  for (char c : s) {
    const int d = HexDigitValue(c, true);
    if (d < 0) return -1;
    value = value * 16 + d;
  }
  return value;
}

// "R=HH" or "[AA]=HH"; before the run only A..D, F and Datensegment bytes.
// Added to `values` unless that value is there already.
bool AddValue(std::string_view token, bool beforeRun, std::vector<TaskValue>& values,
              std::string& error) {
  const std::size_t eq = token.find('=');
  if (eq == std::string_view::npos) return Fail(error, "task.badValue", token);
  const std::string_view name = token.substr(0, eq);
  TaskValue v;
  if (name.size() >= 3 && name.front() == '[' && name.back() == ']') {
    const int address = HexByte(name.substr(1, name.size() - 2));
    if (address < 0) return Fail(error, "task.badAddress", token);
    if (beforeRun && address < DatensegmentStart) return Fail(error, "task.notDataByte", token);
    v.isByte = true;
    v.at = static_cast<uint8_t>(address);
  } else {
    int slot = name.size() == 1 ? SettableRegisterSlot(Upper(name[0])) : -1;
    if (!beforeRun && Is(name, "ip")) slot = SlotIP;
    if (slot < 0)
      return Fail(error, beforeRun ? "task.badRegisterBefore" : "task.badRegisterAfter", token);
    v.at = static_cast<uint8_t>(slot);
  }
  const int value = HexByte(token.substr(eq + 1));
  if (value < 0) return Fail(error, "task.badHex", token);
  v.value = static_cast<uint8_t>(value);
  for (const TaskValue& known : values)
    if (known.isByte == v.isByte && known.at == v.at) return Fail(error, "task.valueTwice", token);
  values.push_back(v);
  return true;
}

std::vector<std::string_view> Words(std::string_view s) {
  std::vector<std::string_view> words;
  std::size_t i = 0;
  while (i < s.size()) {
    while (i < s.size() && IsBlank(s[i])) ++i;
    const std::size_t start = i;
    while (i < s.size() && !IsBlank(s[i])) ++i;
    if (i > start) words.push_back(s.substr(start, i - start));
  }
  return words;
}

// "SETS => END VALUES".
bool ParseCase(std::string_view text, TaskCase& c, std::string& error) {
  const std::size_t arrow = text.find(kArrow);
  if (arrow == std::string_view::npos) return Fail(error, "task.noArrow");
  if (text.find(kArrow, arrow + kArrow.size()) != std::string_view::npos)
    return Fail(error, "task.twoArrows");
  for (std::string_view word : Words(text.substr(0, arrow)))
    if (!AddValue(word, true, c.given, error)) return false;
  const std::vector<std::string_view> after = Words(text.substr(arrow + kArrow.size()));
  bool ended = false;
  for (std::size_t i = 0; i < after.size(); ++i) {
    const bool programEnd = Is(after[i], "programmende"), refused = Is(after[i], "fehler");
    if (!programEnd && !refused) {
      if (!AddValue(after[i], false, c.expected, error)) return false;
      continue;
    }
    if (ended) return Fail(error, "task.twoEnds");
    ended = true;
    if (refused) {
      // Only a refused jump or write ends a run with an error.
      const std::string_view number = i + 1 < after.size() ? after[++i] : std::string_view{};
      const bool twoDigits = number.size() == 2 && number[0] >= '0' && number[0] <= '9' &&
                             number[1] >= '0' && number[1] <= '9';
      const int n = twoDigits ? (number[0] - '0') * 10 + (number[1] - '0') : -1;
      if (n < ErrorJumpOutsideProgram || n > ErrorWriteBelowDatensegment)
        return Fail(error, "task.badError", number);
      c.error = static_cast<uint8_t>(n);
    }
  }
  return ended || Fail(error, "task.noEnd");
}

// The language code of a "title" or "text" key ("title" German, "title.en"
// English, every known code); false for any other key.
bool LanguageOfKey(std::string_view key, std::string_view base, std::string_view& code) {
  if (key == base) {
    code = "de";
    return true;
  }
  if (key.size() <= base.size() + 1 || key.substr(0, base.size()) != base ||
      key[base.size()] != '.')
    return false;
  code = key.substr(base.size() + 1);
  for (const Language& language : Languages())
    if (code == language.code) return true;
  return false;
}

// Where a key that may stand once stood first (0: not yet).
struct SeenLines {
  std::map<std::string, int> lines;
  bool Once(const std::string& key, int number, std::string& error) {
    int& first = lines[key];
    if (first != 0) return Fail(error, "task.keyTwice", key, std::to_string(first));
    first = number;
    return true;
  }
};

bool ParseSteps(std::string_view value, long& steps, std::string& error) {
  long n = 0;
  bool digits = !value.empty() && value.size() <= kMaxStepDigits;
  for (std::size_t i = 0; digits && i < value.size(); ++i) {
    if (value[i] < '0' || value[i] > '9')
      digits = false;
    else
      n = n * 10 + (value[i] - '0');
  }
  if (!digits || n < 1 || n > kTaskMaxSteps)
    return Fail(error, "task.badSteps", value, std::to_string(kTaskMaxSteps));
  steps = n;
  return true;
}

bool ParseLine(std::string_view line, int number, Task& task, SeenLines& seen, std::string& error) {
  if (!IsTextLine(line)) return Fail(error, "task.notText");
  const std::size_t colon = line.find(':');
  if (colon == std::string_view::npos) return Fail(error, "task.noColon");
  std::string key(Trim(line.substr(0, colon)));
  for (char& c : key) c = Lower(c);
  const std::string_view value = Trim(line.substr(colon + 1));
  std::string_view code;
  if (LanguageOfKey(key, "title", code)) {
    if (!seen.Once(key, number, error)) return false;
    task.titles[std::string(code)] = value;
    return true;
  }
  if (LanguageOfKey(key, "text", code)) {
    std::string& text = task.texts[std::string(code)];
    if (!text.empty()) text += '\n';
    text += value;
    return true;
  }
  if (key == "steps") return seen.Once(key, number, error) && ParseSteps(value, task.steps, error);
  if (key != "case" && key != "hidden") return Fail(error, "task.unknownKey", key);
  if (task.cases.size() >= kTaskMaxCases)
    return Fail(error, "task.tooManyCases", std::to_string(kTaskMaxCases));
  TaskCase c;
  if (!ParseCase(value, c, error)) return false;
  c.line = number;
  c.hidden = key == "hidden";
  task.cases.push_back(std::move(c));
  return true;
}

const std::string& InLanguage(const std::map<std::string, std::string>& byLanguage) {
  static const std::string none;
  auto found = byLanguage.find(LanguageCode());
  if (found == byLanguage.end()) found = byLanguage.find("de");
  return found == byLanguage.end() ? none : found->second;
}

}  // namespace

bool ParseTask(std::string_view name, std::string_view text, Task& task, std::string& error) {
  task = Task{};
  if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);  // a byte order mark
  SeenLines seen;
  int number = 0;
  std::size_t start = 0;
  std::string message;
  while (start <= text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    const std::string_view line = Trim(text.substr(start, end - start));
    ++number;
    start = end + 1;
    if (line.empty() || line.front() == ';') continue;
    if (!ParseLine(line, number, task, seen, message)) {
      error = std::string(name) + ":" + std::to_string(number) + ": " + message;
      task = Task{};
      return false;
    }
  }
  if (task.cases.empty()) {
    error = std::string(name) + ": " + Tx("task.noCase");
    task = Task{};
    return false;
  }
  return true;
}

const std::string& TaskTitle(const Task& task) { return InLanguage(task.titles); }
const std::string& TaskText(const Task& task) { return InLanguage(task.texts); }
