#include "cli/verbs/json_location.h"

#include <algorithm>
#include <iterator>

#include "cli/verbs/json_text.h"

namespace zelvo::verbs {
namespace {

// Reads the text byte by byte and counts the bytes the parser took.
class CountingIterator {
 public:
  using iterator_category = std::input_iterator_tag;
  using value_type = char;
  using difference_type = std::ptrdiff_t;
  using pointer = const char*;
  using reference = const char&;

  CountingIterator(const char* at, size_t* taken) : at_(at), taken_(taken) {}
  reference operator*() const { return *at_; }
  CountingIterator& operator++() {
    ++at_;
    ++*taken_;
    return *this;
  }
  CountingIterator operator++(int) {
    CountingIterator before = *this;
    ++*this;
    return before;
  }
  bool operator==(const CountingIterator& other) const { return at_ == other.at_; }

 private:
  const char* at_;
  size_t* taken_;
};

// Follows the parse through the text and stops at the start of the value
// at the path. A value begins after the last event before it, past blanks
// and the ':' or ',' that lead to it (a number's event comes a byte late,
// on the delimiter behind it, which is one of those, too).
class ValueFinder final : public nlohmann::json_sax<Json> {
 public:
  ValueFinder(std::string_view text, const std::vector<std::string>& path, const size_t* taken)
      : text_(text), path_(path), taken_(taken) {}

  std::optional<size_t> found() const { return found_; }

  bool null() override { return Scalar(); }
  bool boolean(bool) override { return Scalar(); }
  bool number_integer(number_integer_t) override { return Scalar(); }
  bool number_unsigned(number_unsigned_t) override { return Scalar(); }
  bool number_float(number_float_t, const string_t&) override { return Scalar(); }
  bool string(string_t&) override { return Scalar(); }
  bool binary(binary_t&) override { return Scalar(); }
  bool start_object(std::size_t) override { return Open(false); }
  bool key(string_t& name) override {
    frames_.back().key = name;
    last_event_ = *taken_;
    return true;
  }
  bool end_object() override { return Close(); }
  bool start_array(std::size_t) override { return Open(true); }
  bool end_array() override { return Close(); }
  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override {
    return false;
  }

 private:
  struct Frame {
    bool array;
    size_t index = 0;
    std::string key;
  };

  // At the start of a value: false (ending the parse) when it is the one
  // looked for.
  bool Begin() {
    if (frames_.size() == path_.size()) {
      bool here = true;
      for (size_t i = 0; i < frames_.size() && here; ++i) {
        const Frame& frame = frames_[i];
        here = path_[i] == (frame.array ? std::to_string(frame.index) : frame.key);
      }
      if (here) {
        size_t at = last_event_;
        while (at < text_.size() &&
               std::string_view(" \t\r\n:,").find(text_[at]) != std::string_view::npos) {
          ++at;
        }
        found_ = at;
        return false;
      }
    }
    return true;
  }
  void End() {
    if (!frames_.empty() && frames_.back().array) ++frames_.back().index;
    last_event_ = *taken_;
  }
  bool Scalar() {
    if (!Begin()) return false;
    End();
    return true;
  }
  bool Open(bool array) {
    if (!Begin()) return false;
    frames_.push_back({array, 0, {}});
    last_event_ = *taken_;
    return true;
  }
  bool Close() {
    frames_.pop_back();
    End();
    return true;
  }

  std::string_view text_;
  const std::vector<std::string>& path_;
  const size_t* taken_;
  std::vector<Frame> frames_;
  size_t last_event_ = 0;
  std::optional<size_t> found_;
};

}  // namespace

TextPosition PositionOf(std::string_view text, size_t offset) {
  offset = std::min(offset, text.size());
  TextPosition position;
  for (size_t i = 0; i < offset; ++i) {
    if (text[i] == '\n') {
      ++position.line;
      position.column = 1;
    } else if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) {
      ++position.column;  // the first byte of a character
    }
  }
  return position;
}

std::optional<size_t> ValueOffset(std::string_view text, const std::vector<std::string>& path) {
  size_t taken = 0;
  ValueFinder finder(text, path, &taken);
  Json::sax_parse(CountingIterator(text.data(), &taken),
                  CountingIterator(text.data() + text.size(), &taken), &finder);
  return finder.found();
}

}  // namespace zelvo::verbs
