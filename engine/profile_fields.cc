#include "engine/profile_fields.h"

namespace zelvo {

ProfileValue ProfileField::Get(const UserProfile& profile) const {
  return std::visit([&](auto pointer) { return ProfileValue(profile.*pointer); }, member);
}

void ProfileField::Set(const ProfileValue& value, UserProfile* profile) const {
  std::visit(
      [&](auto pointer) {
        using Type = std::remove_reference_t<decltype(profile->*pointer)>;
        if (const Type* given = std::get_if<Type>(&value)) profile->*pointer = *given;
      },
      member);
}

const ProfileField* FindProfileField(std::u16string_view name) {
  for (const ProfileField& field : kProfileFields) {
    if (field.name == name) return &field;
  }
  return nullptr;
}

ProfileFields ProfileFields::Of(const UserProfile& profile) {
  ProfileFields fields;
  for (const ProfileField& field : kProfileFields) fields[field] = field.Get(profile);
  return fields;
}

void ProfileFields::ApplyTo(UserProfile* profile) const {
  for (const ProfileField& field : kProfileFields) {
    if (const std::optional<ProfileValue>& value = (*this)[field]) field.Set(*value, profile);
  }
}

}  // namespace zelvo
