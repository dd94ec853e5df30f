// Page contents of the introduction: for each page its menu line 1, its text
// lines 3..20 with their sizes, and the parts of the block diagram it draws.
#include "help/intro_pages.h"

#include "diagram/blocks.h"
#include "diagram/fields.h"
#include "edit/memwindows.h"
#include "screen/graphics_setup.h"
#include "ui/input.h"

const char* const standardPageMenuLine = "<Bild auf> Zurück   <Bild ab> Weiter   <ESC> Beenden";

namespace {

// Shared by pages 14 to 16: the HILFE item, word for word.
constexpr const char* hilfe7 = "HILFE: Öffnet ein Hilfemenü. Darin gibt es zu        ";
constexpr const char* hilfe8 = "jedem Punkt des Menüs ein eigenes Hilfefenster.      ";
constexpr const char* hilfe9 = "Ein solches Hilfemenü gibt es in allen Menüs         ";
constexpr const char* hilfe10 = "des Programms.                                 ";
// Shared by pages 15 and 16.
constexpr const char* choiceLine = "In diesem Untermenue stehen folgende Punkte zur Wahl:";

constexpr PageLine page1[] = {
    {3, 8, "Dieses Programm simuliert einen kleinen Rechner nach  "},
    {4, 8, "dem klassischen Modell des von-Neumann-Rechners.    "},
    {5, 8, "Der Aufbau des Rechners wird als Blockschaltbild       "},
    {6, 8, "auf dem Bildschirm dargestellt.                      "},
    {7, 8, "Maschinenbefehle (Makrobefehle) können einzeln oder    "},
    {8, 8, "als kleines Programm eingegeben werden. Sie werden    "},
    {9, 8, "entweder als Ganzes oder als Folge von Mikrobefehlen   "},
    {10, 8, "abgearbeitet; dabei wird der Signalfluß zwischen den    "},
    {11, 8, "Baugruppen sichtbar gemacht.                       "},
    {13, 8, "Ein solcher Rechner faßt alle Steuer- und Rechen-    "},
    {14, 8, "funktionen in einer zentralen Einheit zusammen,        "},
    {15, 8, "der                                             "},
    {16, 10, "CPU (Central Process Unit)"},
    {17, 8, "Die CPU bildet zusammen mit dem Speicher und den   "},
    {18, 8, "Ein- und Ausgabebausteinen den eigentlichen          "},
    {19, 8, "Rechner.                                         "},
};
constexpr PageLine page2[] = {
    {3, 8, "Die Ein- und Ausgabebausteine werden in      "},
    {4, 8, "diesem Programm nicht dargestellt, da sie      "},
    {5, 8, "für das Verständnis der CPU nicht nötig sind.   "},
    {6, 9, "      Der Speicher:                            "},
    {7, 8, "Es werden 256 Byte Speicher simuliert. Die     "},
    {8, 8, "Speicherstellen haben die Adressen 00h bis     "},
    {9, 8, "FFh. Die erste Hälfte, 00h bis 7Fh, ist das     "},
    {10, 8, "Codesegment. Hier steht das Programm; die    "},
    {11, 8, "Befehle sind als OP-Codes abgelegt.           "},
    {12, 8, "Die zweite Hälfte ab der Adresse 80h ist das   "},
    {13, 8, "Datensegment. Hier stehen die Daten, mit      "},
    {14, 8, "denen das Programm arbeitet.                "},
    {15, 8, "Beide Segmente werden auf dem Bildschirm in  "},
    {16, 8, "getrennten Fenstern gezeigt. Sie liegen aber,    "},
    {17, 8, "wie bei einem von-Neumann-Rechner üblich,   "},
    {18, 8, "in einem gemeinsamen Speicher, in dem Befehle"},
    {19, 8, "und Daten nur durch ihre Adresse zu unter-   "},
    {20, 8, "scheiden sind.                             "},
};
constexpr PageLine page3[] = {
    {3, 8, "So werden die beiden Speicherfenster gelesen:  "},
    {4, 8, ""},
    {5, 8, "Im Codesegment steht in jeder Zeile ein Befehl. "},
    {6, 8, "Die Zeile beginnt mit der Adresse, an der der   "},
    {7, 8, "Befehl im Speicher steht. Nach dem Doppelpunkt"},
    {8, 8, "folgt der OP-Code des Befehls, der ein oder   "},
    {9, 8, "zwei Byte lang ist. Zuletzt steht der Befehl in   "},
    {10, 8, "der Schreibweise, in der er eingegeben wird:    "},
    {11, 8, "der Mnemonic, zum Beispiel MOV A,00.         "},
    {12, 8, ""},
    {13, 8, "Im Datensegment stehen in jeder Zeile acht Byte."},
    {14, 8, "Die Zeile beginnt mit der Adresse des ersten   "},
    {15, 8, "dieser acht Byte. Die übrigen Byte folgen an    "},
    {16, 8, "den nächsten Adressen. Deshalb unterscheiden  "},
    {17, 8, "sich die Adressen zweier aufeinanderfolgender   "},
    {18, 8, "Zeilen immer um 8.                        "},
    {19, 8, "Beispiel: In der Zeile 88: steht an der        "},
    {20, 8, "Adresse 8Bh der Wert 0C.                   "},
};
constexpr PageLine page4[] = {
    {3, 10, "Die CPU:                                  "},
    {4, 8, "Die CPU besteht aus drei Funktionsblöcken, die    "},
    {5, 8, "eng zusammenarbeiten:                        "},
    {6, 9, " Steuerung        Register       ALU"},
    {8, 9, "Die Steuerung:                                 "},
    {9, 8, "Die Steuerung lenkt alle Funktionen der CPU. Jeder "},
    {10, 8, "Makrobefehl gelangt als OP-Code in das Befehls-  "},
    {11, 8, "register. Das Steuerwerk arbeitet ihn als Folge     "},
    {12, 8, "von Mikrobefehlen, den Steuerworten, ab.          "},
    {13, 8, ""},
    {14, 8, "Ein Leitungssystem aus drei Teilen, dem Daten-,   "},
    {15, 8, "dem Adreß- und dem Steuerbus, verbindet die CPU"},
    {16, 8, "mit dem Speicher und den Ein-/Ausgabebausteinen."},
};
constexpr PageLine page6[] = {
    {3, 9, "      Die Register:                            "},
    {4, 8, "Register sind Speicherplätze innerhalb der CPU.  "},
    {5, 8, "Auf sie kann die CPU viel schneller zugreifen    "},
    {6, 8, "als auf den Speicher, denn sie liegen direkt     "},
    {7, 8, "an der ALU und an den Bussen.               "},
    {8, 8, "Die simulierte CPU hat vier Arbeitsregister,      "},
    {9, 8, "A, B, C und D, mit denen das Programm rechnet,"},
    {10, 8, "sowie vier Hilfsregister: das Flagregister F,      "},
    {11, 8, "den Instructionpointer IP und die Register A2    "},
    {12, 8, "und OP, die nur die CPU selbst benutzt.        "},
    {14, 8, "Die folgenden Seiten stellen diese Register      "},
    {15, 8, "einzeln vor.                                "},
};
constexpr PageLine page7[] = {
    {9, 8, ""},
    {10, 9, "              Das Register A, der Akkumulator              "},
    {11, 8, "Der Akkumulator spielt unter den Registern die  "},
    {12, 8, "zentrale Rolle: Vor jeder arithmetischen oder   "},
    {13, 8, "logischen Funktion enthält er einen der beiden  "},
    {14, 8, "Operanden, nach der Funktion steht in ihm das "},
    {15, 8, "Ergebnis. Deshalb führt von ihm ein direkter    "},
    {16, 8, "Weg zur ALU, und das Ergebnis der ALU gelangt"},
    {17, 8, "wieder zurück in den Akkumulator.            "},
    {19, 8, "      (Siehe auch unter ALU auf den folgenden Seiten)"},
};
constexpr PageLine page8[] = {
    {3, 9, "      Die Register B,C und D         "},
    {4, 8, "Die Register B, C und D sind gleichberechtigte     "},
    {5, 8, "Arbeitsregister. Sie nehmen Zwischenergebnisse    "},
    {6, 8, "auf oder dienen als Zähler oder Merker.          "},
    {7, 8, "Nur das Register B kann außerdem als Zeiger     "},
    {8, 8, "auf eine Speicheradresse dienen: Der Befehl      "},
    {9, 8, "MOV A,[B] liest das Byte, auf das B zeigt.        "},
    {11, 9, "      Das Register A2                "},
    {12, 8, "Das Register A2 kann vom Programm nicht direkt "},
    {13, 8, "benutzt werden. Die CPU legt in ihm den Inhalt    "},
    {14, 8, "des Akkumulators ab, solange sie den Akkumulator "},
    {15, 8, "für eine Operation mit anderen Registern braucht.  "},
    {16, 8, "Ein Beispiel ist der Befehl ADD B,C: A wird nach  "},
    {17, 8, "A2 gerettet, dann werden B und C über den Akku-"},
    {18, 8, "mulator addiert, das Ergebnis kommt nach B, und "},
    {19, 8, "zuletzt erhält A seinen Inhalt aus A2 zurück.      "},
};
constexpr PageLine page9[] = {
    {3, 9, "      Das Flagregister F      "},
    {4, 8, "Das Flagregister wird nicht als Ganzes, sondern "},
    {5, 8, "Bit für Bit gelesen. Seine Bits, die Flags,       "},
    {6, 8, "werden nach jeder arithmetischen oder logischen"},
    {7, 8, "Funktion gesetzt. Sprungbefehle wie JNZ fragen "},
    {8, 8, "sie ab.                                   "},
    {9, 9, "    Das Vorzeichenflag:              (Bit Nr.8)"},
    {10, 8, " Es wird gleich dem achten Bit des Ergeb-"},
    {11, 8, "nisses gesetzt.                      "},
    {12, 8, "      PL bedeutet positiv, NG negativ.              "},
    {13, 9, "    Das Zero-Flag:                 (Bit Nr. 4)"},
    {14, 8, "      Wird 0 (NZ), wenn das Ergebnis nicht Null ist "},
    {15, 8, "      bzw. 1 (ZR), wenn das Ergebnis Null ist.      "},
    {16, 9, "    Das Carry-Flag:                (Bit Nr. 1)"},
    {17, 8, " Wird 1, wenn bei einer Addition ein Über-"},
    {18, 8, "      trag entsteht.( CY => 1, NC => 0 )            "},
};
constexpr PageLine page10[] = {
    {3, 9, "      Der Instructionpointer IP"},
    {4, 8, "Der Instructionpointer zeigt über den Adreßbus   "},
    {5, 8, "auf die Speicherstelle im Codesegment, aus der  "},
    {6, 8, "der nächste OP-Code gelesen wird.            "},
    {7, 8, "Nach jedem Lesen wird IP um eins erhöht. Er   "},
    {8, 8, "zeigt dann auf den nächsten OP-Code oder, bei "},
    {9, 8, "einem Befehl aus zwei Byte, auf das zweite Byte "},
    {10, 8, "des Befehls.                               "},
    {11, 8, "Sprungbefehle ändern den Inhalt von IP und     "},
    {12, 8, "lassen das Programm so an einer anderen Stelle"},
    {13, 8, "weiterlaufen.                               "},
    {15, 9, "      Das Operandenregister OP"},
    {16, 8, "Das Operandenregister OP nimmt bei Operationen"},
    {17, 8, "mit zwei Operanden, zum Beispiel einer Addition, "},
    {18, 8, "den zweiten Operanden auf. Es liegt immer direkt"},
    {19, 8, "an der ALU; den ersten Operanden liefert der   "},
    {20, 8, "Akkumulator.                               "},
};
constexpr PageLine page11[] = {
    {3, 9, "      Die ALU:                                 "},
    {4, 8, "Die ALU (Arithmetic Logic Unit) ist das Rechen-  "},
    {5, 8, "werk der CPU. Sie verknüpft den Inhalt von      "},
    {6, 8, "Registern oder Speicherstellen miteinander.       "},
    {7, 8, "Die beiden Operanden gelangen über den Akku-  "},
    {8, 8, "mulator und das Operandenregister OP in die     "},
    {9, 8, "ALU. Beide werden vor jeder Operation geladen.   "},
    {10, 8, "Welche Operation ausgeführt wird, teilt die        "},
    {11, 8, "Steuerung der ALU über den Steuerbus mit.      "},
    {12, 8, "Das Ergebnis steht nach dem nächsten Schritt    "},
    {13, 8, "im Akkumulator; zugleich werden die Flags       "},
    {14, 8, "gesetzt. Die ALU beherrscht die Addition und     "},
    {15, 8, "die logischen Verknüpfungen UND, ODER und      "},
    {16, 8, "EXKLUSIV-ODER (AND, OR, XOR).                "},
    {17, 8, "Das Zeichen oder der Anfangsbuchstabe der      "},
    {18, 8, "laufenden Operation erscheint in dem roten      "},
    {19, 8, "Kästchen rechts an der ALU, zum Beispiel +     "},
    {20, 8, "für die Addition.                             "},
};
constexpr PageLine page13[] = {
    {3, 8, "Jeder Makrobefehl wird in vier Takten abgearbeitet.     "},
    {4, 8, "Jeder Takt besteht aus mehr oder weniger vielen      "},
    {5, 8, "Mikrobefehlen.                                    "},
    {7, 8, "1. Takt: Er ist für alle Makrobefehle gleich. Mit        "},
    {8, 8, "         Hilfe des Instructionpointers IP wird der     "},
    {9, 8, "         nächste OP-Code aus dem Speicher in das  "},
    {10, 8, "         Befehlsregister geladen.                   "},
    {11, 8, "2. Takt: Die ein oder zwei Quelloperanden werden      "},
    {12, 8, "         über den Akkumulator und das Operanden-  "},
    {13, 8, "         register OP an die ALU gelegt.             "},
    {14, 8, "         Je nach Makrobefehl sind dazu unterschied- "},
    {15, 8, "         lich viele Steuerworte (Mikrobefehle) nötig."},
    {16, 8, "3. Takt: Die ALU verknüpft die Operanden, das        "},
    {17, 8, "         Ergebnis gelangt in den Akkumulator.       "},
    {18, 8, "4. Takt: Das Ergebnis wird vom Akkumulator in das    "},
    {19, 8, "         Ziel kopiert; eventuell wird der Akkumu-     "},
    {20, 8, "         lator danach wieder aus A2 geladen.        "},
};
constexpr PageLine page14[] = {
    {3, 9, "Programmbenutzung:                             "},
    {4, 8, "Nach dem Start des Programms bietet das Haupt-   "},
    {5, 8, "menü folgende Punkte zur Wahl an:                "},
    {6, 8, "    HILFE     DATEI     BEARBEITEN     ERLÄUTERUNG  "},
    {7, 8, hilfe7},
    {8, 8, hilfe8},
    {9, 8, hilfe9},
    {10, 8, hilfe10},
    {11, 8, "DATEI: Öffnet das Untermenü DATEIVERWALTUNG zum  "},
    {12, 8, "Erstellen, Bearbeiten, Laden und Speichern von       "},
    {13, 8, "Dateien. Eine Datei enthält immer den ganzen        "},
    {14, 8, "Speicher von 00h bis FFh, Code- und Datensegment.  "},
    {15, 8, ""},
    {16, 8, "BEARBEITEN: Öffnet das Untermenü BEFEHLSBEAR-   "},
    {17, 8, "BEITUNG, in dem die Makrobefehle abgearbeitet werden."},
    {18, 8, "ERLÄUTERUNG: Startet diese Einführung in das       "},
    {19, 8, "Programm.                                     "},
    {20, 8, "Die Untermenüs stellen die folgenden Seiten vor.      "},
};
constexpr PageLine page15[] = {
    {3, 9, "Untermenue DATEIVERWALTUNG:                    "},
    {4, 8, choiceLine},
    {5, 8, "   HILFE    ERSTELLEN    EDITOR    LADEN    SPEICHERN"},
    {7, 8, hilfe7},
    {8, 8, hilfe8},
    {9, 8, hilfe9},
    {10, 8, hilfe10},
    {11, 8, "ERSTELLEN: Gibt einer neuen Datei einen Namen; der "},
    {12, 8, "alte Inhalt des Speichers wird dabei überschrieben.    "},
    {13, 8, "EDITOR: Verändert bereits erstellte Dateien.          "},
    {14, 8, "LADEN: Holt gespeicherte Dateien von der Diskette    "},
    {15, 8, "oder der Festplatte zurück in den Speicher.          "},
    {16, 8, ""},
    {17, 8, "SPEICHERN: Sichert neue oder veränderte Dateien     "},
    {18, 8, "auf der Diskette oder der Festplatte.                "},
    {19, 8, "Der Name der aktuellen Datei steht immer in dem    "},
    {20, 8, "kleinen Fenster links oben.                        "},
};
constexpr PageLine page16[] = {
    {3, 9, "Untermenue BEFEHLSBEARBEITUNG:                "},
    {4, 8, choiceLine},
    {5, 8, " HILFE SCHRITT BEFEHL EINZELBEFEHL REGISTER ZURÜCK "},
    {7, 8, hilfe7},
    {8, 8, hilfe8},
    {9, 8, hilfe9},
    {10, 8, hilfe10},
    {11, 8, "SCHRITT: Zerlegt den aktuellen Makrobefehl in        "},
    {12, 8, "seine Mikrobefehle und arbeitet diese Schritt         "},
    {13, 8, "für Schritt ab.                                  "},
    {14, 8, "BEFEHL: Führt den aktuellen Makrobefehl in einem    "},
    {15, 8, "Zug aus.                                       "},
    {16, 8, "EINZELBEFEHL: Gibt einen Befehl ein, der unab-     "},
    {17, 8, "hängig vom Programmablauf ausgeführt wird.         "},
    {18, 8, "REGISTER: Ändert den Inhalt der Register A, B,       "},
    {19, 8, "C, D oder F.                                    "},
    {20, 8, "Zurück: Macht die letze Aktion rückgängig.          "},
};

// Page 3: example contents of the two memory windows (a fixed picture, not the
// machine's memory).
struct ExampleCodeLine {
  uint8_t address;
  uint16_t opcodeWord;
  const char* text;
};
constexpr ExampleCodeLine exampleCode[] = {
    {0x0A, 0x4300, "MOV A,00"}, {0x0C, 0x4B90, "MOV B,90"}, {0x0E, 0x0045, "MOV [B],A"},
    {0x0F, 0x0022, "INC B"},    {0x10, 0x00EC, "CMP B,C"},  {0x11, 0x130C, "JNZ 0C"},
    {0x13, 0x0046, "MOV A,D"},  {0x14, 0x0036, "NOT D"},    {0x12, 0x00FB, "CMP D,00"},
    {0x13, 0x0F7D, "JS 7D"},    {0x14, 0x0020, "INCA"},
};
constexpr uint8_t exampleData[16][8] = {
    {0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08},
    {0x09, 0x0A, 0x0B, 0x0C, 0x0D, 0x0E, 0x0F, 0x10},
    {}, {}, {},
    {0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08},
    {},
    {0x0A, 0x14, 0x1E, 0x28, 0x32, 0x3C, 0x46, 0x50},
    {0x01, 0x02, 0x04, 0x08, 0x10, 0x20, 0x40, 0x80},
    {}, {}, {}, {}, {}, {}, {},
};

void DrawPlainMemory() { DrawMemoryBlock(0, 10, 65); }

void DrawExampleMemory() {
  DrawMemoryBlock(1, 10, 65);
  uint8_t line = 0;
  for (const ExampleCodeLine& code : exampleCode)
    DrawCodeLine(false, line++, code.address, code.opcodeWord, code.text);
  for (uint8_t k = 0; k < 16; ++k) DrawDataLine(0, k, uint8_t(0x80 + 8 * k), exampleData[k]);
}

void DrawGreyControlUnit() { DrawControlUnit(0, 15, 400); }

// Page 5 shows the three buses one after the other, a key press apart.
void RevealBuses() {
  WriteMenuLine(1, 8, "                                             <Taste>");
  DrawControlUnit(1, 15, 390);
  WriteMenuLine(3, 8, "    Der Datenbus transportiert Daten zwischen CPU und  ");
  WriteMenuLine(4, 8, "    Speicher bzw Ein/Ausgabe-Bausteinen.               ");
  DrawDataBus(1);
  ReadKeystroke();
  WriteMenuLine(6, 8, "    Der Adressbus benennt im Speicherbaustein die      ");
  WriteMenuLine(7, 8, "    Adresse der Speicherstelle, die momentan bearbei-  ");
  WriteMenuLine(8, 8, "    tet (lesen oder schreiben) werden soll.            ");
  DrawAddressBus(1);
  DrawDataBus(0);
  ReadKeystroke();
  WriteMenuLine(1, 8, standardPageMenuLine);
  WriteMenuLine(10, 8, "   Der Steuerbus leitet die Steuerworte (Mikrobefehle) ");
  WriteMenuLine(11, 8, "   an die Baugruppen in und außerhalb der CPU.         ");
  DrawControlBus(1);
  DrawAddressBus(0);
}

void DrawGreyRegisters() { DrawRegisterBlock(0, 10, 200); }

void DrawAccumulator() {
  DrawAluBlock(0, 45, 101);
  DrawRegisterBlock(1, 235, 124);
  ShowRegister(0, 0xC8);
  DrawDataPaths(1);
  ShowAluField(0, 0xC8);
}

void DrawWorkingRegisters() {
  DrawRegisterBlock(1, 10, 200);
  ShowRegister(1, 0x73);
  ShowRegister(2, 0x9B);
  ShowRegister(3, 0x21);
  ShowRegister(6, 0x05);
}

void DrawFlagRegister() {
  DrawRegisterBlock(1, 10, 200);
  ShowRegister(4, 0x81);
}

void DrawInstructionPointer() {
  DrawRegisterBlock(1, 10, 200);
  ShowRegister(5, 0x1E);
}

void DrawAlu() {
  DrawAluBlock(1, 10, 200);
  ShowAluField(0, 0x91);
  ShowAluField(1, 0x2D);
  ShowAluField(2, '+');
}

void DrawWholeDiagram() {
  DrawScreenFrame();
  DrawControlUnit(1, 15, 390);
  DrawAluBlock(1, 45, 102);
  DrawRegisterBlock(1, 235, 120);
  DrawMemoryBlock(1, 455, 64);
  DrawControlBus(1);
  DrawDataBus(1);
  DrawAddressBus(1);
  DrawDataPaths(1);
}

void ShowExampleFileName() { ShowFileName("Dateiname"); }

const IntroPage pages[16] = {
    {"<Bild ab> Weiter   <ESC> Beenden ", page1, nullptr, nullptr, nullptr},
    {standardPageMenuLine, page2, nullptr, DrawPlainMemory, nullptr},
    {standardPageMenuLine, page3, nullptr, DrawExampleMemory, nullptr},
    {standardPageMenuLine, page4, nullptr, DrawGreyControlUnit, nullptr},
    {standardPageMenuLine, {}, nullptr, nullptr, RevealBuses},
    {standardPageMenuLine, page6, nullptr, DrawGreyRegisters, nullptr},
    {standardPageMenuLine, page7, DrawAccumulator, nullptr, nullptr},
    {standardPageMenuLine, page8, nullptr, DrawWorkingRegisters, nullptr},
    {standardPageMenuLine, page9, nullptr, DrawFlagRegister, nullptr},
    {standardPageMenuLine, page10, nullptr, DrawInstructionPointer, nullptr},
    {standardPageMenuLine, page11, nullptr, DrawAlu, nullptr},
    {"Und so sieht dann der schematische Aufbau aus:", {}, nullptr, DrawWholeDiagram, nullptr},
    {standardPageMenuLine, page13, nullptr, nullptr, nullptr},
    {standardPageMenuLine, page14, nullptr, nullptr, nullptr},
    {standardPageMenuLine, page15, nullptr, ShowExampleFileName, nullptr},
    {"<Bild auf> Zurück     <ESC> Beenden", page16, nullptr, nullptr, nullptr},
};

}  // namespace

const IntroPage& IntroPageContent(int page) {
  if (page < 1 || page > 16) page = 1;
  return pages[page - 1];
}
