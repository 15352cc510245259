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
  std::vector<std::string> members = {"\"format\": \"" + std::string(kExportFormat) + "\"",
                                      "\"version\": " + std::to_string(kExportVersion)};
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

}  // namespace zelvo::verbs
