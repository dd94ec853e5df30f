// English texts of the tasks: the task file's messages and the check's report.
// "%1" and "%2" stand for the values filled in by the code.
#include "text/tables.h"

namespace {

constexpr TextEntry texts[] = {
    // Reading a task file
    {"task.unknownKey", "unknown key word \"%1\" (known: title, text, steps, case, hidden)"},
    {"task.noColon", "expected KEY: VALUE"},
    {"task.notText", "the line is not UTF-8 text"},
    {"task.keyTwice", "%1 already stands in line %2"},
    {"task.badSteps", "steps: \"%1\" is not a number from 1 to %2"},
    {"task.tooManyCases", "more than %1 cases"},
    {"task.noArrow", "the case has no =>"},
    {"task.twoArrows", "the case has more than one =>"},
    {"task.badValue", "\"%1\" is not an entry R=HH or [AA]=HH"},
    {"task.badHex", "\"%1\": HH is not a hex value 00..FF"},
    {"task.badAddress", "\"%1\": AA is not an address 00..FF"},
    {"task.notDataByte", "\"%1\": before => only bytes of the Datensegment [80]..[FF] may be set"},
    {"task.badRegisterBefore", "\"%1\": before => only A, B, C, D, F and [80]..[FF] may be set"},
    {"task.badRegisterAfter", "\"%1\": after => only A, B, C, D, F, IP and [00]..[FF] are checked"},
    {"task.valueTwice", "\"%1\": this value is given twice in the case"},
    {"task.noEnd", "after => the case must say how the run ends: Programmende or Fehler N"},
    {"task.twoEnds", "the case names more than one end"},
    {"task.badError", "\"Fehler %1\": a run ends only with Fehler 13, 14 or 15"},
    {"task.noCase", "the task has no case (case: or hidden:)"},
    // The report of a check
    {"check.error", "Error %1"},
    {"check.cases", "%1/%2 cases"},
    {"check.instructions", "instructions %1"},
    {"check.microSteps", "micro steps %1"},
    {"check.bytes", "bytes %1"},
    {"check.failedCase", "case %1 (line %2)"},
    {"check.expected", "expected %1"},
    {"check.got", "got %1"},
    {"check.unreadable", "cannot be read (%1)"},
    {"check.notProgram", "not a program file (%1 bytes instead of 256)"},
    {"check.tooLarge", "not a program file (more than 256 bytes)"},
    {"check.taskUnreadable", "%1: cannot read the task (%2)"},
    {"check.taskTooLarge", "%1: the task is larger than 1 MiB"},
    {"check.noPrograms", "no program file given"},
    {"check.emptyFolder", "%1: no program files (.CPU) in the folder"},
};

}  // namespace

const std::span<const TextEntry> enTaskTexts = texts;
