// Changes of a folder's entries on Linux: inotify on the folder held, which
// is named for it by its descriptor so that no path is looked up again.
#include <poll.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "engine/platform/posix/posix_platform.h"

namespace zelvo {
namespace {

class InotifyWatch final : public FolderWatch {
 public:
  explicit InotifyWatch(int fd) : fd_(fd) {}
  ~InotifyWatch() override { ::close(fd_); }

  bool Wait(int timeout_ms) override {
    pollfd ready = {fd_, POLLIN, 0};
    if (::poll(&ready, 1, timeout_ms) <= 0) return false;  // time, or a signal
    // What changed is looked at afresh by the caller: the events only wake it.
    char events[4096];
    while (::read(fd_, events, sizeof events) > 0) {
    }
    return true;
  }

 private:
  const int fd_;
};

}  // namespace

std::unique_ptr<FolderWatch> PosixPlatform::WatchFolder(const Folder& folder) {
  const int fd = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
  if (fd < 0) return nullptr;
  constexpr uint32_t kChanges = IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO |
                                IN_CLOSE_WRITE | IN_MODIFY | IN_ATTRIB | IN_DELETE_SELF;
  const std::string by_descriptor = "/proc/self/fd/" + std::to_string(Posix(folder).fd());
  if (::inotify_add_watch(fd, by_descriptor.c_str(), kChanges) < 0) {
    ::close(fd);
    return nullptr;
  }
  return std::make_unique<InotifyWatch>(fd);
}

}  // namespace zelvo
