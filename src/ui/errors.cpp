// The numbered error messages and the error window that shows them.
#include "ui/errors.h"

#include "screen/windows.h"
#include "ui/input.h"

namespace {

// One message: its three lines; `argument` puts the text argument in line 2
// at `argumentSize`.
struct MessageText {
  const char* line1;
  const char* line2;
  const char* line3;
  bool argument;
  uint8_t argumentSize;
};

// Messages 1..18 (index 0 is number 1).
constexpr MessageText messages[18] = {
    {"Der eingegebene Pfad", "", "ist ungültig !", true, 8},
    {"", "Beim Lesen vom Datenträger", "ist ein Fehler aufgetreten !", false, 7},
    {"Die Dateinamenserweiterung heißt", "", "Der Fehler wird automatisch korrigiert", true, 8},
    {"", "Aktion kann nicht ausgeführt werden,", "weil keine Datei im Arbeitsspeicher ist !",
     false, 7},
    {"Der Befehl", "", "ist nicht definiert !", true, 8},
    {"", "Der Speicherplatz im Codesegment", "ist zu klein !", false, 7},
    {"", "Die gewählte Adresse liegt", "nicht im Datensegment (80h...FFh) !", false, 7},
    {"Die Eingabe", "", "ist ungültig !", true, 8},
    {"Die Datei", "", "hat nicht das erforderliche Format !", true, 8},
    {"Die Datei", "", "wurde nicht gefunden !", true, 8},
    {"Es ist der DOS-Fehler Nummer", "", "aufgetreten ! (Im DOS Handbuch erklärt)", true, 8},
    {"Der Instructionpointer ist am", "Programmende. Versetzen Sie ihn",
     "oder geben Sie einen Einzelbefehl ein !", false, 7},
    {"Die Zieladresse des Sprungbefehls liegt", "außerhalb des Programms !",
     "Der Befehl wird deshalb nicht ausgeführt.", false, 7},
    {"Die Zieladresse des Sprungbefehls liegt", "nicht auf der Startadresse eines Befehls !",
     "Der Befehl wird deshalb nicht ausgeführt.", false, 7},
    {"Die Adresse, deren Inhalt sich ändern soll,", "liegt nicht im Datensegment (80h...FFh) !",
     "Der Befehl wird deshalb nicht ausgeführt.", false, 7},
    {"", "Das angeforderte Fenster kann bei dieser", "Grafikauflösung nicht geöffnet werden !",
     false, 7},
    {"Hier können Sie nur die Register", "A,B,C,D und F", "verändern !", false, 7},
    {"Der eingegebene Hexadezimalwert", "", "ist nicht gültig !", true, 7},
};

// Size of the title, the message lines and the hint line.
constexpr uint8_t TitleSize = 9, MessageSize = 7, HintSize = 6;
// The hint stands right of the window's middle: 38 blanks, then "<ESC>".
const std::string escHint = std::string(38, ' ') + "<ESC>";

}  // namespace

ErrorMessage ErrorMessageFor(uint8_t number, const std::string& text) {
  ErrorMessage message;
  if (number < 1 || number > 18) return message;
  const MessageText& m = messages[number - 1];
  message.lines[0] = m.line1;
  message.lines[1] = m.argument ? text : m.line2;
  message.lines[2] = m.line3;
  message.argumentSize = m.argumentSize;
  return message;
}

void ShowError(uint8_t number, const std::string& text) {
  const std::string argument = text;
  OpenWindow(50, 45, 400, 140, ErrorSlot);
  WriteWindowLine(0, TitleSize, ErrorSlot, "Fehler");
  WriteWindowLine(4, HintSize, ErrorSlot, escHint);
  if (number >= 1 && number <= 18) {
    const MessageText& m = messages[number - 1];
    if (*m.line1) WriteWindowLine(1, MessageSize, ErrorSlot, m.line1);
    if (m.argument)
      WriteWindowLine(2, m.argumentSize, ErrorSlot, argument);
    else
      WriteWindowLine(2, MessageSize, ErrorSlot, m.line2);
    WriteWindowLine(3, MessageSize, ErrorSlot, m.line3);
  }
  // Only ESC ends the wait; Ctrl+F1 shows the credits in between.
  while (ReadMenuKey(0) != 0) {
  }
  CloseWindow(ErrorSlot);
}
