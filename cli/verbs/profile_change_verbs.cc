// zelvo set and zelvo clear-profile: the user profile changed with exact
// arguments.
#include "cli/verbs/text_line.h"
#include "cli/verbs/verb.h"
#include "cli/verbs/verb_stores.h"
#include "engine/text.h"

namespace zelvo::verbs {
namespace {

std::string FieldNames() {
  std::string names;
  for (const ProfileField& field : kProfileFields) {
    names += (names.empty() ? "" : ", ") + Utf16ToUtf8(field.name);
  }
  return names;
}

}  // namespace

int RunSet(const VerbArguments& arguments, VerbContext& context) {
  VerbStores stores(context, "set", FolderUse::kChange);
  ProfileChange change;
  for (const std::string& operand : arguments.operands) {
    const size_t equals = operand.find('=');
    const ProfileField* field = equals == std::string::npos
                                    ? nullptr
                                    : FindProfileField(Utf8ToUtf16(operand.substr(0, equals)));
    if (field == nullptr) {
      stores.Complain() << "not FIELD=VALUE of a profile field (" << FieldNames()
                        << "): " << FileNameLine(operand) << '\n';
      return kExitUsage;
    }
    // Read as UPDATEUSER reads its parameters.
    const std::u16string text = TextOfLine(std::string_view(operand).substr(equals + 1));
    if (text.find(u'\0') != std::u16string::npos) {
      stores.Complain() << "a field cannot hold U+0000\n";
      return kExitUsage;
    }
    if (field->IsText()) {
      change.fields[*field] = text;
    } else if (field->IsNumber()) {
      change.fields[*field] = DecimalValue(text);
    } else {
      change.fields[*field] = DecimalValue(text) != 0;
    }
  }
  if (!stores.Open()) return kExitFault;
  StoreState before;
  const FileStatus status = stores.stores().ChangeProfile(change, &before);
  return stores.Outcome(kUserProfileFileName, status, before);
}

int RunClearProfile(const VerbArguments&, VerbContext& context) {
  VerbStores stores(context, "clear-profile", FolderUse::kChange);
  if (!stores.Open()) return kExitFault;
  UserProfile profile;
  const StoreState state = stores.stores().ReadProfile(&profile);
  if (state.kind == StoreState::Kind::kMissing) {
    stores.Complain() << "there is no profile\n";
    return kExitNothingThere;
  }
  // One that cannot be read stays; a damaged one is kept aside as it goes.
  if (state.kind == StoreState::Kind::kUnreadable) {
    stores.Report(kUserProfileFileName, state);
    return kExitFault;
  }
  StoreState before;
  const FileStatus status =
      stores.stores().ChangeProfile({ProfileChange::Kind::kDelete, {}}, &before);
  return stores.Outcome(kUserProfileFileName, status, before);
}

}  // namespace zelvo::verbs
