#include "cli/verbs/export_document.h"

#include "cli/verbs/json_text.h"
#include "engine/text.h"

namespace zelvo::verbs {
namespace {

std::string Dumped(const Json& value) { return value.dump(); }

std::string ProfileText(const ProfileFields& fields) {
  std::vector<std::string> members;
  for (const ProfileField& field : kProfileFields) {
    if (const std::optional<ProfileValue>& value = fields[field]) {
      members.push_back(Dumped(Utf16ToUtf8(field.name)) + ": " +
                        Dumped(ProfileValueToJson(*value)));
    }
  }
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

}  // namespace

std::string WriteExportDocument(const ExportDocument& document) {
  // Written straight into the one text: a large store's document is never
  // held twice.
  std::string text = "{";
  bool first_member = true;
  const auto member = [&](const std::string& member_text) {
    text += first_member ? "\n  " : ",\n  ";
    text += member_text;
    first_member = false;
  };
  member("\"format\": \"" + std::string(kExportFormat) + "\"");
  member("\"version\": " + std::to_string(kExportVersion));
  if (document.profile_member == ExportDocument::Profile::kNull) {
    member("\"profile\": null");
  } else if (document.profile_member == ExportDocument::Profile::kFields) {
    member("\"profile\": " + ProfileText(document.profile));
  }
  if (document.has_data) {
    member("\"data\": [");
    bool first = true;
    const auto append = [&](const DataEntry& entry) {
      text += first ? "\n    " : ",\n    ";
      text += EntryText(entry);
      first = false;
    };
    if (document.each_entry) {
      document.each_entry([&](DataEntry&& entry) { append(entry); });
    } else {
      for (const DataEntry& entry : document.data) append(entry);
    }
    text += first ? "]" : "\n  ]";
  }
  text += "\n}\n";
  return text;
}

}  // namespace zelvo::verbs
