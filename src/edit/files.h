// Program files: create, select, load and save.
#pragma once
#include <string>

// Name of the program in memory ("" when none); the directory it came from or goes to.
std::string& CurrentFileName();
std::string& CurrentDirectory();
// Name part of the command-line argument, offered by the first LADEN.
std::string& StartupName();

// True when a program file is in memory.
inline bool ProgramInMemory() { return !CurrentFileName().empty(); }

struct SelectedFile {
  std::string fullPath, dir, name, ext;  // name empty: cancelled
};
SelectedFile SelectFile(const std::string& directory);
// ERSTELLEN and LADEN; true when a new program is in memory (its history starts then).
bool CreateProgram();
bool LoadProgram();
// Returns true when the file was written.
bool SaveProgram();
// True when the memory image differs from what the last CreateProgram,
// LoadProgram or successful SaveProgram left (asked before closing the window).
bool ProgramChangedSinceFileOp();
