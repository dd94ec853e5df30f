// The texts of a task's values, as a task file writes them.
#include "core/task.h"

#include "core/hextext.h"
#include "core/machine.h"

std::string TaskValueName(const TaskValue& v) {
  if (v.isByte) return "[" + ByteToHexText(v.at) + "]";
  return SlotName(v.at).text;  // A..D, F and IP stand as they are
}

std::string TaskValueText(const TaskValue& v) {
  return TaskValueName(v) + "=" + ByteToHexText(v.value);
}
