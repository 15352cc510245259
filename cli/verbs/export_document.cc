#include "cli/verbs/export_document.h"

#include "cli/verbs/json_text.h"

namespace zelvo::verbs {
namespace {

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
