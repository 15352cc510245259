#include "cli/verbs/verb_stores.h"

namespace zelvo::verbs {

VerbStores::VerbStores(VerbContext& context, std::string_view verb)
    : context_(context), verb_(verb), stores_(context.platform) {}

std::ostream& VerbStores::Complain() { return context_.err << "zelvo " << verb_ << ": "; }

const Folder* VerbStores::Open() {
  const Folder* opened = folder().Get();
  // The library then looks in the current folder; an administrator's verb
  // never works on whatever lies there.
  if (opened != nullptr && folder().Path().empty()) {
    Complain() << "the machine's common application data folder cannot be had, so there is no "
                  "data folder to work on\n";
    return nullptr;
  }
  if (opened == nullptr) {
    Complain() << "the data folder " << folder().Path()
               << " cannot be used: it is a link, or it cannot be opened\n";
  }
  return opened;
}

bool VerbStores::ReadData() {
  if (Open() == nullptr) return false;
  const StoreState state = stores_.ReadData();
  return state.Usable() || Report(kDataStoreFileName, state);
}

bool VerbStores::ReadProfile(UserProfile* profile, bool* present) {
  if (Open() == nullptr) return false;
  const StoreState state = stores_.ReadProfile(profile);
  *present = state.kind == StoreState::Kind::kSound;
  return state.Usable() || Report(kUserProfileFileName, state);
}

bool VerbStores::Report(std::string_view file, const StoreState& state) {
  Complain() << folder().FilePath(file) << " is " << state.Name() << ": " << state.Problem();
  if (state.kind == StoreState::Kind::kDamaged) {
    context_.err << "; 'zelvo check' and 'zelvo recover' tell more";
  }
  context_.err << '\n';
  return false;
}

bool VerbStores::SaveFailed(std::string_view file, FileStatus status) {
  Complain() << "cannot save " << folder().FilePath(file) << ": " << ResultText(status) << " ("
             << status << "); the file is as it was\n";
  return false;
}

}  // namespace zelvo::verbs
