#include "cli/verbs/progress.h"

#include <chrono>

namespace zelvo::verbs {
namespace {

constexpr auto kQuietFor = std::chrono::seconds(1);
constexpr auto kRepaintEvery = std::chrono::milliseconds(200);

}  // namespace

Progress::Progress(std::ostream& err, bool shown, std::string verb)
    : err_(err), verb_(std::move(verb)) {
  if (!shown) {
    finished_ = true;
    return;
  }
  painter_ = std::thread([this] {
    std::unique_lock lock(mutex_);
    if (wake_.wait_for(lock, kQuietFor, [this] { return finished_; })) return;
    do {
      Show();
    } while (!wake_.wait_for(lock, kRepaintEvery, [this] { return finished_; }));
  });
}

void Progress::Step(std::string what, size_t total) {
  std::lock_guard lock(mutex_);
  step_ = std::move(what);
  total_ = total;
  done_.store(0, std::memory_order_relaxed);
}

void Progress::Show() {
  std::string line = "zelvo " + verb_ + ": " + step_;
  if (total_ > 0) {
    line += ": " + std::to_string(done_.load(std::memory_order_relaxed)) + " of " +
            std::to_string(total_);
  }
  const size_t width = line.size();
  if (width < shown_width_) line.append(shown_width_ - width, ' ');
  shown_width_ = width;
  err_ << '\r' << line << std::flush;
}

void Progress::Finish() {
  {
    std::lock_guard lock(mutex_);
    if (finished_ && !painter_.joinable()) return;
    finished_ = true;
  }
  wake_.notify_all();
  if (painter_.joinable()) painter_.join();
  if (shown_width_ > 0) {
    err_ << '\r' << std::string(shown_width_, ' ') << '\r' << std::flush;
    shown_width_ = 0;
  }
}

}  // namespace zelvo::verbs
