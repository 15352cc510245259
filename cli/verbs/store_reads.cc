#include "cli/verbs/store_reads.h"

#include "engine/result_code.h"

namespace zelvo::verbs {

StoreReader::StoreReader(VerbContext& context, std::string_view verb)
    : context_(context), verb_(verb), folder_(context.platform) {}

std::ostream& StoreReader::Complain() { return context_.err << "zelvo " << verb_ << ": "; }

const Folder* StoreReader::Open() {
  const Folder* folder = folder_.Get();
  // The library then looks in the current folder; an administrator's verb
  // never works on whatever lies there.
  if (folder != nullptr && folder_.Path().empty()) {
    Complain() << "the machine's common application data folder cannot be had, so there is no "
                  "data folder to work on\n";
    return nullptr;
  }
  if (folder == nullptr) {
    Complain() << "the data folder " << folder_.Path()
               << " cannot be used: it is a link, or it cannot be opened\n";
  }
  return folder;
}

StoreState StoreReader::LoadData(DataStore* store) {
  StoreFileRead read;
  store->Load(&read);
  return StoreState::Of(read);
}

StoreState StoreReader::LoadProfile(UserProfile* profile) {
  StoreFileRead read;
  profile->Load(context_.platform, folder_.Get(), &read);
  return StoreState::Of(read);
}

bool StoreReader::ReadData(DataStore* store) {
  if (Open() == nullptr) return false;
  const StoreState state = LoadData(store);
  return state.Usable() || Report(kDataStoreFileName, state);
}

bool StoreReader::ReadProfile(UserProfile* profile, bool* present) {
  if (Open() == nullptr) return false;
  const StoreState state = LoadProfile(profile);
  *present = state.kind == StoreState::Kind::kSound;
  return state.Usable() || Report(kUserProfileFileName, state);
}

bool StoreReader::Report(std::string_view file, const StoreState& state) {
  Complain() << folder_.FilePath(file) << " is " << state.Name() << ": " << state.Problem();
  if (state.kind == StoreState::Kind::kDamaged) {
    context_.err << "; 'zelvo check' and 'zelvo recover' tell more";
  }
  context_.err << '\n';
  return false;
}

bool StoreReader::SaveFailed(std::string_view file, FileStatus status) {
  Complain() << "cannot save " << folder_.FilePath(file) << ": " << ResultText(status) << " ("
             << status << "); the file is as it was\n";
  return false;
}

}  // namespace zelvo::verbs
