// The platform of the engine tests: the real one, with the machine folders
// pointed at a test's own folders, file-system calls counted, and faults
// injected.
#pragma once

#include <atomic>
#include <chrono>
#include <functional>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>

#include "engine/platform/platform_wrapper.h"

namespace zelvo::testing {

// The platform of most engine tests.
class TestPlatform : public PlatformWrapper {
 public:
  // Machine folders: the base of the data folder (none = not resolvable).
  std::optional<std::string> app_data;
  std::optional<std::string> common_files;
  std::u16string command_line = u"/usr/bin/zelvo-test";
  // The folder of this process's program, when set.
  std::optional<std::string> program_folder;
  bool monitor_present = false;

  // Faults.
  bool md5_unavailable = false;
  bool throw_in_md5 = false;
  // The n-th (from 1) step of writing a file fails: creating it, each append,
  // the flush, the close, the rename, the folder flush. 0 = none.
  int fail_write_step = 0;

  // Files (by path) that are there but cannot be read: opening them is
  // refused, or every read from them fails.
  std::set<std::string> refused_files;
  std::set<std::string> failing_reads;

  // The time now, when set.
  std::optional<std::chrono::system_clock::time_point> now;
  // Stamps as a file system with a coarse clock that uses inode numbers
  // again gives them within one tick of its clock: the same times and the
  // same inode number for every file.
  bool coarse_stamps = false;

  // Waiting for a folder lock takes at most this long, when set.
  std::optional<int> lock_timeout_ms;
  // Runs inside GetFileStamp, which a data change calls under the command
  // lock.
  std::function<void()> on_file_stamp;

  // Counters.
  std::atomic<int> file_system_calls{0};
  int write_steps = 0;
  // Files put in place by a rename: saves of store files, copies kept.
  int renames = 0;

  bool CommonAppDataFolder(std::string* folder, bool) override {
    ++file_system_calls;
    if (!app_data) return false;
    *folder = *app_data;
    return true;
  }
  std::vector<std::string> CommonFilesFolders() override {
    if (!common_files) return {};
    return {*common_files};
  }
  std::u16string ProcessCommandLine() override { return command_line; }
  std::chrono::system_clock::time_point CurrentTime() override {
    return now.value_or(target_->CurrentTime());
  }
  std::string ProgramFolder() override { return program_folder.value_or(target_->ProgramFolder()); }
  std::unique_ptr<MonitorConnection> ConnectToMonitor() override {
    return monitor_present ? target_->ConnectToMonitor() : nullptr;
  }
  std::unique_ptr<Md5Hash> NewMd5() override {
    if (throw_in_md5) throw std::runtime_error("injected");
    if (md5_unavailable) return nullptr;
    return target_->NewMd5();
  }

  std::unique_ptr<Folder> OpenFolder(const std::string& path, FileError* error) override {
    ++file_system_calls;
    return target_->OpenFolder(path, error);
  }
  std::unique_ptr<Folder> OpenSubfolder(const Folder& parent, std::string_view name, bool create,
                                        bool* created, FileError* error) override {
    ++file_system_calls;
    return target_->OpenSubfolder(parent, name, create, created, error);
  }
  std::unique_ptr<ReadableFile> OpenForReading(const Folder& folder, std::string_view name,
                                               FileError* error) override;
  std::unique_ptr<WritableFile> CreateUniqueFile(const Folder& folder, std::string_view prefix,
                                                 std::string* created) override;
  bool RenameFile(const Folder& folder, std::string_view from, std::string_view to,
                  bool replace) override {
    ++file_system_calls;
    ++renames;
    return !WriteStepFails() && target_->RenameFile(folder, from, to, replace);
  }
  bool SyncFolder(const Folder& folder) override {
    ++file_system_calls;
    return !WriteStepFails() && target_->SyncFolder(folder);
  }
  bool RemoveFile(const Folder& folder, std::string_view name) override {
    ++file_system_calls;
    return target_->RemoveFile(folder, name);
  }
  bool ListFiles(const Folder& folder, std::vector<std::string>* names) override {
    ++file_system_calls;
    return target_->ListFiles(folder, names);
  }
  FileError GetFileStamp(const Folder& folder, std::string_view name, FileStamp* stamp) override {
    ++file_system_calls;
    if (on_file_stamp) on_file_stamp();
    const FileError error = target_->GetFileStamp(folder, name, stamp);
    if (coarse_stamps) *stamp = Coarse(*stamp);
    return error;
  }
  static FileStamp Coarse(FileStamp stamp);
  std::unique_ptr<FolderLock> LockFolder(const Folder& folder, int timeout_ms) override {
    ++file_system_calls;
    return target_->LockFolder(folder, lock_timeout_ms.value_or(timeout_ms));
  }
  void GrantEveryoneAccessToFolder(const Folder& folder, FolderSharing sharing) override {
    ++file_system_calls;
    target_->GrantEveryoneAccessToFolder(folder, sharing);
  }
  void GrantEveryoneAccessToFile(const Folder& folder, std::string_view name) override {
    ++file_system_calls;
    target_->GrantEveryoneAccessToFile(folder, name);
  }

  bool WriteStepFails() { return ++write_steps == fail_write_step; }
};

}  // namespace zelvo::testing
