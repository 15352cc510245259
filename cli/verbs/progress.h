// Progress of long work on standard error, where that is a terminal: after
// a second, one line that is rewritten in place ("zelvo import: saving
// data.zd2: 100000 entries"), and cleared when the work ends.
#pragma once

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <ostream>
#include <string>
#include <thread>

namespace zelvo::verbs {

class Progress {
 public:
  // Shows nothing unless `shown`.
  Progress(std::ostream& err, bool shown, std::string verb);
  ~Progress() { Finish(); }
  Progress(const Progress&) = delete;
  Progress& operator=(const Progress&) = delete;

  // What is being done now; a count of `total` things below it follows with
  // Count.
  void Step(std::string what, size_t total = 0);
  void Count(size_t done) { done_.store(done, std::memory_order_relaxed); }

  // Clears the line; nothing is shown after.
  void Finish();

 private:
  void Show();

  std::ostream& err_;
  const std::string verb_;
  std::mutex mutex_;
  std::condition_variable wake_;
  bool finished_ = false;
  std::string step_;
  size_t total_ = 0;
  std::atomic<size_t> done_{0};
  size_t shown_width_ = 0;
  std::thread painter_;
};

}  // namespace zelvo::verbs
