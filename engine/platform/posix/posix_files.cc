// Files and folders on Linux: plain descriptors opened with O_CLOEXEC. A
// folder is held by a descriptor, and everything in it is reached relative to
// that descriptor (openat and its kin) with O_NOFOLLOW, so neither a link in
// the folder nor one put in place of the folder later redirects anything.
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <random>
#include <thread>
#include <utility>

#include "engine/platform/posix/posix_platform.h"

namespace zelvo {
namespace {

class PosixReadableFile final : public ReadableFile {
 public:
  PosixReadableFile(int fd, const FileStamp& stamp) : fd_(fd), stamp_(stamp) {}
  ~PosixReadableFile() override { ::close(fd_); }

  bool Read(uint8_t* buffer, size_t n, size_t* bytes_read) override {
    *bytes_read = 0;
    while (*bytes_read < n) {
      const ssize_t got = ::read(fd_, buffer + *bytes_read, n - *bytes_read);
      if (got < 0 && errno == EINTR) continue;
      if (got < 0) return false;
      if (got == 0) break;
      *bytes_read += static_cast<size_t>(got);
    }
    return true;
  }

  bool ReadAt(uint64_t offset, uint8_t* buffer, size_t n, size_t* bytes_read) override {
    *bytes_read = 0;
    while (*bytes_read < n) {
      const ssize_t got = ::pread(fd_, buffer + *bytes_read, n - *bytes_read,
                                  static_cast<off_t>(offset + *bytes_read));
      if (got < 0 && errno == EINTR) continue;
      if (got < 0) return false;
      if (got == 0) break;
      *bytes_read += static_cast<size_t>(got);
    }
    return true;
  }

  const FileStamp& Stamp() const override { return stamp_; }

 private:
  const int fd_;
  const FileStamp stamp_;
};

class PosixWritableFile final : public WritableFile {
 public:
  explicit PosixWritableFile(int fd) : fd_(fd) {}
  ~PosixWritableFile() override {
    if (fd_ >= 0) ::close(fd_);
  }

  bool Append(const uint8_t* data, size_t n) override {
    while (n > 0) {
      const ssize_t written = ::write(fd_, data, n);
      if (written < 0 && errno == EINTR) continue;
      if (written <= 0) return false;
      data += written;
      n -= static_cast<size_t>(written);
    }
    return true;
  }

  void StartWriteback() override {
#ifdef __linux__
    ::sync_file_range(fd_, 0, 0, SYNC_FILE_RANGE_WRITE);
#endif
  }

  bool Sync() override { return ::fdatasync(fd_) == 0; }

  bool Close() override {
    const int fd = fd_;
    fd_ = -1;
    return ::close(fd) == 0;
  }

 private:
  int fd_;
};

class PosixFolderLock final : public FolderLock {
 public:
  explicit PosixFolderLock(int fd) : fd_(fd) {}
  ~PosixFolderLock() override { ::close(fd_); }  // closing releases the flock

 private:
  const int fd_;
};

std::string RandomSuffix() {
  static constexpr char kChars[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  thread_local std::mt19937_64 generator{std::random_device{}() ^ static_cast<uint64_t>(::getpid())
                                                                      << 32};
  std::string suffix(8, ' ');
  for (char& c : suffix) c = kChars[generator() % (sizeof kChars - 1)];
  return suffix;
}

int64_t Nanoseconds(const struct timespec& t) {
  return static_cast<int64_t>(t.tv_sec) * 1000000000 + t.tv_nsec;
}

// What a failed open or stat says of the file.
FileError ErrorOf(int error) {
  switch (error) {
    case ENOENT:
    case ENOTDIR:
      return FileError::kMissing;
    case ELOOP:  // a link, refused by O_NOFOLLOW
      return FileError::kNotAFile;
    default:
      return FileError::kUnavailable;
  }
}

FileStamp StampOf(const struct stat& info) {
  FileStamp stamp;
  stamp.device = info.st_dev;
  stamp.inode = info.st_ino;
  stamp.size = static_cast<uint64_t>(info.st_size);
  stamp.modified_ns = Nanoseconds(info.st_mtim);
  stamp.changed_ns = Nanoseconds(info.st_ctim);
  return stamp;
}

// Links followed on one way, at most, as the system's own limit.
constexpr int kMaxLinksFollowed = 40;

bool OwnedByUs(const struct stat& info) { return info.st_uid == 0 || info.st_uid == ::geteuid(); }
bool OthersMayWrite(const struct stat& info) { return (info.st_mode & (S_IWGRP | S_IWOTH)) != 0; }

// Whether no one but root or this user can replace the entry `entry` of the
// folder `folder`: the folder is theirs and others may not write it, or may
// only add entries of their own (sticky, as /tmp) and the entry is theirs.
bool EntryKeptFromOthers(const struct stat& folder, const struct stat& entry) {
  return OwnedByUs(folder) &&
         (!OthersMayWrite(folder) || ((folder.st_mode & S_ISVTX) != 0 && OwnedByUs(entry)));
}

// A descriptor closed when it goes out of scope.
class ScopedFd {
 public:
  explicit ScopedFd(int fd) : fd_(fd) {}
  ScopedFd(const ScopedFd&) = delete;
  ScopedFd& operator=(const ScopedFd&) = delete;
  ~ScopedFd() {
    if (fd_ >= 0) ::close(fd_);
  }
  int get() const { return fd_; }
  int release() { return std::exchange(fd_, -1); }
  void reset(int fd) {
    if (fd_ >= 0) ::close(fd_);
    fd_ = fd;
  }

 private:
  int fd_;
};

// Follows the link `name` in the folder `from` to the folder it leads to,
// one name at a time and never by a path the system resolves: each folder
// passed through, each further link met and the folder reached must be
// root's or this user's, with entries no one else can replace. The
// descriptor of the folder reached, or -1 when the way is not so kept, too
// long, or leads to no folder.
int FollowTrustedLink(int from, const std::string& name, int* links_left) {
  if (--*links_left < 0) return -1;
  std::string target(4096, '\0');
  const ssize_t length = ::readlinkat(from, name.c_str(), target.data(), target.size());
  if (length <= 0 || static_cast<size_t>(length) >= target.size()) return -1;
  target.resize(static_cast<size_t>(length));
  ScopedFd at(
      ::openat(from, target.front() == '/' ? "/" : ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  size_t start = 0;
  while (at.get() >= 0 && start <= target.size()) {
    size_t end = target.find('/', start);
    if (end == std::string::npos) end = target.size();
    const std::string part = target.substr(start, end - start);
    start = end + 1;
    if (part.empty() || part == ".") continue;
    struct stat folder;
    struct stat entry;
    if (::fstat(at.get(), &folder) != 0 ||
        ::fstatat(at.get(), part.c_str(), &entry, AT_SYMLINK_NOFOLLOW) != 0 ||
        !EntryKeptFromOthers(folder, entry)) {
      return -1;
    }
    if (S_ISLNK(entry.st_mode)) {
      at.reset(FollowTrustedLink(at.get(), part, links_left));
      continue;
    }
    at.reset(::openat(at.get(), part.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC | O_NOFOLLOW));
    struct stat opened;
    // What was opened is what was looked at: a folder no one else changes.
    if (at.get() >= 0 && (::fstat(at.get(), &opened) != 0 || opened.st_dev != entry.st_dev ||
                          opened.st_ino != entry.st_ino)) {
      return -1;
    }
  }
  struct stat reached;
  if (at.get() < 0 || ::fstat(at.get(), &reached) != 0 || !OwnedByUs(reached) ||
      (OthersMayWrite(reached) && (reached.st_mode & S_ISVTX) == 0)) {
    return -1;
  }
  return at.release();
}

// What stat says of the entry `name` in a folder, without following a link.
bool StatEntry(const Folder& folder, std::string_view name, struct stat* info) {
  return ::fstatat(Posix(folder).fd(), Name(name).c_str(), info, AT_SYMLINK_NOFOLLOW) == 0;
}

}  // namespace

bool PosixPlatform::PathExists(const std::string& path) {
  struct stat info;
  return ::stat(path.c_str(), &info) == 0;
}

std::unique_ptr<Folder> PosixPlatform::OpenFolder(const std::string& path, FileError* error) {
  const int fd = ::open(path.empty() ? "." : path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) {
    *error = errno == ENOTDIR ? FileError::kNotAFile : ErrorOf(errno);
    return nullptr;
  }
  return std::make_unique<PosixFolder>(fd, path.empty() || path.back() == '/' ? path : path + '/');
}

std::unique_ptr<Folder> PosixPlatform::OpenSubfolder(const Folder& parent, std::string_view name,
                                                     bool create, bool* created, FileError* error) {
  *created = false;
  const int parent_fd = Posix(parent).fd();
  struct stat info;
  if (::fstat(parent_fd, &info) != 0) {
    *error = FileError::kUnavailable;
    return nullptr;
  }
  // Only the owner of a folder that no one else may write could have put a
  // link there (an administrator moving the store to another disk, say).
  const bool owner_only = OwnedByUs(info) && !OthersMayWrite(info);
  const std::string entry = Name(name);
  if (create) {
    if (::mkdirat(parent_fd, entry.c_str(), 0777) == 0) {
      *created = true;
    } else if (errno != EEXIST) {
      *error = ErrorOf(errno);
      return nullptr;
    }
  }
  int fd = ::openat(parent_fd, entry.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC | O_NOFOLLOW);
  bool through_link = parent.reached_through_link();
  struct stat link;
  if (fd < 0 && (errno == ELOOP || errno == ENOTDIR) && owner_only &&
      ::fstatat(parent_fd, entry.c_str(), &link, AT_SYMLINK_NOFOLLOW) == 0 &&
      S_ISLNK(link.st_mode)) {
    // The link is followed one name at a time, along folders that only
    // root or this user can change.
    int links_left = kMaxLinksFollowed;
    fd = FollowTrustedLink(parent_fd, entry, &links_left);
    if (fd < 0) errno = ELOOP;
    through_link = true;
  }
  if (fd < 0) {
    // A link refused, or a file where a folder was wanted.
    *error = errno == ENOTDIR || errno == ELOOP ? FileError::kNotAFile : ErrorOf(errno);
    return nullptr;
  }
  return std::make_unique<PosixFolder>(fd, parent.path() + entry + '/', through_link);
}

std::unique_ptr<ReadableFile> PosixPlatform::OpenForReading(const Folder& folder,
                                                            std::string_view name,
                                                            FileError* error) {
  // A pipe is never opened (it would wait for a writer), nor a device.
  struct stat info;
  if (!StatEntry(folder, name, &info)) {
    *error = ErrorOf(errno);
    return nullptr;
  }
  if (!S_ISREG(info.st_mode)) {
    *error = FileError::kNotAFile;
    return nullptr;
  }
  const int fd = ::openat(Posix(folder).fd(), Name(name).c_str(),
                          O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY);
  if (fd < 0) {
    *error = ErrorOf(errno);
    return nullptr;
  }
  // What was opened may have been put in place since the look above.
  const bool examined = ::fstat(fd, &info) == 0;
  if (!examined || !S_ISREG(info.st_mode) || info.st_nlink != 1) {
    *error = !examined                ? FileError::kUnavailable
             : !S_ISREG(info.st_mode) ? FileError::kNotAFile
                                      : FileError::kMoreThanOneName;
    ::close(fd);
    return nullptr;
  }
  return std::make_unique<PosixReadableFile>(fd, StampOf(info));
}

std::unique_ptr<WritableFile> PosixPlatform::CreateUniqueFile(const Folder& folder,
                                                              std::string_view name_prefix,
                                                              std::string* created_name) {
  for (int attempt = 0; attempt < 100; ++attempt) {
    std::string name = Name(name_prefix) + RandomSuffix();
    const int fd = ::openat(Posix(folder).fd(), name.c_str(),
                            O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0666);
    if (fd >= 0) {
      // Read and write for every user, whatever the umask and whether or not
      // the folder hands down an access list: the file replaces one that
      // every user shares.
      ::fchmod(fd, 0666);
      *created_name = std::move(name);
      return std::make_unique<PosixWritableFile>(fd);
    }
    if (errno != EEXIST) return nullptr;
  }
  return nullptr;
}

bool PosixPlatform::RenameFile(const Folder& folder, std::string_view from, std::string_view to,
                               bool replace) {
  const int fd = Posix(folder).fd();
  const std::string source = Name(from);
  const std::string target = Name(to);
  if (replace) return ::renameat(fd, source.c_str(), fd, target.c_str()) == 0;
  if (::renameat2(fd, source.c_str(), fd, target.c_str(), RENAME_NOREPLACE) == 0) return true;
  if (errno != EINVAL) return false;
  // A file system without the flag: a second name that must be new, then
  // the first one goes.
  return ::linkat(fd, source.c_str(), fd, target.c_str(), 0) == 0 &&
         ::unlinkat(fd, source.c_str(), 0) == 0;
}

bool PosixPlatform::SyncFolder(const Folder& folder) { return ::fsync(Posix(folder).fd()) == 0; }

bool PosixPlatform::RemoveFile(const Folder& folder, std::string_view name) {
  // Should a link take the file's place after the look, unlinkat removes
  // the link itself.
  struct stat info;
  return StatEntry(folder, name, &info) && S_ISREG(info.st_mode) &&
         ::unlinkat(Posix(folder).fd(), Name(name).c_str(), 0) == 0;
}

bool PosixPlatform::ListFiles(const Folder& folder, std::vector<std::string>* names) {
  // A descriptor of its own for the listing, which closes it.
  const int fd = ::openat(Posix(folder).fd(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return false;
  DIR* dir = ::fdopendir(fd);
  if (dir == nullptr) {
    ::close(fd);
    return false;
  }
  names->clear();
  errno = 0;
  while (const struct dirent* entry = ::readdir(dir)) {
    // The entry's type usually comes with it; only file systems that do not
    // give it need a look at the file.
    bool regular = entry->d_type == DT_REG;
    if (entry->d_type == DT_UNKNOWN) {
      struct stat info;
      regular =
          ::fstatat(fd, entry->d_name, &info, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(info.st_mode);
    }
    if (regular) names->emplace_back(entry->d_name);
    errno = 0;
  }
  const bool complete = errno == 0;
  ::closedir(dir);
  return complete;
}

FileError PosixPlatform::GetFileStamp(const Folder& folder, std::string_view name,
                                      FileStamp* stamp) {
  struct stat info;
  if (!StatEntry(folder, name, &info)) return ErrorOf(errno);
  *stamp = StampOf(info);
  return FileError::kNone;
}

bool PosixPlatform::FolderRemoved(const Folder& folder) {
  struct stat info;
  return ::fstat(Posix(folder).fd(), &info) == 0 && info.st_nlink == 0;
}

std::unique_ptr<FolderLock> PosixPlatform::LockFolder(const Folder& folder, int timeout_ms) {
  // The lock is taken on the folder itself, so no lock file is needed and
  // reading the folder is the only right it takes. A descriptor of its own
  // each time: a lock belongs to one opening of the folder.
  const int fd = ::openat(Posix(folder).fd(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return nullptr;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
  auto pause = std::chrono::microseconds(50);
  while (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    if ((errno != EWOULDBLOCK && errno != EINTR) || std::chrono::steady_clock::now() >= deadline) {
      ::close(fd);
      return nullptr;
    }
    std::this_thread::sleep_for(pause);
    pause = std::min(pause * 2, std::chrono::microseconds(5000));
  }
  return std::make_unique<PosixFolderLock>(fd);
}

}  // namespace zelvo
