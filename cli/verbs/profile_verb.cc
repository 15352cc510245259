// zelvo profile: the fields of the user profile.
#include "cli/verbs/json_text.h"
#include "cli/verbs/store_reads.h"
#include "cli/verbs/text_line.h"
#include "cli/verbs/verb.h"
#include "engine/region_table.h"
#include "engine/text.h"

namespace zelvo::verbs {

int RunProfile(const VerbArguments& arguments, VerbContext& context) {
  StoreReader reader(context, "profile");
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
    fields["firstname"] = TextToJson(profile.first_name);
    fields["lastname"] = TextToJson(profile.last_name);
    fields["email"] = TextToJson(profile.email);
    fields["country_id"] = profile.country_id;
    fields["region_code"] = region.empty() ? Json() : Json(Utf16ToUtf8(region));
    fields["optin"] = profile.opt_in;
    fields["member_id"] = TextToJson(profile.member_id);
    PrintJson(fields, context.out);
    return kExitSuccess;
  }
  std::string country = std::to_string(profile.country_id);
  if (!region.empty()) country += " (" + Utf16ToUtf8(region) + ")";
  context.out << "first name: " << TextLine(profile.first_name) << '\n'
              << "last name: " << TextLine(profile.last_name) << '\n'
              << "e-mail: " << TextLine(profile.email) << '\n'
              << "country: " << country << '\n'
              << "opt-in: " << (profile.opt_in ? "yes" : "no") << '\n'
              << "member id: " << TextLine(profile.member_id) << '\n';
  return kExitSuccess;
}

}  // namespace zelvo::verbs
