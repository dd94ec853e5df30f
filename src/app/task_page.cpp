// Tasks in the page: read and checked here, shown by web/task.js.
#include "app/task_page.h"

#include "core/task_check.h"
#include "edit/task_file.h"
#include "edit/task_report.h"

std::string PageTaskJson(std::string_view taskName, std::string_view taskText,
                         const std::array<uint8_t, 256>& memory, const std::string& programName,
                         bool check) {
  Task task;
  std::string error;
  if (!ParseTask(taskName, taskText, task, error))
    return "{\"ok\":false,\"error\":" + JsonText(error) + "}";
  std::string out = "{\"ok\":true,\"task\":" + TaskJson(task);
  if (check) {
    const CheckedProgram p{programName, "", CheckProgram(task, memory)};
    std::string array = CheckJson(task, {p});
    // "[\n{...}\n]\n": the one object.
    const std::size_t open = array.find('{'), close = array.rfind('}');
    out += ",\"passedAll\":" + std::string(CheckPassed(task, p) ? "true" : "false") +
           ",\"line\":" + JsonText(CheckLine(task, p)) +
           ",\"result\":" + array.substr(open, close - open + 1);
  }
  return out + "}";
}
