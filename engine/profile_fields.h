// The six fields of the user profile, named once: UPDATEUSER's parameters,
// the export document's members, the GETVALUE value names and what a person
// reads all come from this table.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "engine/region_table.h"
#include "engine/user_profile.h"

namespace zelvo {

// A field's value: a text, a number (the country) or a flag (the opt-in).
using ProfileValue = std::variant<std::u16string, int32_t, bool>;

struct ProfileField {
  using Member =
      std::variant<std::u16string UserProfile::*, int32_t UserProfile::*, bool UserProfile::*>;

  // In commands and documents: "firstname".
  std::u16string_view name;
  // For a person: "first name".
  std::string_view label;
  // What GETVALUE's valname asks it by ("UFNM"); empty when it cannot.
  std::u16string_view value_name;
  // The chunk of the profile's file that holds it.
  ChunkTag chunk;
  Member member;

  ProfileValue Get(const UserProfile& profile) const;
  // Sets the field when `value` is of its kind.
  void Set(const ProfileValue& value, UserProfile* profile) const;
  bool IsText() const { return member.index() == 0; }
  bool IsNumber() const { return member.index() == 1; }
  bool IsFlag() const { return member.index() == 2; }
};

inline constexpr std::array<ProfileField, 6> kProfileFields = {{
    {u"firstname", "first name", u"UFNM", kProfileDetailsTag, &UserProfile::first_name},
    {u"lastname", "last name", u"ULNM", kProfileDetailsTag, &UserProfile::last_name},
    {u"email", "e-mail", u"UEML", kProfileDetailsTag, &UserProfile::email},
    {u"country_id", "country", u"UCNT", kProfileDetailsTag, &UserProfile::country_id},
    {u"optin", "opt-in", u"", kProfileDetailsTag, &UserProfile::opt_in},
    {u"member_id", "member id", u"UMID", kProfileMemberTag, &UserProfile::member_id},
}};

// The field of that name, or null.
const ProfileField* FindProfileField(std::u16string_view name);

// Some fields of a profile, each given or not: what a change sets.
struct ProfileFields {
  std::array<std::optional<ProfileValue>, kProfileFields.size()> values;

  // Every field of `profile`.
  static ProfileFields Of(const UserProfile& profile);
  std::optional<ProfileValue>& operator[](const ProfileField& field) {
    return values[&field - kProfileFields.data()];
  }
  const std::optional<ProfileValue>& operator[](const ProfileField& field) const {
    return values[&field - kProfileFields.data()];
  }
  // Sets the fields given, as UPDATEUSER sets the parameters given.
  void ApplyTo(UserProfile* profile) const;
};

}  // namespace zelvo
