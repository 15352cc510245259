// A web server on a loopback address (127.0.0.1 unless told) for the tool's
// tests on both platforms: it keeps every request it receives byte for byte
// (request line, headers, body) and answers each with a small page, at once
// or once the test lets it. A path that begins with /script/ gets a page
// that runs the rest of the path (percent-decoded) as its script, for pages
// that navigate or close themselves.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace zelvo::testing {

// A request as the server received it: its first line, its header lines
// (each ending in CR LF) and its body.
struct HttpRequest {
  std::string line;
  std::string headers;
  std::string body;

  std::string method() const { return line.substr(0, line.find(' ')); }
  // The address's path and query, as sent.
  std::string path() const;
  // The value of a header, its name matched ignoring case; empty when there
  // is none.
  std::string Header(std::string_view name) const;
};

HttpRequest SplitHttpRequest(const std::string& raw);

// One field of a multipart body as the tool sends it, after the body's
// first boundary line.
std::string FormPart(const std::string& name, const std::string& value);

class HttpRecorder {
 public:
  // Listens on a free port of the address; port() is 0 when it could not.
  explicit HttpRecorder(const char* address = "127.0.0.1");
  ~HttpRecorder();
  HttpRecorder(const HttpRecorder&) = delete;
  HttpRecorder& operator=(const HttpRecorder&) = delete;

  int port() const { return port_; }
  // The requests received so far, whole, apart from the browsers' own
  // requests for the site's icon.
  std::vector<std::string> Requests();
  // Waits until `count` such requests have arrived; false when they have
  // not within the time.
  bool WaitForRequests(size_t count, std::chrono::seconds timeout);
  // While held, requests are taken in but not answered.
  void Hold(bool held);

 private:
  void Accept();
  void Serve(intptr_t connection);

  intptr_t listener_;  // a socket
  int port_ = 0;
  std::mutex mutex_;
  std::condition_variable changed_;
  std::vector<std::string> requests_;
  bool held_ = false;
  bool stopping_ = false;
  std::thread acceptor_;
  std::vector<std::thread> connections_;
};

}  // namespace zelvo::testing
