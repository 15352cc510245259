#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "engine/platform/posix/posix_platform.h"

namespace zelvo {
namespace {

// What failed, in the system's words for errno.
bool Failed(const char* action, FileProblem* problem) {
  *problem = {action, std::strerror(errno)};
  return false;
}

bool WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    bytes.remove_prefix(static_cast<size_t>(n));
  }
  return true;
}

std::string FolderOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

}  // namespace

bool PosixPlatform::ReadUserFile(const std::string& path, uint64_t max_bytes, std::string* bytes,
                                 FileProblem* problem) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return Failed("read", problem);
  bytes->clear();
  struct stat info;
  bool read = ::fstat(fd, &info) == 0 || Failed("read", problem);
  if (read && S_ISREG(info.st_mode) && info.st_nlink > 1) {
    *problem = FileProblem::MoreThanOneName();
    read = false;
  }
  if (read && S_ISREG(info.st_mode) && static_cast<uint64_t>(info.st_size) > max_bytes) {
    *problem = FileProblem::TooLarge("read", max_bytes);
    read = false;
  }
  char buffer[64 * 1024];
  ssize_t n = 0;
  while (read && (n = ::read(fd, buffer, sizeof buffer)) != 0) {
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      read = Failed("read", problem);
    } else if (bytes->size() + static_cast<size_t>(n) > max_bytes) {
      *problem = FileProblem::TooLarge("read", max_bytes);
      read = false;
    } else {
      bytes->append(buffer, static_cast<size_t>(n));
    }
  }
  ::close(fd);
  if (!read) bytes->clear();
  return read;
}

bool PosixPlatform::WriteUserFile(const std::string& path, std::string_view bytes,
                                  NewFileAccess access, FileProblem* problem) {
  struct stat existing;
  const bool exists = ::stat(path.c_str(), &existing) == 0;
  if (exists && !S_ISREG(existing.st_mode)) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CLOEXEC);
    if (fd < 0) return Failed("write", problem);
    const bool written = WriteAll(fd, bytes);
    if (!written) Failed("write", problem);
    ::close(fd);
    return written;
  }
  std::string temporary = path + ".zelvo-XXXXXX";
  const int fd = ::mkostemp(temporary.data(), O_CLOEXEC);
  if (fd < 0) return Failed("write", problem);
  mode_t mode = existing.st_mode & 07777;
  if (!exists) {
    // What the shell's redirection would give a new file, or its owner's
    // part of that.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    mode = (access == NewFileAccess::kOwnerOnly ? 0600 : 0666) & ~mask;
  }
  bool done = ::fchmod(fd, mode) == 0 && WriteAll(fd, bytes) && ::fsync(fd) == 0;
  if (!done) Failed("write", problem);
  if (::close(fd) != 0 && done) done = Failed("write", problem);
  if (done && ::rename(temporary.c_str(), path.c_str()) != 0) done = Failed("replace", problem);
  if (!done) {
    ::unlink(temporary.c_str());
    return false;
  }
  // The new name itself durable, as the content is.
  const int folder = ::open(FolderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (folder >= 0) {
    ::fsync(folder);
    ::close(folder);
  }
  return true;
}

}  // namespace zelvo
