// Reports of a check: the same fields in a line, a CSV row and JSON, each
// written into one text.
#include "edit/task_report.h"

#include <cstdio>

#include "core/error_numbers.h"
#include "edit/task_file.h"
#include "text/texts.h"

namespace {

// The index of the first visible case that failed, -1 for none.
int FirstFailedVisible(const Task& task, const ProgramCheck& check) {
  for (std::size_t i = 0; i < check.cases.size(); ++i)
    if (!check.cases[i].passed && !task.cases[i].hidden) return static_cast<int>(i);
  return -1;
}

std::string ErrorEnd(uint8_t error) { return TxFill("check.error", std::to_string(error)); }

std::string ExpectedEnd(const TaskCase& c) {
  return c.error == ErrorNone ? Tx("batch.programEnd") : ErrorEnd(c.error);
}

std::string EndOf(const CaseResult& r) {
  if (r.end == CaseEnd::Refused) return ErrorEnd(r.error);
  return Tx(r.end == CaseEnd::StepLimit ? "batch.stepLimit" : "batch.programEnd");
}

// What the case expected and what came: the ends and the values that differ.
struct Difference {
  std::string expected, got;
  Difference(const TaskCase& c, const CaseResult& r) : expected(ExpectedEnd(c)), got(EndOf(r)) {
    for (std::size_t i = 0; i < c.expected.size(); ++i) {
      if (c.expected[i].value == r.got[i].value) continue;
      expected += ' ';
      expected += TaskValueText(c.expected[i]);
      got += ' ';
      got += TaskValueText(r.got[i]);
    }
  }
};

void AppendCsv(std::string& out, const std::string& field) {
  // A cell a spreadsheet would take for a formula is kept as text.
  const bool formula =
      !field.empty() && std::string_view("=+-@\t\r").find(field[0]) != std::string_view::npos;
  const bool quoted = field.find_first_of(",\"\n\r") != std::string::npos;
  if (quoted) out += '"';
  if (formula) out += '\'';
  for (char c : field) {
    if (c == '"') out += '"';
    out += c;
  }
  if (quoted) out += '"';
}

void AppendJsonText(std::string& out, const std::string& text) {
  out += '"';
  for (unsigned char c : text) {
    if (c == '"' || c == '\\') {
      out += '\\';
      out += static_cast<char>(c);
    } else if (c == '\n') {
      out += "\\n";
    } else if (c < 0x20) {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\u%04x", c);
      out += escaped;
    } else {
      out += static_cast<char>(c);
    }
  }
  out += '"';
}

// The fields of one JSON object, appended in turn.
class JsonObject {
 public:
  explicit JsonObject(std::string& out) : out_(out) { out_ += '{'; }
  ~JsonObject() { out_ += '}'; }
  std::string& Key(const char* key) {
    if (!first_) out_ += ',';
    first_ = false;
    out_ += '"';
    out_ += key;
    out_ += "\":";
    return out_;
  }
  void Number(const char* key, long value) { Key(key) += std::to_string(value); }
  void Bool(const char* key, bool value) { Key(key) += value ? "true" : "false"; }
  void Text(const char* key, const std::string& text) { AppendJsonText(Key(key), text); }

 private:
  std::string& out_;
  bool first_ = true;
};

void AppendCase(std::string& out, const TaskCase& c, const CaseResult& r, int number) {
  JsonObject o(out);
  o.Number("case", number);
  o.Number("line", c.line);
  o.Bool("hidden", c.hidden);
  o.Bool("passed", r.passed);
  if (c.hidden) return;
  o.Text("end", EndOf(r));
  o.Number("instructions", r.instructions);
  o.Number("microSteps", r.microSteps);
  o.Number("cycles", r.cycles);
  if (r.passed) return;
  const Difference d(c, r);
  o.Text("expected", d.expected);
  o.Text("got", d.got);
}

void AppendProgram(std::string& out, const Task& task, const CheckedProgram& p) {
  const ProgramCheck& c = p.check;
  JsonObject o(out);
  o.Text("program", p.name);
  o.Bool("passedAll", CheckPassed(task, p));
  o.Number("passed", p.problem.empty() ? c.passed : 0);
  o.Number("cases", static_cast<long>(task.cases.size()));
  if (!p.problem.empty()) {
    o.Text("problem", p.problem);
    return;
  }
  o.Number("instructions", c.maxInstructions);
  o.Number("microSteps", c.maxMicroSteps);
  o.Number("bytes", c.length);
  const int failed = FirstFailedVisible(task, c);
  if (failed >= 0) {
    const Difference d(task.cases[failed], c.cases[failed]);
    o.Number("failedCase", failed + 1);
    o.Text("expected", d.expected);
    o.Text("got", d.got);
  }
  std::string& results = o.Key("results");
  results += '[';
  for (std::size_t i = 0; i < c.cases.size(); ++i) {
    if (i > 0) results += ',';
    AppendCase(results, task.cases[i], c.cases[i], static_cast<int>(i + 1));
  }
  results += ']';
}

}  // namespace

bool CheckPassed(const Task& task, const CheckedProgram& p) {
  return p.problem.empty() && p.check.passed == static_cast<int>(task.cases.size());
}

std::string CheckLine(const Task& task, const CheckedProgram& p) {
  std::string line = p.name + ": ";
  if (!p.problem.empty()) return line + p.problem;
  const ProgramCheck& c = p.check;
  line += TxFill("check.cases", std::to_string(c.passed), std::to_string(task.cases.size()));
  line += ", ";
  line += TxFill("check.instructions", std::to_string(c.maxInstructions));
  line += ", ";
  line += TxFill("check.microSteps", std::to_string(c.maxMicroSteps));
  line += ", ";
  line += TxFill("check.bytes", std::to_string(c.length));
  const int failed = FirstFailedVisible(task, c);
  if (failed < 0) return line;
  const Difference d(task.cases[failed], c.cases[failed]);
  line += "; ";
  line += TxFill("check.failedCase", std::to_string(failed + 1),
                 std::to_string(task.cases[failed].line));
  line += ": ";
  line += TxFill("check.expected", d.expected);
  line += ", ";
  line += TxFill("check.got", d.got);
  return line;
}

std::string CheckCsvHeader() {
  return "program,passed,cases,instructions,microSteps,bytes,failedCase,expected,got,problem\n";
}

std::string CheckCsvRow(const Task& task, const CheckedProgram& p) {
  const ProgramCheck& c = p.check;
  const std::string cases = std::to_string(task.cases.size());
  std::string row;
  AppendCsv(row, p.name);
  if (!p.problem.empty()) {
    row += ",0," + cases + ",,,,,,,";
    AppendCsv(row, p.problem);
    return row + "\n";
  }
  row += ',' + std::to_string(c.passed) + ',' + cases + ',' + std::to_string(c.maxInstructions) +
         ',' + std::to_string(c.maxMicroSteps) + ',' + std::to_string(c.length) + ',';
  const int failed = FirstFailedVisible(task, c);
  if (failed >= 0) {
    const Difference d(task.cases[failed], c.cases[failed]);
    row += std::to_string(failed + 1) + ',';
    AppendCsv(row, d.expected);
    row += ',';
    AppendCsv(row, d.got);
  } else {
    row += ",,";
  }
  return row + ",\n";
}

std::string CheckJson(const Task& task, const std::vector<CheckedProgram>& programs) {
  std::string out = "[";
  for (std::size_t k = 0; k < programs.size(); ++k) {
    out += k == 0 ? "\n" : ",\n";
    AppendProgram(out, task, programs[k]);
  }
  out += programs.empty() ? "]\n" : "\n]\n";
  return out;
}

std::string JsonText(const std::string& text) {
  std::string out;
  AppendJsonText(out, text);
  return out;
}

std::string TaskJson(const Task& task) {
  std::string out;
  {
    JsonObject o(out);
    o.Text("title", TaskTitle(task));
    o.Text("text", TaskText(task));
    o.Number("steps", task.steps);
    long hidden = 0;
    for (const TaskCase& c : task.cases) hidden += c.hidden;
    o.Number("hidden", hidden);
    std::string& cases = o.Key("cases");
    cases += '[';
    bool first = true;
    for (std::size_t i = 0; i < task.cases.size(); ++i) {
      const TaskCase& c = task.cases[i];
      if (c.hidden) continue;  // a hidden case shows nothing of itself
      if (!first) cases += ',';
      first = false;
      std::string given, expected = ExpectedEnd(c);
      for (const TaskValue& v : c.given) given += (given.empty() ? "" : " ") + TaskValueText(v);
      for (const TaskValue& v : c.expected) expected += " " + TaskValueText(v);
      JsonObject item(cases);
      item.Number("case", static_cast<long>(i + 1));
      item.Text("given", given);
      item.Text("expected", expected);
    }
    cases += ']';
  }
  return out;
}
