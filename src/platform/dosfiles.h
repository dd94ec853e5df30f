// Our stand-in for the DOS file and directory services, on POSIX paths
// ("/" separators). Names are matched case-insensitively per path component
// the way DOS does; results are DOS result codes.
#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// DOS result codes the program tells apart.
namespace DosCode {
constexpr int Ok = 0, FileNotFound = 2, PathNotFound = 3, AccessDenied = 5, NoMoreFiles = 18,
              WriteError = 101, WriteProtected = 150, UnknownUnit = 151, DriveNotReady = 152;
}
// Nearest DOS result code for a POSIX errno value.
int DosCodeFromErrno(int err);

// Command-line arguments: index 0 the program, 1.. the arguments.
void SetParamStrings(const std::vector<std::string>& args);
int ParamCount();
// Argument `index`, or "" when there is none.
std::string ParamStr(int index);

// Current directory (absolute, no trailing "/" except for the root).
std::string GetDir();
// Splits a path into directory (ending with "/", or empty), name and extension (with its dot).
void FSplit(const std::string& path, std::string& dir, std::string& name, std::string& ext);
// Absolute path with "." and ".." resolved; case is kept.
std::string FExpand(const std::string& path);
// The path on disk that a typed path names: each existing component matched
// case-insensitively; a missing last component is kept as typed.
std::string ResolvePath(const std::string& path);

// Directory search state.
struct SearchRec {
  std::string name;                  // name of the entry found
  std::vector<std::string> pending;  // names still to report
};
// First entry matching a pattern such as "/dir/*.CPU" (case-insensitive): 0, 3 or 18.
int FindFirst(const std::string& pattern, int attr, SearchRec& rec);
// Next entry: 0 or 18.
int FindNext(SearchRec& rec);

// A byte file. A file created for writing collects its bytes, and CloseFile
// hands them to ReplaceFileContents, so a write that fails keeps the old file.
struct DosFile {
  int fd = -1;  // the open file when reading
  bool creating = false;
  std::string path;              // the target on disk
  std::vector<uint8_t> pending;  // bytes written so far while creating
  int error = 0;                 // first failure while writing
};
// What an existing file is opened for. Reading needs only read permission;
// ReadWrite also asks for write permission, as a check before replacing it.
enum class OpenMode { Read, ReadWrite };
// Opens an existing regular file (read-only files, directories, devices and
// FIFOs: 5). ReadWrite on a write-protected medium opens for reading, and
// writing then fails; a file unwritable only through its owner or its mount
// opens for Read.
int OpenExisting(DosFile& file, const std::string& path, OpenMode mode = OpenMode::Read);
// Creates or truncates a file for writing (written by CloseFile); refuses at
// once what cannot be written: 3 missing directory, 5 directory or read-only file.
int CreateFile(DosFile& file, const std::string& path);
// Length in bytes of an open file, -1 on failure.
long FileLength(DosFile& file);
// Reads up to n bytes; `got` receives the count. Returns a DOS code.
int ReadBytes(DosFile& file, uint8_t* buffer, std::size_t n, std::size_t& got);
// Writes n bytes. Returns a DOS code.
int WriteBytes(DosFile& file, const uint8_t* buffer, std::size_t n);
// True at the end of the file.
bool AtEndOfFile(DosFile& file);
// Closes; a created file is written now. Returns a DOS code.
int CloseFile(DosFile& file);

// Writes n bytes to exactly `path` (no case matching). A regular file is
// replaced atomically through a short-named temporary file beside it, flushed
// and renamed over it, keeping its owner and permissions. Where a rename would
// give it another owner, split a hard link or is forbidden by its folder
// (sticky, or taking no new file), the file itself is written instead, once
// the new contents are complete in a temporary file and fit on its file
// system. A symbolic link is followed and the file it names written; a file
// without any write permission bit is refused (EACCES) even for root; a
// device, FIFO or open file (/dev/stdout) is written directly. Returns 0 or
// the errno of the failure (the old file kept then).
int ReplaceFileContents(const std::string& path, const uint8_t* data, std::size_t n);

// Test hook: the next writes fail with this errno (0 turns it off).
void SetWriteFaultForTesting(int err);
// Test hook: opening a file fails with this errno (0 turns it off).
void SetReadFaultForTesting(int err);
// Test hook: every file behaves as on a write-protected medium.
void SetReadOnlyMediumForTesting(bool readOnly);
// Test hook: runs with an open file's path just before ReadBytes reads it (empty turns it off).
void SetBeforeReadForTesting(std::function<void(const std::string& path)> hook);
