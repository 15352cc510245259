// The monitor channel: a SOCK_SEQPACKET socket in $XDG_RUNTIME_DIR, one
// datagram per message, each answered with one byte. Connecting, sending and
// the answer each wait a limited time.
#include <sys/socket.h>
#include <sys/time.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "engine/monitor_message.h"
#include "engine/platform/posix/posix_platform.h"

namespace zelvo {
namespace {

class SocketMonitorConnection final : public MonitorConnection {
 public:
  explicit SocketMonitorConnection(int fd) : fd_(fd) {}
  ~SocketMonitorConnection() override { ::close(fd_); }

  bool Send(uint32_t data_word, std::u16string_view text) override {
    const std::vector<uint8_t> message = EncodeMonitorDatagram(data_word, text);
    const int wanted = static_cast<int>(std::min<size_t>(message.size() + 4096, 1 << 30));
    ::setsockopt(fd_, SOL_SOCKET, SO_SNDBUF, &wanted, sizeof wanted);
    ssize_t sent;
    do {
      sent = ::send(fd_, message.data(), message.size(), MSG_NOSIGNAL);
    } while (sent < 0 && errno == EINTR);
    if (sent != static_cast<ssize_t>(message.size())) return false;
    uint8_t answer;
    ssize_t got;
    do {
      got = ::recv(fd_, &answer, 1, 0);
    } while (got < 0 && errno == EINTR);
    return got == 1;
  }

 private:
  const int fd_;
};

}  // namespace

std::unique_ptr<MonitorConnection> PosixPlatform::ConnectToMonitor() {
  // Where the monitor listens is the caller's to say, but never to a
  // set-user-id or set-group-id host.
  const char* runtime = ::secure_getenv("XDG_RUNTIME_DIR");
  if (runtime == nullptr || *runtime == '\0') return nullptr;
  const std::string path = MonitorSocketPath(runtime);
  sockaddr_un address = {};
  address.sun_family = AF_UNIX;
  if (path.size() >= sizeof address.sun_path) return nullptr;
  std::memcpy(address.sun_path, path.c_str(), path.size() + 1);

  const int fd = ::socket(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0);
  if (fd < 0) return nullptr;
  // The send limit also bounds the connect, which waits while a listener
  // that takes no one in has its queue full.
  const timeval limit{kMonitorTimeoutMs / 1000, (kMonitorTimeoutMs % 1000) * 1000};
  ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &limit, sizeof limit);
  ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
  // The echo carries the commands' parameters, profile fields among them:
  // only a monitor of this user, or root's, is told.
  ucred peer = {};
  socklen_t peer_size = sizeof peer;
  if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
      ::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &peer_size) != 0 ||
      (peer.uid != 0 && peer.uid != ::geteuid())) {
    ::close(fd);
    return nullptr;
  }
  return std::make_unique<SocketMonitorConnection>(fd);
}

}  // namespace zelvo
