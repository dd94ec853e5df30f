// The numbers of the error window's messages (texts "error.N.line" in text/).
#pragma once
#include <cstdint>

enum ErrorNumber : uint8_t {
  ErrorNone = 0,
  ErrorInvalidPath = 1,              // "Der eingegebene Pfad ... ist ungültig !"
  ErrorDiskRead = 2,                 // "Beim Lesen vom Datenträger ..."
  ErrorExtensionCorrected = 3,       // "Die Dateinamenserweiterung heißt ..."
  ErrorNoProgram = 4,                // "... weil keine Datei im Arbeitsspeicher ist !"
  ErrorUndefinedInstruction = 5,     // "Der Befehl ... ist nicht definiert !"
  ErrorCodesegmentFull = 6,          // "Der Speicherplatz im Codesegment ist zu klein !"
  ErrorNotInDatensegment = 7,        // "Die gewählte Adresse liegt nicht im Datensegment ..."
  ErrorInvalidEntry = 8,             // "Die Eingabe ... ist ungültig !"
  ErrorWrongFileFormat = 9,          // "Die Datei ... hat nicht das erforderliche Format !"
  ErrorFileNotFound = 10,            // "Die Datei ... wurde nicht gefunden !"
  ErrorDos = 11,                     // "Es ist der DOS-Fehler Nummer ... aufgetreten !"
  ErrorAtProgramEnd = 12,            // "Der Instructionpointer ist am Programmende. ..."
  ErrorJumpOutsideProgram = 13,      // "... Sprungbefehls liegt außerhalb des Programms !"
  ErrorJumpNotOnInstruction = 14,    // "... nicht auf der Startadresse eines Befehls !"
  ErrorWriteBelowDatensegment = 15,  // "Die Adresse, deren Inhalt sich ändern soll, ..."
  ErrorWindowNotAtResolution = 16,   // "Das angeforderte Fenster kann bei dieser ..."
  ErrorOnlyRegistersABCDF = 17,      // "Hier können Sie nur die Register A,B,C,D und F ..."
  ErrorInvalidHexValue = 18,         // "Der eingegebene Hexadezimalwert ... ist nicht gültig !"
};
