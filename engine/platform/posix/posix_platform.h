// The Linux implementation of the platform interface.
#pragma once

#include <unistd.h>

#include <string>
#include <string_view>

#include "engine/platform/platform.h"

namespace zelvo {

// A folder held by a descriptor; files in it are reached relative to it.
class PosixFolder final : public Folder {
 public:
  PosixFolder(int fd, std::string path, bool through_link = false)
      : fd_(fd), path_(std::move(path)), through_link_(through_link) {}
  ~PosixFolder() override { ::close(fd_); }

  const std::string& path() const override { return path_; }
  bool reached_through_link() const override { return through_link_; }
  int fd() const { return fd_; }

 private:
  const int fd_;
  const std::string path_;
  const bool through_link_;
};

// The folders this platform works on are its own.
inline const PosixFolder& Posix(const Folder& folder) {
  return static_cast<const PosixFolder&>(folder);
}

// A name, made a C string for the system calls.
inline std::string Name(std::string_view name) { return std::string(name); }

class PosixPlatform final : public Platform {
 public:
  char PathSeparator() const override { return '/'; }
  std::string ProgramFileName(std::string_view name) const override { return std::string(name); }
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

}  // namespace zelvo
