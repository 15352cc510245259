// Files and folders on Windows. Folders below the base folder are held open
// (win32_folder.h); readers share read, write and delete access, so that a
// reader never blocks a replace; links (reparse points) are never followed;
// a replace is written through to the disk, so the folder needs no flush of
// its own.
// rand_s: declared only when asked for, before any C library header.
#define _CRT_RAND_S
#include <stdlib.h>
#include <windows.h>

#include <chrono>
#include <thread>

#include "engine/platform/win32/win32_folder.h"

namespace zelvo {
namespace {

constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;
// The lock file of a folder; it is never deleted, so every process locks the
// same file.
constexpr char kLockFileName[] = "zelvo.lock";
// How long a replace that meets a sharing violation (a scanner, an indexer)
// is tried again before the save fails.
constexpr auto kReplaceRetryTime = std::chrono::seconds(2);

int64_t Nanoseconds(LARGE_INTEGER time) { return time.QuadPart * 100; }

// The stamp of an open handle; false when the system does not say.
bool StampOf(HANDLE handle, FileStamp* stamp) {
  BY_HANDLE_FILE_INFORMATION information;
  FILE_BASIC_INFO basic;
  if (!::GetFileInformationByHandle(handle, &information) ||
      !::GetFileInformationByHandleEx(handle, FileBasicInfo, &basic, sizeof basic)) {
    return false;
  }
  stamp->device = information.dwVolumeSerialNumber;
  stamp->inode = uint64_t{information.nFileIndexHigh} << 32 | information.nFileIndexLow;
  stamp->size = uint64_t{information.nFileSizeHigh} << 32 | information.nFileSizeLow;
  stamp->modified_ns = Nanoseconds(basic.LastWriteTime);
  stamp->changed_ns = Nanoseconds(basic.ChangeTime);
  return true;
}

bool IsPlainFile(DWORD attributes) {
  return (attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)) == 0;
}

bool IsPlainFolder(DWORD attributes) {
  return (attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)) ==
         FILE_ATTRIBUTE_DIRECTORY;
}

// The attributes of what `handle` is open on; INVALID_FILE_ATTRIBUTES when
// the system does not say.
DWORD AttributesOf(HANDLE handle) {
  BY_HANDLE_FILE_INFORMATION information;
  return ::GetFileInformationByHandle(handle, &information) ? information.dwFileAttributes
                                                            : INVALID_FILE_ATTRIBUTES;
}

// The number of names of what `handle` is open on; 0 when the system does
// not say.
DWORD NamesOf(HANDLE handle) {
  BY_HANDLE_FILE_INFORMATION information;
  return ::GetFileInformationByHandle(handle, &information) ? information.nNumberOfLinks : 0;
}

class Win32ReadableFile final : public ReadableFile {
 public:
  Win32ReadableFile(ScopedHandle handle, const FileStamp& stamp)
      : handle_(std::move(handle)), stamp_(stamp) {}

  bool Read(uint8_t* buffer, size_t n, size_t* bytes_read) override {
    *bytes_read = 0;
    while (*bytes_read < n) {
      const DWORD want = static_cast<DWORD>(std::min<size_t>(n - *bytes_read, 1 << 30));
      DWORD got = 0;
      if (!::ReadFile(handle_.get(), buffer + *bytes_read, want, &got, nullptr)) return false;
      if (got == 0) break;
      *bytes_read += got;
    }
    return true;
  }

  bool ReadAt(uint64_t offset, uint8_t* buffer, size_t n, size_t* bytes_read) override {
    *bytes_read = 0;
    while (*bytes_read < n) {
      const uint64_t at = offset + *bytes_read;
      OVERLAPPED position = {};
      position.Offset = static_cast<DWORD>(at);
      position.OffsetHigh = static_cast<DWORD>(at >> 32);
      const DWORD want = static_cast<DWORD>(std::min<size_t>(n - *bytes_read, 1 << 30));
      DWORD got = 0;
      if (!::ReadFile(handle_.get(), buffer + *bytes_read, want, &got, &position)) {
        return ::GetLastError() == ERROR_HANDLE_EOF;
      }
      if (got == 0) break;
      *bytes_read += got;
    }
    return true;
  }

  const FileStamp& Stamp() const override { return stamp_; }

 private:
  const ScopedHandle handle_;
  const FileStamp stamp_;
};

class Win32WritableFile final : public WritableFile {
 public:
  explicit Win32WritableFile(ScopedHandle handle) : handle_(std::move(handle)) {}

  bool Append(const uint8_t* data, size_t n) override {
    while (n > 0) {
      const DWORD want = static_cast<DWORD>(std::min<size_t>(n, 1 << 30));
      DWORD written = 0;
      if (!::WriteFile(handle_.get(), data, want, &written, nullptr) || written == 0) return false;
      data += written;
      n -= written;
    }
    return true;
  }

  bool Sync() override { return ::FlushFileBuffers(handle_.get()) != 0; }

  bool Close() override { return handle_.Close(); }

 private:
  ScopedHandle handle_;
};

class Win32FolderLock final : public FolderLock {
 public:
  explicit Win32FolderLock(ScopedHandle handle) : handle_(std::move(handle)) {}
  ~Win32FolderLock() override {
    OVERLAPPED whole = {};
    ::UnlockFileEx(handle_.get(), 0, MAXDWORD, MAXDWORD, &whole);
  }

 private:
  const ScopedHandle handle_;
};

// Eight letters and digits from the system's random numbers: no state, so
// that nothing is kept per thread in a library that is loaded and unloaded
// again and again.
std::string RandomSuffix() {
  static constexpr char kChars[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  std::string suffix(8, ' ');
  for (char& c : suffix) {
    unsigned int value = 0;
    if (rand_s(&value) != 0) value = ::GetTickCount() ^ ::GetCurrentProcessId() ^ (&c - &suffix[0]);
    c = kChars[value % (std::size(kChars) - 1)];
  }
  return suffix;
}

}  // namespace

bool Win32Platform::PathExists(const std::string& path) {
  return ::GetFileAttributesW(WidePath(path).c_str()) != INVALID_FILE_ATTRIBUTES;
}

std::unique_ptr<Folder> Win32Platform::OpenFolder(const std::string& path, FileError* error) {
  const DWORD attributes = ::GetFileAttributesW(path.empty() ? L"." : WidePath(path).c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) {
    *error = FileErrorOf(::GetLastError());
    return nullptr;
  }
  if ((attributes & FILE_ATTRIBUTE_DIRECTORY) == 0) {
    *error = FileError::kNotAFile;
    return nullptr;
  }
  const bool ends_in_separator = !path.empty() && (path.back() == '\\' || path.back() == '/');
  return std::make_unique<Win32Folder>(path.empty() || ends_in_separator ? path : path + '\\',
                                       Win32Folder::Pins());
}

std::unique_ptr<Folder> Win32Platform::OpenSubfolder(const Folder& parent, std::string_view name,
                                                     bool create, bool* created, FileError* error) {
  *created = false;
  const std::wstring path = Win32(parent).Entry(name);
  if (create && ::GetFileAttributesW(path.c_str()) == INVALID_FILE_ATTRIBUTES) {
    EveryoneSecurity security;
    if (::CreateDirectoryW(path.c_str(), security.attributes())) {
      *created = true;
    } else if (::GetLastError() != ERROR_ALREADY_EXISTS) {
      *error = FileErrorOf(::GetLastError());
      return nullptr;
    }
  }
  // Held without sharing deletion; listing rights, so that the system keeps
  // the handle's sharing in force against others.
  auto pin = std::make_shared<ScopedHandle>(
      ::CreateFileW(path.c_str(), FILE_LIST_DIRECTORY | FILE_READ_ATTRIBUTES | SYNCHRONIZE,
                    FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                    FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
  if (!pin->valid()) {
    *error = NameIsReparsePoint(path) ? FileError::kNotAFile : FileErrorOf(::GetLastError());
    return nullptr;
  }
  // A junction, a link or a mount point is refused; so is a file. The name
  // is looked at once it is held, when it can no longer change.
  if (!IsPlainFolder(AttributesOf(pin->get())) || NameIsReparsePoint(path)) {
    *error = FileError::kNotAFile;
    return nullptr;
  }
  Win32Folder::Pins pins = Win32(parent).pins();
  pins.push_back(std::move(pin));
  return std::make_unique<Win32Folder>(parent.path() + std::string(name) + '\\', std::move(pins));
}

std::unique_ptr<ReadableFile> Win32Platform::OpenForReading(const Folder& folder,
                                                            std::string_view name,
                                                            FileError* error) {
  const std::wstring path = Win32(folder).Entry(name);
  ScopedHandle handle(::CreateFileW(path.c_str(), GENERIC_READ, kShareAll, nullptr, OPEN_EXISTING,
                                    FILE_FLAG_OPEN_REPARSE_POINT | FILE_FLAG_SEQUENTIAL_SCAN,
                                    nullptr));
  if (!handle.valid()) {
    const DWORD code = ::GetLastError();
    const DWORD attributes = ::GetFileAttributesW(path.c_str());
    *error = attributes != INVALID_FILE_ATTRIBUTES && !IsPlainFile(attributes)
                 ? FileError::kNotAFile
                 : FileErrorOf(code);
    return nullptr;
  }
  FileStamp stamp;
  const DWORD attributes = AttributesOf(handle.get());
  if (attributes == INVALID_FILE_ATTRIBUTES || !StampOf(handle.get(), &stamp)) {
    *error = FileError::kUnavailable;
    return nullptr;
  }
  if (!IsPlainFile(attributes) || NameIsReparsePoint(path)) {
    *error = FileError::kNotAFile;
    return nullptr;
  }
  if (NamesOf(handle.get()) != 1) {
    *error = FileError::kMoreThanOneName;
    return nullptr;
  }
  return std::make_unique<Win32ReadableFile>(std::move(handle), stamp);
}

std::unique_ptr<WritableFile> Win32Platform::CreateUniqueFile(const Folder& folder,
                                                              std::string_view name_prefix,
                                                              std::string* created_name) {
  for (int attempt = 0; attempt < 100; ++attempt) {
    const std::string name = std::string(name_prefix) + RandomSuffix();
    // A new file inherits the folder's access list, which opens it to all.
    ScopedHandle handle(
        ::CreateFileW(Win32(folder).Entry(name).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                      FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
    if (handle.valid()) {
      *created_name = name;
      return std::make_unique<Win32WritableFile>(std::move(handle));
    }
    if (::GetLastError() != ERROR_FILE_EXISTS) return nullptr;
  }
  return nullptr;
}

bool Win32Platform::RenameFile(const Folder& folder, std::string_view from, std::string_view to,
                               bool replace) {
  const std::wstring source = Win32(folder).Entry(from);
  const std::wstring target = Win32(folder).Entry(to);
  const DWORD flags = MOVEFILE_WRITE_THROUGH | (replace ? MOVEFILE_REPLACE_EXISTING : 0);
  const auto deadline = std::chrono::steady_clock::now() + kReplaceRetryTime;
  auto pause = std::chrono::milliseconds(1);
  for (;;) {
    if (::MoveFileExW(source.c_str(), target.c_str(), flags)) return true;
    const DWORD error = ::GetLastError();
    if ((error != ERROR_SHARING_VIOLATION && error != ERROR_ACCESS_DENIED) ||
        std::chrono::steady_clock::now() >= deadline) {
      return false;
    }
    std::this_thread::sleep_for(pause);
    pause = std::min(pause * 2, std::chrono::milliseconds(50));
  }
}

bool Win32Platform::SyncFolder(const Folder&) { return true; }

bool Win32Platform::RemoveFile(const Folder& folder, std::string_view name) {
  const std::wstring path = Win32(folder).Entry(name);
  const DWORD attributes = ::GetFileAttributesW(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && IsPlainFile(attributes) &&
         ::DeleteFileW(path.c_str()) != 0;
}

bool Win32Platform::ListFiles(const Folder& folder, std::vector<std::string>* names) {
  names->clear();
  WIN32_FIND_DATAW found;
  const HANDLE first = ::FindFirstFileW(Win32(folder).Entry("*").c_str(), &found);
  if (first == INVALID_HANDLE_VALUE) return ::GetLastError() == ERROR_FILE_NOT_FOUND;
  const ScopedFind search(first);
  do {
    if (IsPlainFile(found.dwFileAttributes)) names->push_back(Utf8FromWide(found.cFileName));
  } while (::FindNextFileW(search.get(), &found));
  // The end of the listing, told apart from a failure on the way.
  return ::GetLastError() == ERROR_NO_MORE_FILES;
}

FileError Win32Platform::GetFileStamp(const Folder& folder, std::string_view name,
                                      FileStamp* stamp) {
  const ScopedHandle handle(::CreateFileW(
      Win32(folder).Entry(name).c_str(), FILE_READ_ATTRIBUTES, kShareAll, nullptr, OPEN_EXISTING,
      FILE_FLAG_OPEN_REPARSE_POINT | FILE_FLAG_BACKUP_SEMANTICS, nullptr));
  if (!handle.valid()) return FileErrorOf(::GetLastError());
  return StampOf(handle.get(), stamp) ? FileError::kNone : FileError::kUnavailable;
}

// A folder held open cannot be removed.
bool Win32Platform::FolderRemoved(const Folder&) { return false; }

std::unique_ptr<FolderLock> Win32Platform::LockFolder(const Folder& folder, int timeout_ms) {
  const std::wstring path = Win32(folder).Entry(kLockFileName);
  // Only a plain file of that name is locked, never what a link names.
  if (NameIsReparsePoint(path)) return nullptr;
  ScopedHandle handle(::CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE, kShareAll, nullptr,
                                    OPEN_ALWAYS,
                                    FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
  if (!handle.valid()) return nullptr;
  const bool created = ::GetLastError() != ERROR_ALREADY_EXISTS;
  if (!IsPlainFile(AttributesOf(handle.get())) || NameIsReparsePoint(path)) return nullptr;
  // A new lock file is opened to every user explicitly, whatever the folder
  // hands down.
  if (created) GrantEveryoneAccessToFile(folder, kLockFileName);
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
  auto pause = std::chrono::microseconds(50);
  for (;;) {
    OVERLAPPED whole = {};
    if (::LockFileEx(handle.get(), LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, MAXDWORD,
                     MAXDWORD, &whole)) {
      return std::make_unique<Win32FolderLock>(std::move(handle));
    }
    if (::GetLastError() != ERROR_LOCK_VIOLATION || std::chrono::steady_clock::now() >= deadline) {
      return nullptr;
    }
    std::this_thread::sleep_for(pause);
    pause = std::min(pause * 2, std::chrono::microseconds(5000));
  }
}

}  // namespace zelvo
