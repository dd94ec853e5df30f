// Reports of a check: the same fields in a line, a CSV row and JSON.
#include "edit/task_report.h"

#include <cstdio>

#include "edit/task_file.h"
#include "text/texts.h"

namespace {

// The index of the first visible case that failed, -1 for none.
int FirstFailedVisible(const Task& task, const ProgramCheck& check) {
  for (std::size_t i = 0; i < check.cases.size(); ++i)
    if (!check.cases[i].passed && !task.cases[i].hidden) return static_cast<int>(i);
  return -1;
}

std::string ExpectedEnd(const TaskCase& c) {
  return c.error == 0 ? Tx("batch.programEnd") : TxFill("check.error", std::to_string(c.error));
}

std::string EndOf(const CaseResult& r) {
  switch (r.end) {
    case CaseEnd::Refused: return TxFill("check.error", std::to_string(r.error));
    case CaseEnd::StepLimit: return Tx("batch.stepLimit");
    default: return Tx("batch.programEnd");
  }
}

// What the case expected and what came: the ends and the values that differ.
void Difference(const TaskCase& c, const CaseResult& r, std::string& expected, std::string& got) {
  expected = ExpectedEnd(c);
  got = EndOf(r);
  for (std::size_t i = 0; i < c.expected.size(); ++i) {
    if (c.expected[i].value == r.got[i].value) continue;
    expected += " " + TaskValueText(c.expected[i]);
    got += " " + TaskValueText(r.got[i]);
  }
}

std::string Csv(const std::string& field) {
  // A cell a spreadsheet would take for a formula is kept as text.
  std::string text = field;
  if (!text.empty() && std::string("=+-@\t\r").find(text[0]) != std::string::npos)
    text = "'" + text;
  if (text.find_first_of(",\"\n\r") == std::string::npos) return text;
  std::string quoted = "\"";
  for (char c : text) quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
  return quoted + "\"";
}

}  // namespace

std::string JsonText(const std::string& text) {
  std::string out = "\"";
  for (unsigned char c : text) {
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      default:
        if (c < 0x20) {
          char escaped[8];
          std::snprintf(escaped, sizeof escaped, "\\u%04x", c);
          out += escaped;
        } else {
          out += static_cast<char>(c);
        }
    }
  }
  return out + "\"";
}

namespace {

std::string Field(const char* name, const std::string& jsonValue) {
  return std::string("\"") + name + "\":" + jsonValue;
}

std::string CaseJson(const TaskCase& c, const CaseResult& r, int number) {
  std::string o = "{" + Field("case", std::to_string(number)) + "," +
                  Field("line", std::to_string(c.line)) + "," +
                  Field("hidden", c.hidden ? "true" : "false") + "," +
                  Field("passed", r.passed ? "true" : "false");
  if (!c.hidden) {
    std::string expected, got;
    Difference(c, r, expected, got);
    o += "," + Field("end", JsonText(EndOf(r))) + "," +
         Field("instructions", std::to_string(r.instructions)) + "," +
         Field("microSteps", std::to_string(r.microSteps)) + "," +
         Field("cycles", std::to_string(r.cycles));
    if (!r.passed)
      o += "," + Field("expected", JsonText(expected)) + "," + Field("got", JsonText(got));
  }
  return o + "}";
}

}  // namespace

bool CheckPassed(const Task& task, const CheckedProgram& p) {
  return p.problem.empty() && p.check.passed == static_cast<int>(task.cases.size());
}

std::string CheckLine(const Task& task, const CheckedProgram& p) {
  if (!p.problem.empty()) return p.name + ": " + p.problem;
  const ProgramCheck& c = p.check;
  std::string line = p.name + ": " +
                     TxFill("check.cases", std::to_string(c.passed),
                            std::to_string(task.cases.size())) +
                     ", " + TxFill("check.instructions", std::to_string(c.maxInstructions)) +
                     ", " + TxFill("check.microSteps", std::to_string(c.maxMicroSteps)) + ", " +
                     TxFill("check.bytes", std::to_string(c.length));
  const int failed = FirstFailedVisible(task, c);
  if (failed >= 0) {
    std::string expected, got;
    Difference(task.cases[failed], c.cases[failed], expected, got);
    line += "; " +
            TxFill("check.failedCase", std::to_string(failed + 1),
                   std::to_string(task.cases[failed].line)) +
            ": " + TxFill("check.expected", expected) + ", " + TxFill("check.got", got);
  }
  return line;
}

std::string CheckCsvHeader() {
  return "program,passed,cases,instructions,microSteps,bytes,failedCase,expected,got,problem\n";
}

std::string CheckCsvRow(const Task& task, const CheckedProgram& p) {
  const ProgramCheck& c = p.check;
  std::string row = Csv(p.name) + ",";
  if (!p.problem.empty())
    return row + "0," + std::to_string(task.cases.size()) + ",,,,,,," + Csv(p.problem) + "\n";
  row += std::to_string(c.passed) + "," + std::to_string(task.cases.size()) + "," +
         std::to_string(c.maxInstructions) + "," + std::to_string(c.maxMicroSteps) + "," +
         std::to_string(c.length) + ",";
  const int failed = FirstFailedVisible(task, c);
  if (failed >= 0) {
    std::string expected, got;
    Difference(task.cases[failed], c.cases[failed], expected, got);
    row += std::to_string(failed + 1) + "," + Csv(expected) + "," + Csv(got);
  } else {
    row += ",,";
  }
  return row + ",\n";
}

std::string CheckJson(const Task& task, const std::vector<CheckedProgram>& programs) {
  std::string out = "[";
  for (std::size_t k = 0; k < programs.size(); ++k) {
    const CheckedProgram& p = programs[k];
    const ProgramCheck& c = p.check;
    out += k == 0 ? "\n" : ",\n";
    out += "{" + Field("program", JsonText(p.name)) + "," +
           Field("passedAll", CheckPassed(task, p) ? "true" : "false") + "," +
           Field("passed", std::to_string(p.problem.empty() ? c.passed : 0)) + "," +
           Field("cases", std::to_string(task.cases.size()));
    if (!p.problem.empty()) {
      out += "," + Field("problem", JsonText(p.problem)) + "}";
      continue;
    }
    out += "," + Field("instructions", std::to_string(c.maxInstructions)) + "," +
           Field("microSteps", std::to_string(c.maxMicroSteps)) + "," +
           Field("bytes", std::to_string(c.length));
    const int failed = FirstFailedVisible(task, c);
    if (failed >= 0) {
      std::string expected, got;
      Difference(task.cases[failed], c.cases[failed], expected, got);
      out += "," + Field("failedCase", std::to_string(failed + 1)) + "," +
             Field("expected", JsonText(expected)) + "," + Field("got", JsonText(got));
    }
    out += ",\"results\":[";
    for (std::size_t i = 0; i < c.cases.size(); ++i)
      out += (i == 0 ? "" : ",") + CaseJson(task.cases[i], c.cases[i], static_cast<int>(i + 1));
    out += "]}";
  }
  return out + (programs.empty() ? "]\n" : "\n]\n");
}

std::string TaskJson(const Task& task) {
  int hidden = 0;
  std::string cases;
  for (std::size_t i = 0; i < task.cases.size(); ++i) {
    const TaskCase& c = task.cases[i];
    if (c.hidden) {
      ++hidden;
      continue;
    }
    std::string given, expected = ExpectedEnd(c);
    for (const TaskValue& v : c.given) given += (given.empty() ? "" : " ") + TaskValueText(v);
    for (const TaskValue& v : c.expected) expected += " " + TaskValueText(v);
    cases += std::string(cases.empty() ? "" : ",") + "{" +
             Field("case", std::to_string(i + 1)) + "," + Field("given", JsonText(given)) + "," +
             Field("expected", JsonText(expected)) + "}";
  }
  return "{" + Field("title", JsonText(TaskTitle(task))) + "," +
         Field("text", JsonText(TaskText(task))) + "," +
         Field("steps", std::to_string(task.steps)) + "," +
         Field("hidden", std::to_string(hidden)) + ",\"cases\":[" + cases + "]}";
}
