#include "tests/support/test_platform.h"

#include <memory>

namespace zelvo::testing {
namespace {

class FaultyWritableFile final : public WritableFile {
 public:
  FaultyWritableFile(std::unique_ptr<WritableFile> target, TestPlatform* platform)
      : target_(std::move(target)), platform_(platform) {}

  bool Append(const uint8_t* data, size_t n) override {
    return !platform_->WriteStepFails() && target_->Append(data, n);
  }
  bool Sync() override { return !platform_->WriteStepFails() && target_->Sync(); }
  bool Close() override {
    const bool closed = target_->Close();
    return !platform_->WriteStepFails() && closed;
  }

 private:
  std::unique_ptr<WritableFile> target_;
  TestPlatform* platform_;
};

class CoarseStampFile final : public ReadableFile {
 public:
  explicit CoarseStampFile(std::unique_ptr<ReadableFile> target)
      : target_(std::move(target)), stamp_(TestPlatform::Coarse(target_->Stamp())) {}
  bool Read(uint8_t* buffer, size_t n, size_t* bytes_read) override {
    return target_->Read(buffer, n, bytes_read);
  }
  bool ReadAt(uint64_t offset, uint8_t* buffer, size_t n, size_t* bytes_read) override {
    return target_->ReadAt(offset, buffer, n, bytes_read);
  }
  const FileStamp& Stamp() const override { return stamp_; }

 private:
  std::unique_ptr<ReadableFile> target_;
  const FileStamp stamp_;
};

class FailingReadableFile final : public ReadableFile {
 public:
  explicit FailingReadableFile(std::unique_ptr<ReadableFile> target) : target_(std::move(target)) {}
  bool Read(uint8_t*, size_t, size_t* bytes_read) override {
    *bytes_read = 0;
    return false;
  }
  bool ReadAt(uint64_t, uint8_t*, size_t, size_t* bytes_read) override {
    *bytes_read = 0;
    return false;
  }
  const FileStamp& Stamp() const override { return target_->Stamp(); }

 private:
  std::unique_ptr<ReadableFile> target_;
};

}  // namespace

std::unique_ptr<ReadableFile> TestPlatform::OpenForReading(const Folder& folder,
                                                           std::string_view name,
                                                           FileError* error) {
  ++file_system_calls;
  const std::string path = folder.path() + std::string(name);
  if (refused_files.contains(path)) {
    *error = FileError::kUnavailable;
    return nullptr;
  }
  std::unique_ptr<ReadableFile> file = target_->OpenForReading(folder, name, error);
  if (file && failing_reads.contains(path)) {
    return std::make_unique<FailingReadableFile>(std::move(file));
  }
  if (file && coarse_stamps) return std::make_unique<CoarseStampFile>(std::move(file));
  return file;
}

FileStamp TestPlatform::Coarse(FileStamp stamp) {
  stamp.inode = 1;
  stamp.modified_ns = 0;
  stamp.changed_ns = 0;
  return stamp;
}

std::unique_ptr<WritableFile> TestPlatform::CreateUniqueFile(const Folder& folder,
                                                             std::string_view prefix,
                                                             std::string* created) {
  ++file_system_calls;
  if (WriteStepFails()) return nullptr;
  std::unique_ptr<WritableFile> file = target_->CreateUniqueFile(folder, prefix, created);
  if (!file) return nullptr;
  return std::make_unique<FaultyWritableFile>(std::move(file), this);
}

}  // namespace zelvo::testing
