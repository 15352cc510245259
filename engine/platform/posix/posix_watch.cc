// Changes of a folder's entries on Linux: inotify on the folder held, which
// is named for it by its descriptor so that no path is looked up again. Only
// events of the watched names wake the caller: others (a flood of files a
// user makes and removes) are read and dropped.
#include <poll.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <string>
#include <thread>

#include "engine/platform/posix/posix_platform.h"

namespace zelvo {
namespace {

// How long a watch that was woken only by other names rests before it looks
// again; the system keeps the events meanwhile.
constexpr std::chrono::milliseconds kFloodPause(20);

class InotifyWatch final : public FolderWatch {
 public:
  InotifyWatch(int fd, std::vector<std::string> names) : fd_(fd), names_(std::move(names)) {}
  ~InotifyWatch() override { ::close(fd_); }

  bool Wait(int timeout_ms, std::vector<std::string>* changed) override {
    changed->clear();
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
    for (;;) {
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
          deadline - std::chrono::steady_clock::now());
      pollfd ready = {fd_, POLLIN, 0};
      if (::poll(&ready, 1, static_cast<int>(std::max<int64_t>(left.count(), 0))) <= 0) {
        return false;  // time, or a signal
      }
      ReadEvents(changed);
      if (!changed->empty()) return true;
      // Only other names: a flood of them is read in batches, not woken for
      // one by one.
      std::this_thread::sleep_for(std::clamp(left, std::chrono::milliseconds(0), kFloodPause));
    }
  }

 private:
  void ReadEvents(std::vector<std::string>* changed) {
    alignas(inotify_event) char events[64 * 1024];
    ssize_t got;
    while ((got = ::read(fd_, events, sizeof events)) > 0) {
      for (ssize_t at = 0; at + static_cast<ssize_t>(sizeof(inotify_event)) <= got;) {
        inotify_event event;
        std::memcpy(&event, events + at, sizeof event);
        const char* name = events + at + sizeof event;
        at += static_cast<ssize_t>(sizeof event + event.len);
        if ((event.mask & (IN_Q_OVERFLOW | IN_DELETE_SELF)) != 0) {
          *changed = names_;
          continue;
        }
        if (event.len == 0) continue;
        const std::string entry(name, ::strnlen(name, event.len));
        if (std::find(names_.begin(), names_.end(), entry) != names_.end() &&
            std::find(changed->begin(), changed->end(), entry) == changed->end()) {
          changed->push_back(entry);
        }
      }
    }
  }

  const int fd_;
  const std::vector<std::string> names_;
};

}  // namespace

std::unique_ptr<FolderWatch> PosixPlatform::WatchFolder(const Folder& folder,
                                                        std::vector<std::string> names) {
  const int fd = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
  if (fd < 0) return nullptr;
  // A save puts a file in place by a rename; a writer in place closes it;
  // both are told without the steps in between.
  constexpr uint32_t kChanges =
      IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO | IN_CLOSE_WRITE | IN_ATTRIB | IN_DELETE_SELF;
  const std::string by_descriptor = "/proc/self/fd/" + std::to_string(Posix(folder).fd());
  if (::inotify_add_watch(fd, by_descriptor.c_str(), kChanges) < 0) {
    ::close(fd);
    return nullptr;
  }
  return std::make_unique<InotifyWatch>(fd, std::move(names));
}

}  // namespace zelvo
