// German texts of the tasks: the task file's messages and the check's report.
// "%1" and "%2" stand for the values filled in by the code.
#include "text/tables.h"

namespace {

constexpr TextEntry texts[] = {
    // clang-format off
    // Reading a task file
    {"task.unknownKey", "unbekanntes Schlüsselwort \"%1\" (bekannt: title, text, steps, case, hidden)"},
    {"task.noColon", "erwartet SCHLÜSSELWORT: WERT"},
    {"task.notText", "die Zeile ist kein UTF-8-Text"},
    {"task.keyTwice", "%1 steht schon in Zeile %2"},
    {"task.badSteps", "steps: \"%1\" ist keine Zahl von 1 bis %2"},
    {"task.tooManyCases", "mehr als %1 Fälle"},
    {"task.noArrow", "dem Fall fehlt =>"},
    {"task.twoArrows", "der Fall hat mehr als ein =>"},
    {"task.badValue", "\"%1\" ist keine Angabe R=HH oder [AA]=HH"},
    {"task.badHex", "\"%1\": HH ist kein Hexadezimalwert 00..FF"},
    {"task.badAddress", "\"%1\": AA ist keine Adresse 00..FF"},
    {"task.notDataByte", "\"%1\": vor => sind nur Bytes des Datensegments [80]..[FF] erlaubt"},
    {"task.badRegisterBefore", "\"%1\": vor => sind nur A, B, C, D, F und [80]..[FF] erlaubt"},
    {"task.badRegisterAfter", "\"%1\": nach => sind nur A, B, C, D, F, IP und [00]..[FF] erlaubt"},
    {"task.valueTwice", "\"%1\": dieser Wert ist im Fall schon angegeben"},
    {"task.noEnd", "nach => fehlt, wie der Lauf endet: Programmende oder Fehler N"},
    {"task.twoEnds", "der Fall nennt mehr als ein Ende"},
    {"task.badError", "\"Fehler %1\": ein Lauf endet nur mit Fehler 13, 14 oder 15"},
    {"task.noCase", "die Aufgabe hat keinen Fall (case: oder hidden:)"},
    // The report of a check
    {"check.error", "Fehler %1"},
    {"check.cases", "%1/%2 Fälle"},
    {"check.instructions", "Befehle %1"},
    {"check.microSteps", "Mikroschritte %1"},
    {"check.bytes", "Bytes %1"},
    {"check.failedCase", "Fall %1 (Zeile %2)"},
    {"check.expected", "erwartet %1"},
    {"check.got", "erhalten %1"},
    {"check.unreadable", "nicht lesbar (%1)"},
    {"check.notProgram", "keine Programmdatei (%1 Bytes statt 256)"},
    {"check.tooLarge", "keine Programmdatei (mehr als 256 Bytes)"},
    {"check.taskUnreadable", "%1: die Aufgabe ist nicht lesbar (%2)"},
    {"check.taskTooLarge", "%1: die Aufgabe ist größer als 1 MiB"},
    {"check.noPrograms", "keine Programmdatei angegeben"},
    {"check.emptyFolder", "%1: keine Programmdateien (.CPU) im Ordner"},
    // clang-format on
};

}  // namespace

const std::span<const TextEntry> deTaskTexts = texts;
