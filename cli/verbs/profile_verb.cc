// zelvo profile: the fields of the user profile.
#include "cli/verbs/json_text.h"
#include "cli/verbs/text_line.h"
#include "cli/verbs/verb.h"
#include "cli/verbs/verb_stores.h"
#include "engine/text.h"

namespace zelvo::verbs {

int RunProfile(const VerbArguments& arguments, VerbContext& context) {
  VerbStores reader(context, "profile", FolderUse::kReadOnly);
  UserProfile profile;
  bool present = false;
  if (!reader.ReadProfile(&profile, &present)) return kExitFault;
  if (!present) {
    if (arguments.Has("--json")) PrintJson(Json(), context.out);
    reader.Complain() << "there is no profile\n";
    return kExitNothingThere;
  }
  const std::u16string_view region = RegionCode(profile.country_id);
  if (arguments.Has("--json")) {
    Json fields = Json::object();
    for (const ProfileField& field : kProfileFields) {
      fields[Utf16ToUtf8(field.name)] = ProfileValueToJson(field.Get(profile));
      // The region follows the country it is the code of.
      if (field.IsNumber()) {
        fields["region_code"] = region.empty() ? Json() : Json(Utf16ToUtf8(region));
      }
    }
    PrintJson(fields, context.out);
    return kExitSuccess;
  }
  for (const ProfileField& field : kProfileFields) {
    context.out << field.label << ": ";
    const ProfileValue value = field.Get(profile);
    if (const auto* text = std::get_if<std::u16string>(&value)) {
      context.out << TextLine(*text);
    } else if (const auto* number = std::get_if<int32_t>(&value)) {
      context.out << *number;
      if (!region.empty()) context.out << " (" << Utf16ToUtf8(region) << ")";
    } else {
      context.out << (std::get<bool>(value) ? "yes" : "no");
    }
    context.out << '\n';
  }
  return kExitSuccess;
}

}  // namespace zelvo::verbs
