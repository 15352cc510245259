// A platform for fuzzing: every file opened for reading holds the fuzzer's
// input, the last file written is kept in memory, and there is no data folder
// (stores use bare names), so one input runs in microseconds without touching
// the disk.
#pragma once

#include <cstring>
#include <span>
#include <string>
#include <vector>

#include "engine/platform/platform.h"

namespace zelvo::fuzzing {

class MemoryReadableFile final : public ReadableFile {
 public:
  explicit MemoryReadableFile(std::span<const uint8_t> data) : whole_(data), data_(data) {
    stamp_.size = data.size();
  }
  bool Read(uint8_t* buffer, size_t n, size_t* bytes_read) override {
    *bytes_read = std::min(n, data_.size());
    if (*bytes_read > 0) std::memcpy(buffer, data_.data(), *bytes_read);
    data_ = data_.subspan(*bytes_read);
    return true;
  }
  bool ReadAt(uint64_t offset, uint8_t* buffer, size_t n, size_t* bytes_read) override {
    const size_t at = static_cast<size_t>(std::min<uint64_t>(offset, whole_.size()));
    *bytes_read = std::min(n, whole_.size() - at);
    if (*bytes_read > 0) std::memcpy(buffer, whole_.data() + at, *bytes_read);
    return true;
  }
  const FileStamp& Stamp() const override { return stamp_; }

 private:
  const std::span<const uint8_t> whole_;
  std::span<const uint8_t> data_;
  FileStamp stamp_;
};

class MemoryWritableFile final : public WritableFile {
 public:
  explicit MemoryWritableFile(std::vector<uint8_t>* bytes) : bytes_(bytes) { bytes_->clear(); }
  bool Append(const uint8_t* data, size_t n) override {
    bytes_->insert(bytes_->end(), data, data + n);
    return true;
  }
  bool Sync() override { return true; }
  bool Close() override { return true; }

 private:
  std::vector<uint8_t>* bytes_;
};

class MemoryFolder final : public Folder {
 public:
  const std::string& path() const override { return path_; }

 private:
  std::string path_;
};

class MemoryPlatform final : public Platform {
 public:
  // The one folder, the current one, for files named bare.
  MemoryFolder folder;

  std::span<const uint8_t> input;
  std::vector<uint8_t> written;

  char PathSeparator() const override { return '/'; }
  std::string ProgramFileName(std::string_view name) const override { return std::string(name); }
  bool PathExists(const std::string&) override { return false; }
  std::unique_ptr<Folder> OpenFolder(const std::string&, FileError*) override {
    return std::make_unique<MemoryFolder>();
  }
  std::unique_ptr<Folder> OpenSubfolder(const Folder&, std::string_view, bool, bool*,
                                        FileError* error) override {
    *error = FileError::kMissing;
    return nullptr;
  }
  std::unique_ptr<ReadableFile> OpenForReading(const Folder&, std::string_view,
                                               FileError*) override {
    return std::make_unique<MemoryReadableFile>(input);
  }
  std::unique_ptr<WritableFile> CreateUniqueFile(const Folder&, std::string_view,
                                                 std::string*) override {
    return std::make_unique<MemoryWritableFile>(&written);
  }
  bool ReadUserFile(const std::string&, uint64_t, std::string*, FileProblem*) override {
    return false;
  }
  bool WriteUserFile(const std::string&, std::string_view, NewFileAccess, FileProblem*) override {
    return false;
  }
  bool RenameFile(const Folder&, std::string_view, std::string_view, bool) override { return true; }
  bool SyncFolder(const Folder&) override { return true; }
  bool RemoveFile(const Folder&, std::string_view) override { return false; }
  bool ListFiles(const Folder&, std::vector<std::string>*) override { return false; }
  FileError GetFileStamp(const Folder&, std::string_view, FileStamp*) override {
    return FileError::kMissing;
  }
  bool FolderRemoved(const Folder&) override { return false; }
  std::unique_ptr<FolderLock> LockFolder(const Folder&, int) override { return nullptr; }
  std::unique_ptr<FolderWatch> WatchFolder(const Folder&, std::vector<std::string>) override {
    return nullptr;
  }
  void GrantEveryoneAccessToFolder(const Folder&, FolderSharing) override {}
  void GrantEveryoneAccessToFile(const Folder&, std::string_view) override {}
  bool CommonAppDataFolder(std::string*, bool) override { return false; }
  std::vector<std::string> CommonFilesFolders() override { return {}; }
  std::u16string ProcessCommandLine() override { return u"fuzzer"; }
  std::chrono::system_clock::time_point CurrentTime() override { return {}; }
  std::string ProgramFolder() override { return {}; }
  std::unique_ptr<Md5Hash> NewMd5() override { return Default()->NewMd5(); }
  std::unique_ptr<MonitorConnection> ConnectToMonitor() override { return nullptr; }
  ProgramOutcome RunProgram(const std::string&, std::u16string_view) override { return {}; }
  bool AnsiToWide(std::string_view, std::u16string*) override { return false; }
  std::string WideToAnsi(std::u16string_view, size_t) override { return {}; }
};

}  // namespace zelvo::fuzzing
