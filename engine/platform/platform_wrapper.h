// A platform that forwards every call to another one; a base for platforms
// that change a few calls (tests, fuzzers).
#pragma once

#include "engine/platform/platform.h"

namespace zelvo {

class PlatformWrapper : public Platform {
 public:
  explicit PlatformWrapper(Platform* target = Platform::Default()) : target_(target) {}

  char PathSeparator() const override { return target_->PathSeparator(); }
  std::string ProgramFileName(std::string_view name) const override {
    return target_->ProgramFileName(name);
  }
  bool PathExists(const std::string& path) override { return target_->PathExists(path); }
  std::unique_ptr<Folder> OpenFolder(const std::string& path, FileError* error) override {
    return target_->OpenFolder(path, error);
  }
  std::unique_ptr<Folder> OpenSubfolder(const Folder& parent, std::string_view name, bool create,
                                        bool* created, FileError* error) override {
    return target_->OpenSubfolder(parent, name, create, created, error);
  }
  std::unique_ptr<ReadableFile> OpenForReading(const Folder& folder, std::string_view name,
                                               FileError* error) override {
    return target_->OpenForReading(folder, name, error);
  }
  std::unique_ptr<WritableFile> CreateUniqueFile(const Folder& folder, std::string_view prefix,
                                                 std::string* created) override {
    return target_->CreateUniqueFile(folder, prefix, created);
  }
  bool ReadUserFile(const std::string& path, uint64_t max_bytes, std::string* bytes,
                    FileProblem* problem) override {
    return target_->ReadUserFile(path, max_bytes, bytes, problem);
  }
  bool WriteUserFile(const std::string& path, std::string_view bytes, NewFileAccess access,
                     FileProblem* problem) override {
    return target_->WriteUserFile(path, bytes, access, problem);
  }
  bool RenameFile(const Folder& folder, std::string_view from, std::string_view to,
                  bool replace) override {
    return target_->RenameFile(folder, from, to, replace);
  }
  bool SyncFolder(const Folder& folder) override { return target_->SyncFolder(folder); }
  bool RemoveFile(const Folder& folder, std::string_view name) override {
    return target_->RemoveFile(folder, name);
  }
  bool ListFiles(const Folder& folder, std::vector<std::string>* names) override {
    return target_->ListFiles(folder, names);
  }
  FileError GetFileStamp(const Folder& folder, std::string_view name, FileStamp* stamp) override {
    return target_->GetFileStamp(folder, name, stamp);
  }
  bool FolderRemoved(const Folder& folder) override { return target_->FolderRemoved(folder); }
  std::unique_ptr<FolderLock> LockFolder(const Folder& folder, int timeout_ms) override {
    return target_->LockFolder(folder, timeout_ms);
  }
  std::unique_ptr<FolderWatch> WatchFolder(const Folder& folder,
                                           std::vector<std::string> names) override {
    return target_->WatchFolder(folder, std::move(names));
  }
  void GrantEveryoneAccessToFolder(const Folder& folder, FolderSharing sharing) override {
    target_->GrantEveryoneAccessToFolder(folder, sharing);
  }
  void GrantEveryoneAccessToFile(const Folder& folder, std::string_view name) override {
    target_->GrantEveryoneAccessToFile(folder, name);
  }
  bool CommonAppDataFolder(std::string* folder, bool create) override {
    return target_->CommonAppDataFolder(folder, create);
  }
  std::vector<std::string> CommonFilesFolders() override { return target_->CommonFilesFolders(); }
  std::u16string ProcessCommandLine() override { return target_->ProcessCommandLine(); }
  std::chrono::system_clock::time_point CurrentTime() override { return target_->CurrentTime(); }
  std::string ProgramFolder() override { return target_->ProgramFolder(); }
  std::unique_ptr<Md5Hash> NewMd5() override { return target_->NewMd5(); }
  std::unique_ptr<MonitorConnection> ConnectToMonitor() override {
    return target_->ConnectToMonitor();
  }
  ProgramOutcome RunProgram(const std::string& program, std::u16string_view argument) override {
    return target_->RunProgram(program, argument);
  }
  bool AnsiToWide(std::string_view ansi, std::u16string* wide) override {
    return target_->AnsiToWide(ansi, wide);
  }
  std::string WideToAnsi(std::u16string_view wide, size_t max_bytes) override {
    return target_->WideToAnsi(wide, max_bytes);
  }

 protected:
  Platform* const target_;
};

}  // namespace zelvo
