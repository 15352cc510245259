// The Windows implementation of the platform interface. Paths are UTF-8
// inside the engine and UTF-16 at the system calls; only the W functions are
// called.
#pragma once

#include <windows.h>

#include <string>

#include "engine/platform/platform.h"

namespace zelvo {

class Win32Platform final : public Platform {
 public:
  char PathSeparator() const override { return '\\'; }
  std::string ProgramFileName(std::string_view name) const override {
    return std::string(name) + ".exe";
  }
  bool PathExists(const std::string& path) override;
  std::unique_ptr<Folder> OpenFolder(const std::string& path, FileError* error) override;
  std::unique_ptr<Folder> OpenSubfolder(const Folder& parent, std::string_view name, bool create,
                                        bool* created, FileError* error) override;
  std::unique_ptr<ReadableFile> OpenForReading(const Folder& folder, std::string_view name,
                                               FileError* error) override;
  std::unique_ptr<WritableFile> CreateUniqueFile(const Folder& folder, std::string_view name_prefix,
                                                 std::string* created_name) override;
  bool ReadUserFile(const std::string& path, uint64_t max_bytes, std::string* bytes,
                    FileProblem* problem) override;
  bool WriteUserFile(const std::string& path, std::string_view bytes, NewFileAccess access,
                     FileProblem* problem) override;
  bool RenameFile(const Folder& folder, std::string_view from, std::string_view to,
                  bool replace) override;
  bool SyncFolder(const Folder& folder) override;
  bool RemoveFile(const Folder& folder, std::string_view name) override;
  bool ListFiles(const Folder& folder, std::vector<std::string>* names) override;
  FileError GetFileStamp(const Folder& folder, std::string_view name, FileStamp* stamp) override;
  bool FolderRemoved(const Folder& folder) override;
  std::unique_ptr<FolderLock> LockFolder(const Folder& folder, int timeout_ms) override;
  std::unique_ptr<FolderWatch> WatchFolder(const Folder& folder,
                                           std::vector<std::string> names) override;
  void GrantEveryoneAccessToFolder(const Folder& folder, FolderSharing sharing) override;
  void GrantEveryoneAccessToFile(const Folder& folder, std::string_view name) override;

  bool CommonAppDataFolder(std::string* folder, bool create) override;
  std::vector<std::string> CommonFilesFolders() override;
  std::u16string ProcessCommandLine() override;
  std::chrono::system_clock::time_point CurrentTime() override {
    return std::chrono::system_clock::now();
  }
  std::string ProgramFolder() override;

  std::unique_ptr<Md5Hash> NewMd5() override;
  std::unique_ptr<MonitorConnection> ConnectToMonitor() override;
  ProgramOutcome RunProgram(const std::string& program, std::u16string_view argument) override;

  bool AnsiToWide(std::string_view ansi, std::u16string* wide) override;
  std::string WideToAnsi(std::u16string_view wide, size_t max_bytes) override;
};

// The full path of a module's file (null: the program's); empty when the
// system does not say.
std::wstring ModulePath(HMODULE module);

// A UTF-8 path as the wide text the system calls take.
std::wstring WidePath(const std::string& path);
// Wide system text as UTF-8.
std::string Utf8FromWide(const wchar_t* text);

// The flags of the ANSI conversions for a code page. UTF-8 and a few other
// code pages refuse the usual flags, and the converters then fail every
// call: MultiByteToWideChar takes at most MB_ERR_INVALID_CHARS there, and
// WideCharToMultiByte at most WC_ERR_INVALID_CHARS and no default-character
// pointers (so a character the code page lacks cannot be told).
struct CodePageFlags {
  unsigned long to_wide;
  unsigned long from_wide;
  bool tells_lacking_characters;  // the used-default-character pointer may be given
  bool operator==(const CodePageFlags&) const = default;
};
CodePageFlags ConversionFlags(unsigned code_page);

// The character that starts at text[at] (one unit, or a surrogate pair) in
// the system ANSI code page, and how many units it took; no bytes when the
// code page lacks it.
struct AnsiCharacter {
  std::string bytes;
  size_t units;
};
AnsiCharacter ToAnsiCharacter(std::u16string_view text, size_t at);

// What a failed file call's GetLastError() says of the file.
FileError FileErrorOf(unsigned long error);

}  // namespace zelvo
