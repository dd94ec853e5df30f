// Reading a task file: key lines, cases in the words of the expect lines.
#include "edit/task_file.h"

#include <cctype>

#include "core/machine.h"
#include "text/texts.h"

namespace {

constexpr std::string_view kArrow = "=>";
constexpr uint8_t kFirstDataAddress = 0x80;

std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
  return s;
}

std::string Lower(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

// Whether the line is UTF-8 text without control characters (tabs allowed).
bool IsTextLine(std::string_view s) {
  std::size_t i = 0;
  while (i < s.size()) {
    const unsigned char c = static_cast<unsigned char>(s[i]);
    if (c < 0x80) {
      if (c < 0x20 && c != '\t') return false;
      if (c == 0x7F) return false;
      ++i;
      continue;
    }
    int more = 0;
    unsigned min = 0, code = 0;
    if ((c & 0xE0) == 0xC0) more = 1, min = 0x80, code = c & 0x1F;
    else if ((c & 0xF0) == 0xE0) more = 2, min = 0x800, code = c & 0x0F;
    else if ((c & 0xF8) == 0xF0) more = 3, min = 0x10000, code = c & 0x07;
    else return false;
    if (i + more >= s.size()) return false;
    for (int k = 1; k <= more; ++k) {
      const unsigned char d = static_cast<unsigned char>(s[i + k]);
      if ((d & 0xC0) != 0x80) return false;
      code = code << 6 | (d & 0x3F);
    }
    if (code < min || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return false;
    i += more + 1;
  }
  return true;
}

// One or two hex digits; -1 otherwise.
int HexByte(std::string_view s) {
  if (s.empty() || s.size() > 2) return -1;
  int value = 0;
  for (char c : s) {
    const int d = std::isdigit(static_cast<unsigned char>(c))   ? c - '0'
                  : (c >= 'a' && c <= 'f')                     ? c - 'a' + 10
                  : (c >= 'A' && c <= 'F')                     ? c - 'A' + 10
                                                               : -1;
    if (d < 0) return -1;
    value = value * 16 + d;
  }
  return value;
}

struct LineError {
  std::string message;
};

// "R=HH" or "[AA]=HH"; before the run only A..D, F and Datensegment bytes.
TaskValue ParseValue(std::string_view token, bool beforeRun) {
  const std::string text(token);
  const std::size_t eq = token.find('=');
  if (eq == std::string_view::npos) throw LineError{TxFill("task.badValue", text)};
  const std::string_view name = token.substr(0, eq);
  const int value = HexByte(token.substr(eq + 1));
  TaskValue v;
  if (name.size() >= 3 && name.front() == '[' && name.back() == ']') {
    const int address = HexByte(name.substr(1, name.size() - 2));
    if (address < 0) throw LineError{TxFill("task.badAddress", text)};
    if (beforeRun && address < kFirstDataAddress) throw LineError{TxFill("task.notDataByte", text)};
    v.isByte = true;
    v.at = static_cast<uint8_t>(address);
  } else {
    const std::string upper = [&] {
      std::string u(name);
      for (char& c : u) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
      return u;
    }();
    int slot = upper.size() == 1 ? SettableRegisterSlot(upper[0]) : -1;
    if (!beforeRun && upper == "IP") slot = SlotIP;
    if (slot < 0)
      throw LineError{TxFill(beforeRun ? "task.badRegisterBefore" : "task.badRegisterAfter", text)};
    v.at = static_cast<uint8_t>(slot);
  }
  if (value < 0) throw LineError{TxFill("task.badHex", text)};
  v.value = static_cast<uint8_t>(value);
  return v;
}

void AddValue(std::vector<TaskValue>& values, const TaskValue& v, std::string_view token) {
  for (const TaskValue& known : values)
    if (known.isByte == v.isByte && known.at == v.at)
      throw LineError{TxFill("task.valueTwice", std::string(token))};
  values.push_back(v);
}

std::vector<std::string_view> Words(std::string_view s) {
  std::vector<std::string_view> words;
  std::size_t i = 0;
  while (i < s.size()) {
    while (i < s.size() && (s[i] == ' ' || s[i] == '\t')) ++i;
    const std::size_t start = i;
    while (i < s.size() && s[i] != ' ' && s[i] != '\t') ++i;
    if (i > start) words.push_back(s.substr(start, i - start));
  }
  return words;
}

// "SETS => END VALUES".
TaskCase ParseCase(std::string_view text) {
  const std::size_t arrow = text.find(kArrow);
  if (arrow == std::string_view::npos) throw LineError{Tx("task.noArrow")};
  if (text.find(kArrow, arrow + kArrow.size()) != std::string_view::npos)
    throw LineError{Tx("task.twoArrows")};
  TaskCase c;
  for (std::string_view word : Words(text.substr(0, arrow)))
    AddValue(c.given, ParseValue(word, true), word);
  const std::vector<std::string_view> after = Words(text.substr(arrow + kArrow.size()));
  bool ended = false;
  for (std::size_t i = 0; i < after.size(); ++i) {
    const std::string word = Lower(after[i]);
    if (word == "programmende" || word == "fehler") {
      if (ended) throw LineError{Tx("task.twoEnds")};
      ended = true;
      if (word == "fehler") {
        const std::string number = i + 1 < after.size() ? std::string(after[++i]) : "";
        if (number != "13" && number != "14" && number != "15")
          throw LineError{TxFill("task.badError", number)};
        c.error = static_cast<uint8_t>(std::stoi(number));
      }
      continue;
    }
    AddValue(c.expected, ParseValue(after[i], false), after[i]);
  }
  if (!ended) throw LineError{Tx("task.noEnd")};
  return c;
}

// "title", "title.en": the language code of a title or text key, "" if the key is another.
bool LanguageOfKey(const std::string& key, const std::string& base, std::string& code) {
  if (key == base) {
    code = "de";
    return true;
  }
  if (key.rfind(base + ".", 0) != 0) return false;
  code = key.substr(base.size() + 1);
  for (const Language& language : Languages())
    if (code == language.code) return true;
  return false;
}

void ParseLine(std::string_view line, int number, Task& task, std::map<std::string, int>& seen) {
  if (!IsTextLine(line)) throw LineError{Tx("task.notText")};
  const std::size_t colon = line.find(':');
  if (colon == std::string_view::npos) throw LineError{Tx("task.noColon")};
  const std::string key = Lower(Trim(line.substr(0, colon)));
  const std::string_view value = Trim(line.substr(colon + 1));
  std::string code;
  if (LanguageOfKey(key, "title", code)) {
    if (seen.count(key)) throw LineError{TxFill("task.keyTwice", key, std::to_string(seen[key]))};
    seen[key] = number;
    task.titles[code] = std::string(value);
  } else if (LanguageOfKey(key, "text", code)) {
    std::string& text = task.texts[code];
    text += (text.empty() ? "" : "\n") + std::string(value);
  } else if (key == "steps") {
    if (seen.count(key)) throw LineError{TxFill("task.keyTwice", key, std::to_string(seen[key]))};
    seen[key] = number;
    // At most seven digits: more are beyond the limit anyway.
    long steps = 0;
    bool digits = !value.empty() && value.size() <= 7;
    for (std::size_t i = 0; digits && i < value.size(); ++i) {
      if (!std::isdigit(static_cast<unsigned char>(value[i]))) digits = false;
      else steps = steps * 10 + (value[i] - '0');
    }
    if (!digits || steps < 1 || steps > kTaskMaxSteps)
      throw LineError{TxFill("task.badSteps", std::string(value), std::to_string(kTaskMaxSteps))};
    task.steps = steps;
  } else if (key == "case" || key == "hidden") {
    if (task.cases.size() >= kTaskMaxCases)
      throw LineError{TxFill("task.tooManyCases", std::to_string(kTaskMaxCases))};
    TaskCase c = ParseCase(value);
    c.line = number;
    c.hidden = key == "hidden";
    task.cases.push_back(std::move(c));
  } else {
    throw LineError{TxFill("task.unknownKey", key)};
  }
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
  std::map<std::string, int> seen;
  int number = 0;
  std::size_t start = 0;
  while (start <= text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    const std::string_view line = Trim(text.substr(start, end - start));
    ++number;
    start = end + 1;
    if (line.empty() || line.front() == ';') continue;
    try {
      ParseLine(line, number, task, seen);
    } catch (const LineError& e) {
      error = std::string(name) + ":" + std::to_string(number) + ": " + e.message;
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
