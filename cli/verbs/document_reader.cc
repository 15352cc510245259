// Reading an export document in one pass of the JSON parser: every value is
// checked and taken as the parser meets it, so that no tree of the whole
// document is built, and every fault is known with its place.
#include <cstdio>
#include <iterator>
#include <limits>

#include "cli/verbs/export_document.h"
#include "cli/verbs/json_location.h"
#include "cli/verbs/json_text.h"
#include "cli/verbs/text_line.h"
#include "engine/text.h"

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

// What a value in a place of the document is for.
enum class Slot {
  kDocument,     // the document itself
  kFormat,       // "format"
  kVersion,      // "version"
  kProfile,      // "profile"
  kData,         // "data"
  kProfileText,  // a text field of the profile
  kCountry,      // "country_id"
  kOptIn,        // "optin"
  kEntry,        // an element of "data"
  kKey,          // an entry's "key"
  kValues,       // an entry's "values"
  kValue,        // an element of "values"
  kHex,          // the member of a text's object form
  kUnknown,      // a member no such document holds
  kSkipped,      // inside a value at fault
};

constexpr char kTextFault[] = "a text must be a string or {\"utf16le\": \"<hexadecimal>\"}";

const char* TypeFault(Slot slot) {
  switch (slot) {
    case Slot::kDocument:
      return "the document must be a JSON object";
    case Slot::kVersion:
      return "\"version\" must be 1";
    case Slot::kProfile:
      return "\"profile\" must be an object or null";
    case Slot::kData:
      return "\"data\" must be an array of entries";
    case Slot::kCountry:
      return "\"country_id\" must be a whole number from -2147483648 to 2147483647";
    case Slot::kOptIn:
      return "\"optin\" must be true or false";
    case Slot::kEntry:
      return "an entry must be an object with \"key\" and \"values\"";
    case Slot::kValues:
      return "\"values\" must be an array of texts";
    default:
      return kTextFault;
  }
}

class DocumentReader final : public nlohmann::json_sax<Json> {
 public:
  DocumentReader(std::string_view text, const size_t* taken, ExportDocument* document)
      : text_(text), taken_(taken), document_(document) {}

  // The fault to tell, when there is one.
  bool Faulty(DocumentError* error) const {
    std::optional<Fault> told;
    if (syntax_fault_ || document_fault_) {
      told = syntax_fault_ ? syntax_fault_ : document_fault_;
    } else if (!format_at_ || format_fault_) {
      told = Fault{format_at_.value_or(root_start_),
                   "\"format\" must be \"zelvo-export\": this is no zelvo export"};
    } else if (!version_seen_) {
      told = Fault{root_start_, "\"version\" is missing"};
    } else {
      told = first_fault_;
    }
    if (!told) return false;
    const TextPosition at = PositionOf(text_, told->offset);
    *error = {at.line, at.column, told->message};
    return true;
  }

  bool null() override {
    const Slot slot = Expected();
    if (slot == Slot::kProfile) {
      document_->profile_member = ExportDocument::Profile::kNull;
    } else if (slot != Slot::kSkipped) {
      Fail(slot, ValueStart());
    }
    return Done();
  }
  bool boolean(bool value) override {
    const Slot slot = Expected();
    if (slot == Slot::kOptIn) {
      document_->profile[ProfileMember()] = value;
    } else if (slot != Slot::kSkipped) {
      Fail(slot, ValueStart());
    }
    return Done();
  }
  bool number_integer(number_integer_t value) override { return Number(value, true); }
  bool number_unsigned(number_unsigned_t value) override {
    return Number(value > uint64_t{std::numeric_limits<int64_t>::max()}
                      ? std::numeric_limits<int64_t>::max()
                      : static_cast<int64_t>(value),
                  true);
  }
  bool number_float(number_float_t, const string_t&) override { return Number(0, false); }
  bool string(string_t& value) override {
    const Slot slot = Expected();
    const size_t start = ValueStart();
    std::string problem;
    if (slot == Slot::kFormat) {
      format_fault_ = value != kExportFormat;
    } else if (slot == Slot::kHex) {
      Frame& form = frames_.back();
      form.has_hex = true;
      std::optional<std::u16string> text = TextFromHex(value, &problem);
      if (text) form.text = std::move(*text);
      if (!text) Fail(form.start, problem);
    } else if (slot == Slot::kProfileText || slot == Slot::kKey || slot == Slot::kValue) {
      std::optional<std::u16string> text = TextFromString(value, &problem);
      if (text) Put(slot, std::move(*text));
      if (!text) Fail(start, problem);
    } else if (slot != Slot::kSkipped) {
      Fail(slot, start);
    }
    return Done();
  }
  bool binary(binary_t&) override { return Done(); }

  bool start_object(std::size_t) override {
    if (TooDeep()) return false;
    const Slot slot = Expected();
    const size_t start = ValueStart();
    Place place = Place::kSkipped;
    switch (slot) {
      case Slot::kDocument:
        root_start_ = start;
        place = Place::kRoot;
        break;
      case Slot::kProfile:
        document_->profile_member = ExportDocument::Profile::kFields;
        place = Place::kProfile;
        break;
      case Slot::kEntry:
        entry_ = DataEntry();
        place = Place::kEntry;
        break;
      case Slot::kProfileText:
      case Slot::kKey:
      case Slot::kValue:
        place = Place::kText;
        break;
      case Slot::kSkipped:
        break;
      default:
        Fail(slot, start);
    }
    frames_.push_back({place, slot, start});
    last_event_ = *taken_;
    return true;
  }
  bool key(string_t& name) override {
    frames_.back().member = name;
    last_event_ = *taken_;
    return true;
  }
  bool end_object() override {
    const Frame frame = std::move(frames_.back());
    frames_.pop_back();
    if (frame.place == Place::kEntry) {
      if (!frame.has_key || !frame.has_values) Fail(Slot::kEntry, frame.start);
      document_->data.push_back(std::move(entry_));
    } else if (frame.place == Place::kText) {
      if (frame.has_hex && frame.members == 1) Put(frame.slot, std::move(frame.text));
      if (!frame.has_hex || frame.members != 1) Fail(frame.start, kTextFault);
    }
    return Done();
  }
  bool start_array(std::size_t) override {
    if (TooDeep()) return false;
    const Slot slot = Expected();
    const size_t start = ValueStart();
    Place place = Place::kSkipped;
    if (slot == Slot::kData) {
      document_->has_data = true;
      place = Place::kData;
    } else if (slot == Slot::kValues) {
      frames_.back().has_values = true;
      place = Place::kValues;
    } else if (slot != Slot::kSkipped) {
      Fail(slot, start);
    }
    frames_.push_back({place, slot, start});
    last_event_ = *taken_;
    return slot != Slot::kDocument;
  }
  bool end_array() override {
    frames_.pop_back();
    return Done();
  }
  bool parse_error(std::size_t position, const std::string&,
                   const nlohmann::detail::exception&) override {
    // The position counts the bytes read, the last of them at fault.
    const size_t offset = position > 0 ? position - 1 : 0;
    syntax_fault_ = {offset, SyntaxFault(offset)};
    return false;
  }

 private:
  // An export nests five levels deep at most; deeper nesting is refused at
  // once, before the parser's state for it grows with the document.
  static constexpr size_t kMaxDepth = 8;
  bool TooDeep() {
    if (frames_.size() < kMaxDepth) return false;
    syntax_fault_ = {ValueStart(), "objects and arrays nested more than " +
                                       std::to_string(kMaxDepth) +
                                       " deep: no export nests so deep"};
    return true;
  }

  // What is wrong with the JSON at `offset`, told by the byte found there.
  std::string SyntaxFault(size_t offset) const {
    if (offset >= text_.size() || (offset + 1 == text_.size() && text_[offset] == '\n')) {
      return "not valid JSON: the document ends before its last value does";
    }
    const unsigned char byte = static_cast<unsigned char>(text_[offset]);
    if (byte > ' ' && byte < 0x7f) return std::string("not valid JSON at '") + char(byte) + "'";
    char hex[8];
    std::snprintf(hex, sizeof hex, "0x%02x", byte);
    return std::string("not valid JSON at the byte ") + hex;
  }

  enum class Place { kRoot, kProfile, kData, kEntry, kValues, kText, kSkipped };
  struct Frame {
    Place place;
    Slot slot;     // what the object or array is for
    size_t start;  // the offset of its '{' or '['
    // An object's member whose value comes next, and how many came.
    std::string member = {};
    size_t members = 0;
    // An entry's members.
    bool has_key = false;
    bool has_values = false;
    // A text's object form: its "utf16le" member and the text it holds.
    bool has_hex = false;
    std::u16string text = {};
  };
  struct Fault {
    size_t offset;
    std::string message;
  };

  // What the value that comes next is for.
  Slot Expected() {
    if (frames_.empty()) return Slot::kDocument;
    Frame& frame = frames_.back();
    const std::string& member = frame.member;
    ++frame.members;
    switch (frame.place) {
      case Place::kRoot:
        if (member == "format") {
          format_at_ = ValueStart();
          return Slot::kFormat;
        }
        if (member == "version") {
          version_seen_ = true;
          return Slot::kVersion;
        }
        if (member == "profile") return Slot::kProfile;
        if (member == "data") return Slot::kData;
        return Unknown("unknown member \"" + FileNameLine(member) + "\"");
      case Place::kProfile:
        if (const ProfileField* field = FindProfileField(Utf8ToUtf16(member))) {
          return field->IsText()     ? Slot::kProfileText
                 : field->IsNumber() ? Slot::kCountry
                                     : Slot::kOptIn;
        }
        return Unknown("unknown profile field \"" + FileNameLine(member) + "\"");
      case Place::kData:
        return Slot::kEntry;
      case Place::kEntry:
        if (member == "key") return Slot::kKey;
        if (member == "values") return Slot::kValues;
        return Unknown("unknown entry member \"" + FileNameLine(member) + "\"");
      case Place::kValues:
        return Slot::kValue;
      case Place::kText:
        return member == kUtf16Member ? Slot::kHex : Slot::kSkipped;
      case Place::kSkipped:
        break;
    }
    return Slot::kSkipped;
  }

  Slot Unknown(std::string message) {
    Fail(ValueStart(), std::move(message));
    return Slot::kSkipped;
  }

  bool Number(int64_t value, bool whole) {
    const Slot slot = Expected();
    const size_t start = ValueStart();
    if (slot == Slot::kVersion && whole) {
      if (value != kExportVersion) {
        Fail(start, "version " + std::to_string(value) +
                        " is not known: this zelvo reads version " +
                        std::to_string(kExportVersion));
      }
    } else if (slot == Slot::kCountry && whole && value >= std::numeric_limits<int32_t>::min() &&
               value <= std::numeric_limits<int32_t>::max()) {
      document_->profile[ProfileMember()] = static_cast<int32_t>(value);
    } else if (slot != Slot::kSkipped) {
      Fail(slot, start);
    }
    return Done();
  }

  // Puts a text where `slot` says.
  void Put(Slot slot, std::u16string text) {
    if (slot == Slot::kValue) {
      entry_.AddValue(text);
      return;
    }
    Frame& owner = frames_.back();
    if (slot == Slot::kKey) {
      owner.has_key = true;
      entry_.set_key(std::move(text));
      return;
    }
    document_->profile[ProfileMember()] = std::move(text);
  }

  // The profile field whose value comes now (its slot was found by it).
  const ProfileField& ProfileMember() const {
    return *FindProfileField(Utf8ToUtf16(frames_.back().member));
  }

  // Where the value that comes next begins: behind the last event, past
  // blanks and the ':' or ',' that lead to it. (A number's event comes a
  // byte late, on the delimiter behind it, which is one of those too.)
  size_t ValueStart() const {
    size_t at = last_event_;
    while (at < text_.size() &&
           std::string_view(" \t\r\n:,").find(text_[at]) != std::string_view::npos) {
      ++at;
    }
    return at;
  }

  void Fail(Slot slot, size_t offset) {
    if (slot == Slot::kFormat) {
      format_fault_ = true;
    } else {
      Fail(offset, TypeFault(slot));
    }
  }
  void Fail(size_t offset, std::string message) {
    if (frames_.empty() && !document_fault_) {
      document_fault_ = {offset, std::move(message)};
    } else if (!first_fault_) {
      first_fault_ = {offset, std::move(message)};
    }
  }

  bool Done() {
    last_event_ = *taken_;
    // A document that is no object ends the reading at once.
    return !document_fault_;
  }

  const std::string_view text_;
  const size_t* const taken_;
  ExportDocument* const document_;
  std::vector<Frame> frames_;
  DataEntry entry_;
  size_t last_event_ = 0;
  size_t root_start_ = 0;
  std::optional<size_t> format_at_;
  bool format_fault_ = false;
  bool version_seen_ = false;
  std::optional<Fault> syntax_fault_;
  std::optional<Fault> document_fault_;
  std::optional<Fault> first_fault_;
};

}  // namespace

bool ReadExportDocument(std::string_view text, ExportDocument* document, DocumentError* error) {
  *document = ExportDocument();
  size_t taken = 0;
  DocumentReader reader(text, &taken, document);
  Json::sax_parse(CountingIterator(text.data(), &taken),
                  CountingIterator(text.data() + text.size(), &taken), &reader);
  return !reader.Faulty(error);
}

}  // namespace zelvo::verbs
