// The four static help tables: help menu titles, key lines, key counts and
// the topic windows with their texts.
#include "help/help.h"

const TextLine helpMenuQuestion = {7, "               Welcher Punkt soll erklärt werden ?"};
const TextLine helpMenuIntroKey = {6, "               <F1> startet Erläuterungsprogramm"};
const TextLine helpMenuEscKey = {6, "               <ESC> beendet Hilfe"};

namespace {

// Topic lines are 42 characters, padded with blanks; size 8 marks the typed examples.
constexpr TextLine ipBack[] = {
    {6, "Instructionpointer um einen Befehl zurück-"},
    {6, "setzen. Ermöglicht das Scrollen Ihres Pro-"},
    {6, "grammes im Codesegmentfenster.            "},
    {6, "                                   <Taste>"},
};
constexpr TextLine ipForward[] = {
    {6, "Instructionpointer um einen Befehl vor-   "},
    {6, "setzen. Ermöglicht das Scrollen Ihres Pro-"},
    {6, "gramms im Codesegmentfenster.             "},
    {6, "                                   <Taste>"},
};
constexpr TextLine mainF2[] = {
    {6, "Dateiverwaltung:                          "},
    {6, "In diesem Untermenü werden Programme in   "},
    {6, "Dateien geschrieben, weiterentwickelt und "},
    {6, "verändert. Außerdem können die Dateien auf"},
    {6, "Disketten gespeichert und später wieder   "},
    {6, "geladen werden.                           "},
    {6, "                                   <Taste>"},
};
constexpr TextLine mainF3[] = {
    {6, "Befehlsbearbeitung:                       "},
    {6, "Hier werden die Programmdateien von der   "},
    {6, "CPU abgearbeitet. Dabei gibt es mehrere   "},
    {6, "Möglichkeiten, den Ablauf des Programms   "},
    {6, "zu beeinflussen. Sie machen sichtbar,     "},
    {6, "was bei jedem Befehl in der CPU           "},
    {6, "geschieht.                                "},
    {6, "                                   <Taste>"},
};
constexpr TextLine mainF4[] = {
    {6, "Das Erläuterungsprogramm:                 "},
    {6, "Das Erläuterungsprogramm erklärt den      "},
    {6, "Zweck dieses Lernprogramms und den Aufbau "},
    {6, "der simulierten CPU mit ihren Registern,  "},
    {6, "der ALU, der Steuerung und dem Speicher.  "},
    {6, "Außerdem zeigt es die Hierarchie der      "},
    {6, "Menüs des Programms.                      "},
    {6, "Durch Drücken von <F1> ist es möglich, das"},
    {6, "Erläuterungsprogramm von jedem HILFE-MENUE"},
    {6, "aus zu starten !                          "},
    {6, "                                   <Taste>"},
};
constexpr HelpTopic mainTopics[] = {
    {130, 60, 430, 211, "Datei", mainF2},
    {230, 60, 530, 229, "Bearbeiten", mainF3},
    {330, 60, 630, 283, "Erläuterung", mainF4},
};
constexpr TextLine fileF2[] = {
    {6, "Erstellen einer neuen Datei:              "},
    {6, "Soll ein Programm in eine neue Datei      "},
    {6, "geschrieben werden, so muß diese Datei    "},
    {6, "zuerst mit diesem Befehl eröffnet werden. "},
    {6, "Da immer nur eine Datei bearbeitet werden "},
    {6, "kann, wird die alte Datei im Arbeits-     "},
    {6, "speicher dabei überschrieben. Sie sollte  "},
    {6, "deshalb vorher gespeichert werden.        "},
    {6, "Danach gibt man der Datei (dem Programm)  "},
    {6, "einen Namen und erhält eine neue, leere   "},
    {6, "Datei.                                    "},
    {6, "                                   <Taste>"},
};
constexpr TextLine fileF3[] = {
    {6, "Der Editor:                               "},
    {6, "Mit dem Editor wird eine neue Datei       "},
    {6, "geschrieben oder eine alte verändert.     "},
    {6, "Da eine Datei außer dem Programm auch     "},
    {6, "die Daten im Datensegment enthält,        "},
    {6, "können mit dem Editor auch die Daten      "},
    {6, "verändert werden.                         "},
    {6, "                                   <Taste>"},
};
constexpr TextLine fileF4[] = {
    {6, "Laden von Dateien:                        "},
    {6, "Gespeicherte Dateien können gesucht und   "},
    {6, "geladen werden. Man kann in jedem Ver-    "},
    {6, "zeichnis nach vorhandenen Pro-            "},
    {6, "grammen (XXX.CPU) suchen, indem man zB    "},
    {8, "C:\\ARBEITSV\\*.CPU"},
    {6, "eingibt. Läßt man den Dateinamen weg, zB. "},
    {8, "C:\\ARBEITSV\\     "},
    {6, "so wird der Ladevorgang abgebrochen.      "},
    {6, "Eine gefundene Datei wird geladen, indem  "},
    {6, "man ihren Namen mit dem Pfad eingibt, zB  "},
    {8, "C:\\ARBEITSV\\PROG.CPU"},
    {6, "                                   <Taste>"},
};
constexpr TextLine fileF5[] = {
    {6, "Speichern von Dateien:                    "},
    {6, "Dateien werden auf einem Datenträger      "},
    {6, "gespeichert, indem man nach der Wahl      "},
    {6, "dieses Befehls den Dateinamen mit dem     "},
    {6, "Pfad eingibt. Existiert die Datei schon,  "},
    {6, "so wird man darauf hingewiesen und kann   "},
    {6, "entscheiden, ob sie überschrieben wird.   "},
    {6, "                                   <Taste>"},
};
constexpr HelpTopic fileTopics[] = {
    {130, 60, 430, 301, "Erstellen", fileF2},
    {220, 60, 520, 229, "Editor", fileF3},
    {310, 60, 610, 319, "Laden", fileF4},
    {330, 60, 630, 229, "Speichern", fileF5},
};
constexpr TextLine commandF2[] = {
    {6, "Schrittweises Durchführen:                "},
    {6, "Der aktuelle Makrobefehl (Einzelbefehl    "},
    {6, "oder Befehl des Programms) wird in seine  "},
    {6, "Mikrobefehle zerlegt und Schritt für      "},
    {6, "Schritt abgearbeitet. Jeden Takt löst man "},
    {6, "durch Drücken einer beliebigen Taste aus. "},
    {6, "Dabei ist der Signalfluß auf den Bussen   "},
    {6, "zu sehen. Ein Befehl, der etwas Uner-     "},
    {6, "laubtes tut, wird zwar abgearbeitet, seine"},
    {6, "Wirkung wird aber nicht übernommen.       "},
    {6, "Statt dessen erscheint eine Fehler-       "},
    {6, "meldung.                                  "},
    {6, "                                   <Taste>"},
};
constexpr TextLine commandF3[] = {
    {6, "Befehlsdurchführung:                      "},
    {6, "Der aktuelle Makrobefehl wird in einem    "},
    {6, "Zug ausgeführt. Seine Wirkung tritt ein,  "},
    {6, "die einzelnen Schritte in der CPU werden  "},
    {6, "aber nicht gezeigt.                       "},
    {6, "Ein Befehl, der etwas Unerlaubtes tun     "},
    {6, "würde, wird nicht ausgeführt. Statt       "},
    {6, "dessen erscheint eine Fehlermeldung, und  "},
    {6, "alle Register behalten ihren alten        "},
    {6, "Inhalt.                                   "},
    {6, "                                   <Taste>"},
};
constexpr TextLine commandF4[] = {
    {6, "Einzebefehlseingabe:                      "},
    {6, "Hier kann ein zusätzlicher Makrobefehl    "},
    {6, "eingegeben werden, der nicht in das       "},
    {6, "Programm eingefügt wird.                  "},
    {6, "Dieser Einzelbefehl wird als nächster     "},
    {6, "abgearbeitet, während das Programm so     "},
    {6, "lange ruht. Danach wird er gelöscht, und  "},
    {6, "das Programm läuft an der alten Stelle    "},
    {6, "weiter. Die Wirkung des Einzelbefehls     "},
    {6, "bleibt jedoch erhalten.                   "},
    {6, "Solange ein Einzelbefehl eingegeben ist   "},
    {6, "und auf seine Ausführung wartet, wird er  "},
    {6, "im Codesegment des Speichers              "},
    {6, "als Fenster angezeigt.             <Taste>"},
};
constexpr TextLine commandF7[] = {
    {6, "Registerinhalte ändern:                   "},
    {6, "Während des Programmablaufs können die    "},
    {6, "Inhalte der Register A, B, C, D und F     "},
    {6, "jederzeit verändert werden. Dazu gibt     "},
    {6, "man ein:                                  "},
    {6, "Eingabeform:      REGISTER:INHALT         "},
    {6, "Der Inhalt ist zweistellig und hexadezimal"},
    {6, "einzugeben !                       <Taste>"},
};
constexpr TextLine commandF8[] = {
    {6, "Macht die letze Aktion rückgängig.        "},
    {6, "Nach einem Makrobefehl werden alle seine  "},
    {6, "Wirkungen zurückgenommen. Ein ausge-      "},
    {6, "führter Einzelbefehl wird dabei aber      "},
    {6, "nicht wieder aktiviert.                   "},
    {6, "Nach der Eingabe eines Einzelbefehls      "},
    {6, "wird dieser wieder gelöscht.              "},
    {6, "Nach dem Ändern eines Registers erhält    "},
    {6, "das Register seinen alten Inhalt zurück.  "},
    {6, "Wählt man den Befehl zweimal hinter-      "},
    {6, "einander, so hebt sich seine Wirkung      "},
    {6, "wieder auf.                               "},
    {6, "                                   <Taste>"},
};
// Topics of the command menu's keys beyond F8.
constexpr TextLine commandF9[] = {
    {6, "Programmlauf:                             "},
    {6, "Das Programm wird Schritt für Schritt von "},
    {6, "selbst abgearbeitet, mit allen Bewegungen "},
    {6, "auf den Bussen, aber ohne Tastendruck.    "},
    {6, "Ein wartender Einzelbefehl kommt zuerst.  "},
    {6, "Der Lauf endet am Programmende, bei einem "},
    {6, "Fehler oder mit einer beliebigen Taste.   "},
    {6, "Mit + wird die Anzeige schneller, mit -   "},
    {6, "langsamer (0 bis 100 ms je Bewegung);     "},
    {6, "das geht auch während Schritt und Lauf.   "},
    {6, "                                   <Taste>"},
};
constexpr TextLine commandF10[] = {
    {6, "Verlauf der Maschinenzustände:            "},
    {6, "Nach jeder Aktion, die die Maschine       "},
    {6, "ändert (Befehl, Schritt, Lauf, Einzel-    "},
    {6, "befehl, Register, IP, Editor), wird der   "},
    {6, "ganze Zustand aufgehoben, bis zu 1000     "},
    {6, "Stände. <F10> geht einen Stand zurück,    "},
    {6, "<Umschalt>+<F10> wieder einen vor. Eine   "},
    {6, "neue Aktion verwirft die späteren Stände. "},
    {6, "Laden und Erstellen beginnen einen neuen  "},
    {6, "Verlauf. <F8> wirkt wie bisher.           "},
    {6, "                                   <Taste>"},
};
constexpr HelpTopic commandTopics[] = {
    {110, 60, 410, 319, "Schritt", commandF2},
    {190, 60, 490, 283, "Befehl", commandF3},
    {280, 60, 580, 337, "Einzelbefehl", commandF4},
    {330, 60, 630, 160, "IP zurücksetzen", ipBack},
    {330, 60, 630, 160, "IP vorsetzen", ipForward},
    {330, 60, 630, 229, "Register", commandF7},
    {290, 60, 590, 319, "zurück", commandF8},
    {300, 60, 600, 283, "Lauf", commandF9},
    {310, 60, 610, 283, "Verlauf", commandF10},
};
constexpr TextLine editorF2[] = {
    {6, "Makrobefehl einfügen:                     "},
    {6, "Ein eingegebener Befehl wird vor der      "},
    {6, "markierten Stelle des Programms im        "},
    {6, "Codesegment eingefügt. Die folgenden      "},
    {6, "Befehle rücken dabei nach hinten.         "},
    {6, "Sprungbefehle, deren Zieladresse sich     "},
    {6, "dadurch ändert, werden automatisch        "},
    {6, "korrigiert. Bitte prüfen Sie die          "},
    {6, "Korrektur trotzdem nach !                 "},
    {6, "Befehle können nicht überschrieben        "},
    {6, "werden. Sie müssen gelöscht und neu       "},
    {6, "eingefügt werden.                         "},
    {6, "                                   <Taste>"},
};
constexpr TextLine editorF3[] = {
    {6, "Makrobefehl löschen:                      "},
    {6, "Der Befehl, auf den die Markierung im     "},
    {6, "Codesegment zeigt, wird sofort aus dem    "},
    {6, "Programm gelöscht. Die folgenden Befehle  "},
    {6, "rücken dabei nach vorn.                   "},
    {6, "Sprungbefehle, deren Zieladresse sich     "},
    {6, "dadurch ändert, werden automatisch        "},
    {6, "korrigiert. Bitte prüfen Sie die          "},
    {6, "Korrektur trotzdem nach !                 "},
    {6, "                                   <Taste>"},
};
constexpr TextLine editorF4[] = {
    {6, "Daten im Datensegment ändern:             "},
    {6, "Die Daten im Datensegment werden          "},
    {6, "verändert, indem man den gewünschten      "},
    {6, "Wert in folgender Form eingibt:           "},
    {8, "Adresse:Neuer Inhalt"},
    {6, "Bitte Adresse und Inhalt immer zweistellig"},
    {6, "und hexadezimal angeben. (zB 80:04)       "},
    {6, "Nach der Eingabe erscheint wieder das     "},
    {6, "Menü. Bei der nächsten Eingabe ist die    "},
    {6, "folgende Adresse schon vorgegeben; sie    "},
    {6, "kann aber verändert werden.               "},
    {6, "                                   <Taste>"},
};
constexpr HelpTopic editorTopics[] = {
    {130, 60, 430, 319, "Befehl", editorF2},
    {210, 60, 510, 265, "Löschen", editorF3},
    {290, 60, 590, 301, "Daten", editorF4},
    {330, 60, 630, 160, "IP zurücksetzen", ipBack},
    {330, 60, 630, 160, "IP vorsetzen", ipForward},
};
constexpr HelpTable tables[] = {
    {"               HILFE   Hauptmenue", "               <F2> ... <F4>", 4, mainTopics},
    {"               HILFE   Dateiverwaltung", "               <F2> ... <F5>", 5, fileTopics},
    // The key line names F2 to F8; F9 and F10 open the topics of Lauf and Verlauf too.
    {"               HILFE   Befehlsbearbeitung", "               <F2> ... <F8>", 10, commandTopics},
    {"               HILFE   Editor", "               <F2> ... <F6>", 6, editorTopics},
};

}  // namespace

const HelpTable& HelpTableFor(HelpMenu menu) { return tables[static_cast<int>(menu)]; }
