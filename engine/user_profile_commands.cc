#include "engine/region_table.h"
#include "engine/result_code.h"
#include "engine/store_commands.h"
#include "engine/text.h"
#include "engine/user_profile.h"

namespace zelvo {

int32_t UpdateUser(StoreContext& context, const ParameterMap& parameters, std::u16string*) {
  return ChangeUserProfile(context.platform, context.folder, [&](UserProfile* profile) {
    GetText(parameters, u"firstname", &profile->first_name);
    GetText(parameters, u"lastname", &profile->last_name);
    GetText(parameters, u"email", &profile->email);
    GetText(parameters, u"member_id", &profile->member_id);
    GetInt(parameters, u"country_id", &profile->country_id);
    int32_t opt_in = 0;
    if (GetInt(parameters, u"optin", &opt_in)) profile->opt_in = opt_in != 0;
  });
}

int32_t GetValue(StoreContext& context, const ParameterMap& parameters, std::u16string* output) {
  std::u16string name;
  if (!GetText(parameters, u"valname", &name) || name.empty() || name[0] != u'U') {
    return result::kInvalidParameters;
  }
  UserProfile profile;
  const FileStatus status = profile.Load(context.platform, context.folder->Get());
  if (status != 0) return status;
  if (name == u"UFNM") {
    *output = profile.first_name;
  } else if (name == u"ULNM") {
    *output = profile.last_name;
  } else if (name == u"UCNT") {
    *output = DecimalText(profile.country_id);
  } else if (name == u"URGN") {
    *output = RegionCode(profile.country_id);
  } else if (name == u"UEML") {
    *output = profile.email;
  } else if (name == u"UMID") {
    *output = profile.member_id;
  } else {
    return result::kInvalidParameters;
  }
  return result::kSuccess;
}

int32_t DeleteUser(StoreContext& context, const ParameterMap&, std::u16string*) {
  return DeleteUserProfile(context.platform, context.folder);
}

}  // namespace zelvo
