#include "cli/verbs/export_document.h"

#include <limits>

#include "cli/verbs/json_location.h"
#include "cli/verbs/json_text.h"

namespace zelvo::verbs {
namespace {

constexpr char kFormat[] = "zelvo-export";
constexpr int kVersion = 1;

std::string Dumped(const Json& value) { return value.dump(); }

std::string ProfileText(const ProfileFields& fields) {
  std::vector<std::string> members;
  const auto text = [&](const char* name, const std::optional<std::u16string>& value) {
    if (value) members.push_back("\"" + std::string(name) + "\": " + Dumped(TextToJson(*value)));
  };
  text("firstname", fields.first_name);
  text("lastname", fields.last_name);
  text("email", fields.email);
  if (fields.country_id) members.push_back("\"country_id\": " + std::to_string(*fields.country_id));
  if (fields.opt_in)
    members.push_back(std::string("\"optin\": ") + (*fields.opt_in ? "true" : "false"));
  text("member_id", fields.member_id);
  std::string object = "{";
  for (size_t i = 0; i < members.size(); ++i) {
    object += (i == 0 ? "\n    " : ",\n    ") + members[i];
  }
  return object + (members.empty() ? "}" : "\n  }");
}

std::string EntryText(const DataEntry& entry) {
  std::string line = "{\"key\": " + Dumped(TextToJson(entry.key())) + ", \"values\": [";
  for (size_t i = 0; i < entry.ValueCount(); ++i) {
    if (i > 0) line += ", ";
    line += Dumped(TextToJson(entry.ValueAt(i)));
  }
  return line + "]}";
}

// Checks a parsed document and takes what it holds; on the first fault,
// keeps the path of the value at fault and what is wrong with it.
class DocumentChecker {
 public:
  bool Check(const Json& root, ExportDocument* document) {
    if (!root.is_object()) return Fail("the document must be a JSON object");
    // What the document is comes first: any other fault of another kind
    // of document would mislead.
    if (!root.contains("format") || root["format"] != kFormat) {
      if (root.contains("format")) Enter("format");
      return Fail("\"format\" must be \"zelvo-export\": this is no zelvo export");
    }
    if (!root.contains("version")) return Fail("\"version\" is missing");
    for (const auto& [name, value] : root.items()) {
      Enter(name);
      bool sound = true;
      if (name == "format") {
        // Checked above.
      } else if (name == "version") {
        sound = CheckVersion(value);
      } else if (name == "profile") {
        sound = CheckProfile(value, document);
      } else if (name == "data") {
        sound = CheckData(value, document);
      } else {
        sound = Fail("unknown member \"" + name + "\"");
      }
      if (!sound) return false;
      Leave();
    }
    return true;
  }

  const std::vector<std::string>& fault_path() const { return fault_path_; }
  const std::string& fault() const { return fault_; }

 private:
  void Enter(std::string name) { path_.push_back(std::move(name)); }
  void Leave() { path_.pop_back(); }
  bool Fail(std::string fault) {
    fault_ = std::move(fault);
    fault_path_ = path_;
    return false;
  }

  bool CheckVersion(const Json& value) {
    if (!value.is_number_integer()) return Fail("\"version\" must be 1");
    if (value != kVersion) {
      return Fail("version " + value.dump() + " is not known: this zelvo reads version 1");
    }
    return true;
  }

  bool Text(const Json& value, std::u16string* text) {
    std::string problem;
    std::optional<std::u16string> taken = TextFromJson(value, &problem);
    if (!taken) return Fail(problem);
    *text = std::move(*taken);
    return true;
  }

  bool CheckProfile(const Json& value, ExportDocument* document) {
    if (value.is_null()) {
      document->profile_member = ExportDocument::Profile::kNull;
      return true;
    }
    if (!value.is_object()) return Fail("\"profile\" must be an object or null");
    document->profile_member = ExportDocument::Profile::kFields;
    ProfileFields& fields = document->profile;
    for (const auto& [name, field] : value.items()) {
      Enter(name);
      std::u16string text;
      if (name == "firstname" || name == "lastname" || name == "email" || name == "member_id") {
        if (!Text(field, &text)) return false;
        (name == "firstname"  ? fields.first_name
         : name == "lastname" ? fields.last_name
         : name == "email"    ? fields.email
                              : fields.member_id) = std::move(text);
      } else if (name == "country_id") {
        if (!IsInt32(field)) {
          return Fail("\"country_id\" must be a whole number from -2147483648 to 2147483647");
        }
        fields.country_id = field.get<int32_t>();
      } else if (name == "optin") {
        if (!field.is_boolean()) return Fail("\"optin\" must be true or false");
        fields.opt_in = field.get<bool>();
      } else {
        return Fail("unknown profile field \"" + name + "\"");
      }
      Leave();
    }
    return true;
  }

  static bool IsInt32(const Json& value) {
    if (value.is_number_unsigned()) {
      return value.get<uint64_t>() <= uint64_t{std::numeric_limits<int32_t>::max()};
    }
    if (!value.is_number_integer()) return false;
    const int64_t number = value.get<int64_t>();
    return number >= std::numeric_limits<int32_t>::min() &&
           number <= std::numeric_limits<int32_t>::max();
  }

  bool CheckData(const Json& value, ExportDocument* document) {
    if (!value.is_array()) return Fail("\"data\" must be an array of entries");
    document->has_data = true;
    document->data.reserve(value.size());
    for (size_t index = 0; index < value.size(); ++index) {
      Enter(std::to_string(index));
      if (!CheckEntry(value[index], document)) return false;
      Leave();
    }
    return true;
  }

  bool CheckEntry(const Json& value, ExportDocument* document) {
    if (!value.is_object() || !value.contains("key") || !value.contains("values")) {
      return Fail("an entry must be an object with \"key\" and \"values\"");
    }
    DataEntry entry;
    for (const auto& [name, member] : value.items()) {
      Enter(name);
      if (name == "key") {
        std::u16string key;
        if (!Text(member, &key)) return false;
        entry.set_key(std::move(key));
      } else if (name == "values") {
        if (!member.is_array()) return Fail("\"values\" must be an array of texts");
        for (size_t index = 0; index < member.size(); ++index) {
          Enter(std::to_string(index));
          std::u16string text;
          if (!Text(member[index], &text)) return false;
          entry.AddValue(text);
          Leave();
        }
      } else {
        return Fail("unknown entry member \"" + name + "\"");
      }
      Leave();
    }
    document->data.push_back(std::move(entry));
    return true;
  }

  std::vector<std::string> path_;
  std::vector<std::string> fault_path_;
  std::string fault_;
};

// The part of a parse error's text after its position.
std::string ParseFault(const std::string& what) {
  const size_t column = what.find("column ");
  const size_t start = column == std::string::npos ? column : what.find(": ", column);
  return start == std::string::npos ? what : what.substr(start + 2);
}

}  // namespace

ProfileFields ProfileFields::Of(const UserProfile& profile) {
  return {profile.first_name, profile.last_name, profile.email,
          profile.country_id, profile.opt_in,    profile.member_id};
}

void ProfileFields::ApplyTo(UserProfile* profile) const {
  if (first_name) profile->first_name = *first_name;
  if (last_name) profile->last_name = *last_name;
  if (email) profile->email = *email;
  if (country_id) profile->country_id = *country_id;
  if (opt_in) profile->opt_in = *opt_in;
  if (member_id) profile->member_id = *member_id;
}

std::string WriteExportDocument(const ExportDocument& document) {
  std::vector<std::string> members = {"\"format\": \"" + std::string(kFormat) + "\"",
                                      "\"version\": " + std::to_string(kVersion)};
  if (document.profile_member == ExportDocument::Profile::kNull) {
    members.push_back("\"profile\": null");
  } else if (document.profile_member == ExportDocument::Profile::kFields) {
    members.push_back("\"profile\": " + ProfileText(document.profile));
  }
  if (document.has_data) {
    std::string data = "\"data\": [";
    for (size_t i = 0; i < document.data.size(); ++i) {
      data += (i == 0 ? "\n    " : ",\n    ") + EntryText(document.data[i]);
    }
    members.push_back(data + (document.data.empty() ? "]" : "\n  ]"));
  }
  std::string text = "{";
  for (size_t i = 0; i < members.size(); ++i) text += (i == 0 ? "\n  " : ",\n  ") + members[i];
  return text + "\n}\n";
}

bool ReadExportDocument(std::string_view text, ExportDocument* document, DocumentError* error) {
  Json root;
  try {
    root = Json::parse(text);
  } catch (const Json::parse_error& parse_error) {
    // The byte count is of the bytes read, the last of them at fault.
    const TextPosition at = PositionOf(text, parse_error.byte > 0 ? parse_error.byte - 1 : 0);
    *error = {at.line, at.column, ParseFault(parse_error.what())};
    return false;
  }
  DocumentChecker checker;
  *document = ExportDocument();
  if (checker.Check(root, document)) return true;
  const TextPosition at = PositionOf(text, ValueOffset(text, checker.fault_path()).value_or(0));
  *error = {at.line, at.column, checker.fault()};
  return false;
}

}  // namespace zelvo::verbs
