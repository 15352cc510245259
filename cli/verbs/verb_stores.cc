#include "cli/verbs/verb_stores.h"

#include "cli/verbs/text_line.h"

namespace zelvo::verbs {

VerbStores::VerbStores(VerbContext& context, std::string_view verb, FolderUse use)
    : context_(context), verb_(verb), stores_(context.platform, use) {}

std::ostream& VerbStores::Complain() { return context_.err << "zelvo " << verb_ << ": "; }

namespace {

std::string_view FaultText(FileError error) {
  switch (error) {
    case FileError::kMissing:
      return "does not exist";
    case FileError::kNotAFile:
      return "is a link or no folder, and no link is followed where other users may write";
    case FileError::kUnavailable:
      return "cannot be opened: access is refused, or an I/O error";
    default:
      return "cannot be opened";
  }
}

}  // namespace

bool VerbStores::Open() {
  const Folder* opened = folder().Get();
  // The library then looks in the current folder; an administrator's verb
  // never works on whatever lies there.
  if (opened != nullptr && folder().Path().empty()) {
    const std::string& base = folder().fault().path;
    Complain() << "the machine's common application data folder "
               << (base.empty() ? "" : FileNameLine(base) + " ")
               << "cannot be had (missing and cannot be made, or no folder), so there is no "
                  "data folder to work on\n";
    return false;
  }
  if (opened != nullptr || folder().NotMadeYet()) return true;
  const FolderFault& fault = folder().fault();
  Complain() << "the data folder " << FileNameLine(folder().Path())
             << " cannot be used: " << FileNameLine(fault.path) << ' ' << FaultText(fault.error)
             << '\n';
  return false;
}

bool VerbStores::ReadData() {
  if (!Open()) return false;
  const StoreState state = stores_.ReadData();
  return state.Usable() || Report(kDataStoreFileName, state);
}

bool VerbStores::ReadProfile(UserProfile* profile, bool* present) {
  if (!Open()) return false;
  const StoreState state = stores_.ReadProfile(profile);
  *present = state.kind == StoreState::Kind::kSound;
  return state.Usable() || Report(kUserProfileFileName, state);
}

bool VerbStores::ReadNamedFile(const std::string& path, uint64_t max_bytes, std::string* bytes) {
  FileProblem problem;
  return context_.platform->ReadUserFile(path, max_bytes, bytes, &problem) ||
         NamedFileFailed(path, problem);
}

bool VerbStores::NamedFileFailed(const std::string& path, const FileProblem& problem) {
  Complain() << "cannot " << problem.action << ' ' << FileNameLine(path) << ": " << problem.reason
             << '\n';
  return false;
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

int VerbStores::Outcome(std::string_view file, FileStatus status, const StoreState& before) {
  if (before.kind == StoreState::Kind::kUnreadable) {
    Report(file, before);
  } else if (status != 0) {
    SaveFailed(file, status);
  }
  return status == 0 ? kExitSuccess : kExitFault;
}

}  // namespace zelvo::verbs
