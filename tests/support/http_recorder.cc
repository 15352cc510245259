#include "tests/support/http_recorder.h"

#ifdef _WIN32
#include <winsock2.h>
// After winsock2.h.
#include <ws2tcpip.h>
#else
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>
#endif

#include <cctype>
#include <cstdlib>

namespace zelvo::testing {
namespace {

#ifdef _WIN32
using Socket = SOCKET;
constexpr Socket kNoSocket = INVALID_SOCKET;
constexpr int kShutBoth = SD_BOTH;
constexpr int kShutSend = SD_SEND;
void CloseSocket(Socket socket) { ::closesocket(socket); }
#else
using Socket = int;
constexpr Socket kNoSocket = -1;
constexpr int kShutBoth = SHUT_RDWR;
constexpr int kShutSend = SHUT_WR;
void CloseSocket(Socket socket) { ::close(socket); }
#endif

std::string Lower(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

// The value of the Content-Length header, 0 when there is none.
size_t ContentLength(const std::string& head) {
  const size_t at = Lower(head).find("\r\ncontent-length:");
  return at == std::string::npos ? 0 : std::strtoul(head.c_str() + at + 17, nullptr, 10);
}

std::string PercentDecoded(std::string_view text) {
  std::string decoded;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '%' && i + 2 < text.size()) {
      decoded.push_back(static_cast<char>(std::strtoul(std::string(text.substr(i + 1, 2)).c_str(),
                                                       nullptr, 16)));
      i += 2;
    } else {
      decoded.push_back(text[i]);
    }
  }
  return decoded;
}

// The page that answers a request for `path`.
std::string PageFor(const std::string& path) {
  constexpr std::string_view kScript = "/script/";
  const std::string script = path.starts_with(kScript) ? PercentDecoded(path.substr(8)) : "";
  return "<html><head><title>Test Page</title></head><body><p>test page</p>" +
         (script.empty() ? std::string() : "<script>" + script + "</script>") + "</body></html>";
}

}  // namespace

std::string HttpRequest::path() const {
  const size_t start = line.find(' ') + 1;
  return line.substr(start, line.rfind(' ') - start);
}

std::string HttpRequest::Header(std::string_view name) const {
  const std::string wanted = "\r\n" + Lower(std::string(name)) + ":";
  const std::string all = "\r\n" + headers;
  const size_t at = Lower(all).find(wanted);
  if (at == std::string::npos) return {};
  const size_t start = all.find_first_not_of(' ', at + wanted.size());
  return all.substr(start, all.find("\r\n", start) - start);
}

HttpRequest SplitHttpRequest(const std::string& raw) {
  const size_t line_end = raw.find("\r\n");
  const size_t head_end = raw.find("\r\n\r\n");
  if (line_end == std::string::npos || head_end == std::string::npos) return {raw, {}, {}};
  return {raw.substr(0, line_end), raw.substr(line_end + 2, head_end - line_end),
          raw.substr(head_end + 4)};
}

std::string FormPart(const std::string& name, const std::string& value) {
  return "Content-Disposition: form-data; name=\"" + name +
         "\"\r\nContent-Type: text/plain; charset=utf-16\r\n\r\n" + value + "\r\n--AaB03x\r\n";
}

HttpRecorder::HttpRecorder(const char* loopback) : listener_(kNoSocket) {
#ifdef _WIN32
  WSADATA data;
  if (::WSAStartup(MAKEWORD(2, 2), &data) != 0) return;
#endif
  const Socket listener = ::socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
  sockaddr_in address = {};
  address.sin_family = AF_INET;
  socklen_t size = sizeof address;
  if (listener == kNoSocket || ::inet_pton(AF_INET, loopback, &address.sin_addr) != 1 ||
      ::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
      ::listen(listener, 16) != 0 ||
      ::getsockname(listener, reinterpret_cast<sockaddr*>(&address), &size) != 0) {
    if (listener != kNoSocket) CloseSocket(listener);
    return;
  }
  listener_ = static_cast<intptr_t>(listener);
  port_ = ntohs(address.sin_port);
  acceptor_ = std::thread([this] { Accept(); });
}

HttpRecorder::~HttpRecorder() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stopping_ = true;
    held_ = false;
  }
  changed_.notify_all();
  // Shutting the listener down ends the wait for the next connection; then
  // no connection is added any more.
  if (static_cast<Socket>(listener_) != kNoSocket) {
    ::shutdown(static_cast<Socket>(listener_), kShutBoth);
    CloseSocket(static_cast<Socket>(listener_));
  }
  if (acceptor_.joinable()) acceptor_.join();
  for (std::thread& connection : connections_) connection.join();
#ifdef _WIN32
  ::WSACleanup();
#endif
}

void HttpRecorder::Accept() {
  for (;;) {
    const Socket connection = ::accept(static_cast<Socket>(listener_), nullptr, nullptr);
    if (connection == kNoSocket) return;
    std::lock_guard<std::mutex> lock(mutex_);
    if (stopping_) {
      CloseSocket(connection);
      return;
    }
    connections_.emplace_back([this, connection] { Serve(static_cast<intptr_t>(connection)); });
  }
}

void HttpRecorder::Serve(intptr_t socket) {
  const Socket connection = static_cast<Socket>(socket);
  std::string request;
  size_t head_end = std::string::npos;
  char buffer[4096];
  for (;;) {
    if (head_end == std::string::npos) head_end = request.find("\r\n\r\n");
    if (head_end != std::string::npos &&
        request.size() >= head_end + 4 + ContentLength(request.substr(0, head_end))) {
      break;
    }
    const int n = static_cast<int>(::recv(connection, buffer, sizeof buffer, 0));
    if (n <= 0) break;
    request.append(buffer, static_cast<size_t>(n));
  }
  const std::string path = SplitHttpRequest(request).path();
  {
    std::unique_lock<std::mutex> lock(mutex_);
    if (!request.empty() && path != "/favicon.ico") requests_.push_back(request);
    changed_.notify_all();
    changed_.wait(lock, [this] { return !held_; });
  }
  const std::string page = PageFor(path);
  const std::string answer =
      "HTTP/1.1 200 OK\r\nContent-Type: text/html; charset=utf-8\r\nContent-Length: " +
      std::to_string(page.size()) + "\r\nConnection: close\r\n\r\n" + page;
  ::send(connection, answer.data(), static_cast<int>(answer.size()), 0);
  ::shutdown(connection, kShutSend);
  CloseSocket(connection);
}

std::vector<std::string> HttpRecorder::Requests() {
  std::lock_guard<std::mutex> lock(mutex_);
  return requests_;
}

bool HttpRecorder::WaitForRequests(size_t count, std::chrono::seconds timeout) {
  std::unique_lock<std::mutex> lock(mutex_);
  return changed_.wait_for(lock, timeout, [&] { return requests_.size() >= count; });
}

void HttpRecorder::Hold(bool held) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    held_ = held;
  }
  changed_.notify_all();
}

}  // namespace zelvo::testing
