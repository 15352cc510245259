/*
 * Carry out the profile commands on a Stores. UpdateUser changes the fields the parameters name,
 * GetValue answers one field, and DeleteUser removes the file.
 */
#include "engine/region_table.h"
#include "engine/result_code.h"
#include "engine/store_commands.h"
#include "engine/text.h"

namespace zelvo {

int32_t UpdateUser(Stores& stores, const ParameterMap& parameters, std::u16string*) {
  ProfileChange change;
  for (const ProfileField& field : kProfileFields) {
    // A field without a parameter stays unset, so the kSet change leaves it as it is. For a flag,
    // any nonzero number counts as true.
    std::optional<ProfileValue>& value = change.fields[field];
    if (field.IsText()) {
      std::u16string text;
      if (GetText(parameters, field.name, &text)) value = std::move(text);
    } else if (int32_t number = 0; GetInt(parameters, field.name, &number)) {
      value = field.IsFlag() ? ProfileValue(number != 0) : ProfileValue(number);
    }
  }
  return stores.ChangeProfile(change);
}

int32_t GetValue(Stores& stores, const ParameterMap& parameters, std::u16string* output) {
  std::u16string name;
  // Names not starting with U are refused before the profile is read.
  if (!GetText(parameters, u"valname", &name) || name.empty() || name[0] != u'U') {
    return result::kInvalidParameters;
  }
  UserProfile profile;
  // Any read status other than 0 becomes the command's result.
  if (const StoreState state = stores.ReadProfile(&profile); state.status != 0) {
    return state.status;
  }
  // URGN answers with the region code of the country id rather than the number itself.
  if (name == u"URGN") {
    *output = RegionCode(profile.country_id);
    return result::kSuccess;
  }
  for (const ProfileField& field : kProfileFields) {
    if (field.value_name.empty() || field.value_name != name) continue;
    const ProfileValue value = field.Get(profile);
    if (const auto* text = std::get_if<std::u16string>(&value)) {
      *output = *text;
    } else {
      *output = DecimalText(std::get<int32_t>(value));
    }
    return result::kSuccess;
  }
  return result::kInvalidParameters;
}

int32_t DeleteUser(Stores& stores, const ParameterMap&, std::u16string*) {
  return stores.ChangeProfile({ProfileChange::Kind::kDelete, {}});
}

}  // namespace zelvo
