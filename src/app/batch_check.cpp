// --check: checks program files against a task and reports each one, as
// lines, CSV or JSON.
#include <algorithm>
#include <array>
#include <cctype>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "app/batch.h"
#include "app/input_file.h"
#include "core/task.h"
#include "core/task_check.h"
#include "edit/task_file.h"
#include "edit/task_report.h"
#include "text/texts.h"

namespace {

constexpr std::size_t kMaxTaskBytes = std::size_t{1} << 20;
constexpr std::size_t kProgramBytes = 256;

bool IsProgramName(const std::filesystem::path& path) {
  std::string ext = path.extension().string();
  for (char& c : ext) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return ext == ".CPU";
}

// The program files of a folder (*.CPU in any case), sorted by name; a file as it is.
bool ExpandPrograms(const std::vector<std::string>& given, std::vector<std::string>& programs,
                    std::ostream& err) {
  for (const std::string& path : given) {
    std::error_code ec;
    if (!std::filesystem::is_directory(path, ec)) {
      programs.push_back(path);
      continue;
    }
    std::vector<std::string> found;
    for (std::filesystem::directory_iterator it(path, ec), end; !ec && it != end;
         it.increment(ec)) {
      std::error_code fileError;
      if (IsProgramName(it->path()) && !it->is_directory(fileError))
        found.push_back((std::filesystem::path(path) / it->path().filename()).string());
    }
    if (found.empty()) {
      err << "cpusim: " << TxFill("check.emptyFolder", path) << '\n';
      return false;
    }
    std::sort(found.begin(), found.end());
    programs.insert(programs.end(), found.begin(), found.end());
  }
  return true;
}

CheckedProgram Check(const Task& task, const std::string& path) {
  CheckedProgram p;
  p.name = path;
  std::string bytes, why;
  if (!ReadInputFile(path, kProgramBytes + 1, bytes, why)) {
    p.problem = TxFill("check.unreadable", why);
  } else if (bytes.size() > kProgramBytes) {
    p.problem = Tx("check.tooLarge");
  } else if (bytes.size() != kProgramBytes) {
    p.problem = TxFill("check.notProgram", std::to_string(bytes.size()));
  } else {
    std::array<uint8_t, 256> image;
    std::copy(bytes.begin(), bytes.end(), image.begin());
    p.check = CheckProgram(task, image);
  }
  return p;
}

}  // namespace

int RunCheckTool(const CheckToolOptions& options, std::ostream& out, std::ostream& err) {
  std::string text, why;
  if (!ReadInputFile(options.taskPath, kMaxTaskBytes + 1, text, why)) {
    err << "cpusim: " << TxFill("check.taskUnreadable", options.taskPath, why) << '\n';
    return 2;
  }
  if (text.size() > kMaxTaskBytes) {
    err << "cpusim: " << TxFill("check.taskTooLarge", options.taskPath) << '\n';
    return 2;
  }
  Task task;
  std::string error;
  if (!ParseTask(options.taskPath, text, task, error)) {
    err << error << '\n';
    return 2;
  }
  std::vector<std::string> paths;
  if (!ExpandPrograms(options.programs, paths, err)) return 2;
  if (paths.empty()) {
    err << "cpusim: " << Tx("check.noPrograms") << '\n';
    return 2;
  }

  std::vector<CheckedProgram> checked;
  checked.reserve(paths.size());
  bool allPassed = true;
  for (const std::string& path : paths) {
    checked.push_back(Check(task, path));
    allPassed = allPassed && CheckPassed(task, checked.back());
  }
  if (options.format == "json") {
    out << CheckJson(task, checked);
  } else if (options.format == "csv") {
    out << CheckCsvHeader();
    for (const CheckedProgram& p : checked) out << CheckCsvRow(task, p);
  } else {
    for (const CheckedProgram& p : checked) out << CheckLine(task, p) << '\n';
  }
  return allPassed ? 0 : 1;
}
