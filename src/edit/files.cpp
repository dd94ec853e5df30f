// Program files: ERSTELLEN, the DIRECTORY/SUCHEN dialog, LADEN and SPEICHERN.
// A program file is the 256-byte memory image. Saving goes through the file
// services' replace, so a failed write keeps the old file and is reported.
#include "edit/files.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

#include "core/error_numbers.h"
#include "core/listing.h"
#include "core/machine.h"
#include "diagram/blocks.h"
#include "edit/edit_state.h"
#include "edit/editor.h"
#include "edit/memwindows.h"
#include "platform/dosfiles.h"
#include "screen/graphics_setup.h"
#include "text/texts.h"
#include "ui/errors.h"
#include "ui/input.h"

std::string& CurrentFileName() { return EditRecord().currentFileName; }

std::string& CurrentDirectory() { return EditRecord().currentDirectory; }

std::string& StartupName() { return EditRecord().startupName; }

namespace {
constexpr std::size_t ProgramFileSize = 256;
// Typed paths are not cut to the DOS limits.
constexpr uint8_t PathEntryLength = 255;
constexpr int SearchAllEntries = 0x3F;
constexpr int DiskReadError = 100;  // DOS code for a file that ends early

void RememberImage() { EditRecord().imageAtFileOp = Machine().memory; }

// What LADEN and ERSTELLEN leave alike: IP at 01h, the old program's last action
// final (zurück finds nothing), DATEN ÄNDERN offering 80h, the image remembered.
void StartNewProgram() {
  Machine().current[SlotIP] = 1;
  Machine().breakpoints.fill(false);
  SnapshotRegisters(Machine());
  DataPresetAddress() = DatensegmentStart;
  RememberImage();
}

// A program file always ends in ".CPU"; any other typed extension is corrected with error 3.
void ApplyExtensionRule(std::string& ext) {
  if (ext.empty()) {
    ext = ".CPU";
  } else if (ext != ".CPU") {
    ShowError(ErrorExtensionCorrected, ".CPU");
    ext = ".CPU";
  }
}

// Reports a failed open, create or write by its DOS code.
void ShowFileError(int code, const std::string& fullPath) {
  if (code == DosCode::PathNotFound) {
    ShowError(ErrorInvalidPath, fullPath);
  } else if (code == DosCode::WriteProtected || code == DosCode::UnknownUnit ||
             code == DosCode::DriveNotReady) {
    ShowError(ErrorDiskRead, "");
  } else {
    ShowError(ErrorDos, std::to_string(code));
  }
}

// DOS takes no "*" or "?" in a file name: such a path is invalid (error 1).
bool RefuseWildcards(const std::string& fullPath) {
  if (fullPath.find_first_of("*?") == std::string::npos) return false;
  ShowError(ErrorInvalidPath, fullPath);
  return true;
}

// The overwrite question when a program is in memory; true to go on.
bool MayReplaceProgram() {
  if (!ProgramInMemory()) return true;
  WriteMenuLine(0, 8, TxFill("files.inMemory", CurrentFileName()));
  WriteMenuLine(1, 8, Tx("files.replace"));
  return AskYes();
}

constexpr int NamesPerPage = 16;
constexpr uint8_t FirstNameRow = 6, PageRow = 4;

// Shows part `page` of the listed names in rows 6 to 21 and, from the first
// PgDn on, which part it is in row 4.
void ShowNamePage(const std::vector<std::string>& names, int page) {
  const int first = page * NamesPerPage;
  for (int i = 0; i < NamesPerPage; ++i) {
    const int n = first + i;
    WriteMenuLine(static_cast<uint8_t>(FirstNameRow + i), 8,
                  n < static_cast<int>(names.size()) ? names[n] : "");
  }
  const int last = std::min(first + NamesPerPage, static_cast<int>(names.size()));
  WriteMenuLine(PageRow, 7,
                TxFill("files.page", std::to_string(first + 1) + "-" + std::to_string(last),
                       std::to_string(names.size())));
}

// Lists the program files of `dir` in rows 6 to 21; `names` gets every one found.
void ListDirectory(const std::string& dir, std::vector<std::string>& names) {
  names.clear();
  ClearWorkArea();
  WriteMenuLine(5, 7, TxFill("files.directory", dir + "*" + ".CPU"));
  const std::string pattern = dir + "*" + ".CPU";
  SearchRec rec;
  int code = FindFirst(pattern, SearchAllEntries, rec);
  int count = 0;
  if (code == DosCode::PathNotFound) {
    ShowError(ErrorInvalidPath, pattern);
  } else if (code > DosCode::NoMoreFiles) {
    ShowError(ErrorDiskRead, "");
  } else {
    while (code == DosCode::Ok) {
      ++count;
      if (count <= NamesPerPage)
        WriteMenuLine(static_cast<uint8_t>(FirstNameRow - 1 + count), 8, rec.name);
      names.push_back(rec.name);
      code = FindNext(rec);
    }
  }
  if (count == 0) WriteMenuLine(8, 8, Tx("files.none"));
}

// Reads the whole program file; false (with the error shown) when it cannot.
bool ReadProgramImage(const std::string& fullPath, const std::string& fileName,
                      std::array<uint8_t, 256>& image) {
  DosFile file;
  int code = OpenExisting(file, fullPath, OpenMode::Read);
  if (code == DosCode::FileNotFound) {
    ShowError(ErrorFileNotFound, fileName);
    return false;
  }
  if (code != DosCode::Ok) {
    ShowFileError(code, fullPath);
    return false;
  }
  if (FileLength(file) != static_cast<long>(ProgramFileSize)) {
    CloseFile(file);
    ShowError(ErrorWrongFileFormat, fileName);
    return false;
  }
  std::size_t got = 0;
  code = ReadBytes(file, image.data(), image.size(), got);
  CloseFile(file);
  if (code == DosCode::Ok && got != ProgramFileSize) code = DiskReadError;
  if (code != DosCode::Ok) {
    ShowError(ErrorDos, std::to_string(code));
    return false;
  }
  return true;
}

// Writes the memory image to `fullPath`; returns the DOS code of the first failure.
int WriteProgramImage(const std::string& fullPath) {
  DosFile file;
  int code = CreateFile(file, fullPath);
  if (code != DosCode::Ok) return code;
  code = WriteBytes(file, Machine().memory.data(), Machine().memory.size());
  int closeCode = CloseFile(file);
  return code != DosCode::Ok ? code : closeCode;
}
}  // namespace

bool ProgramChangedSinceFileOp() {
  return ProgramInMemory() && Machine().memory != EditRecord().imageAtFileOp;
}

SelectedFile SelectFile(const std::string& directory) {
  SelectedFile result;
  std::string dir, name, ext;
  FSplit(directory, dir, name, ext);
  std::vector<std::string> names;
  for (;;) {
    ListDirectory(dir, names);
    WriteMenuLine(0, 8, Tx("files.search"));
    WriteMenuLine(3, 6, Tx("files.searchHint"));
    // More names than rows: PgDn and PgUp page through them.
    int page = 0;
    const int pages = (static_cast<int>(names.size()) + NamesPerPage - 1) / NamesPerPage;
    const auto turn = [&](int direction) {
      if (page + direction < 0 || page + direction >= pages) return;
      page += direction;
      ShowNamePage(names, page);
    };
    const std::string entry = ReadLine(1, PathEntryLength, dir + StartupName(), turn);
    name.clear();
    ext.clear();
    if (!entry.empty()) {
      std::string expanded = FExpand(entry);
      // A typed directory stays a directory: keep its closing "/".
      if (entry.back() == '/' && (expanded.empty() || expanded.back() != '/')) expanded += '/';
      FSplit(expanded, dir, name, ext);
      ApplyExtensionRule(ext);
    }
    if (name == "*") continue;  // list the typed directory and ask again
    if (name.empty()) {
      ClearWorkArea();
      return result;  // cancelled
    }
    result.dir = dir;
    result.name = name;
    result.ext = ".CPU";
    result.fullPath = dir + name + result.ext;
    ClearWorkArea();
    return result;
  }
}

bool LoadProgram() {
  if (!MayReplaceProgram()) return false;
  const SelectedFile file = SelectFile(CurrentDirectory());
  if (file.name.empty()) return false;
  WriteMenuLine(0, 8, TxFill("files.load", file.fullPath));
  std::array<uint8_t, 256> image{};
  if (!ReadProgramImage(file.fullPath, file.name + file.ext, image)) return false;
  Machine().memory = image;
  CurrentFileName() = file.name + file.ext;
  CurrentDirectory() = file.dir;
  ShowFileName(CurrentFileName());
  WriteMenuLine(1, 8, Tx("files.loaded"));
  RebuildListing(Machine());
  StartNewProgram();
  DrawMemoryBlock(MemoryWindowsBlack, 200, 65);
  RefreshCodeWindow();
  RefreshDataWindow();
  ReadMenuKey(0);
  return true;
}

bool SaveProgram() {
  if (!ProgramInMemory()) {
    ShowError(ErrorNoProgram, "");
    return false;
  }
  WriteMenuLine(0, 8, Tx("files.savePrompt"));
  const std::string entry = ReadLine(1, PathEntryLength, CurrentDirectory() + CurrentFileName());
  std::string dir, name, ext;
  FSplit(entry, dir, name, ext);
  ApplyExtensionRule(ext);
  if (name.empty()) {
    ShowError(ErrorInvalidEntry, "");
    return false;
  }
  const std::string fullPath = dir + name + ext;
  WriteMenuLine(0, 8, TxFill("files.save", fullPath));
  if (RefuseWildcards(fullPath)) return false;
  {
    // Opened for writing, so a file this user may not write is refused before the question.
    DosFile existing;
    int code = OpenExisting(existing, fullPath, OpenMode::ReadWrite);
    if (code == DosCode::Ok) {
      CloseFile(existing);
      WriteMenuLine(1, 8, Tx("files.exists"));
      if (!AskYes()) return false;
    } else if (code != DosCode::FileNotFound) {
      ShowFileError(code, fullPath);
      return false;
    }
  }
  int code = WriteProgramImage(fullPath);
  if (code != DosCode::Ok) {
    ShowFileError(code, fullPath);
    return false;
  }
  CurrentFileName() = name + ext;
  CurrentDirectory() = dir;
  RememberImage();
  WriteMenuLine(1, 8, Tx("files.saved"));
  ReadMenuKey(0);
  return true;
}

bool CreateProgram() {
  if (!MayReplaceProgram()) return false;
  WriteMenuLine(0, 8, Tx("files.create"));
  const std::string entry = ReadLine(1, PathEntryLength, "NONAME");
  std::string dir, name, ext;
  FSplit(entry, dir, name, ext);
  if (name.empty()) return false;
  ApplyExtensionRule(ext);
  if (RefuseWildcards(dir + name + ext)) return false;
  Machine().memory.fill(0);
  ResetListing(Machine());
  StartNewProgram();
  RefreshCodeWindow();
  RefreshDataWindow();
  if (!dir.empty()) CurrentDirectory() = dir;
  CurrentFileName() = name + ext;
  return true;
}
