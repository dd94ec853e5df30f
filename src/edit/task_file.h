// Reading a task file (NAME.AUF): key lines and cases in the words of the
// lessons' expect lines.
#pragma once
#include <string>
#include <string_view>

#include "core/task.h"

// Reads a task from the text of its file; false with "NAME:LINE: message"
// (or "NAME: message" for the task as a whole) in `error`, in the language in use.
bool ParseTask(std::string_view name, std::string_view text, Task& task, std::string& error);
// The task's title (or text) in the language in use, else its German one, else "".
const std::string& TaskTitle(const Task& task);
const std::string& TaskText(const Task& task);
