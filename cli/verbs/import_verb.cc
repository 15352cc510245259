// zelvo import: an exported document applied to the stores, each written
// once under the data folder's lock.
#include <iterator>

#include "cli/verbs/export_document.h"
#include "cli/verbs/progress.h"
#include "cli/verbs/verb.h"
#include "cli/verbs/verb_stores.h"

namespace zelvo::verbs {
namespace {

// The largest document read: an export of a store at its size bound, with
// room for the longer form JSON gives its texts.
constexpr uint64_t kMaxDocumentSize = uint64_t{1} << 30;

class Import {
 public:
  Import(const VerbArguments& arguments, VerbContext& context)
      : context_(context),
        stores_(context, "import", FolderUse::kChange),
        progress_(context.err, context.err_is_terminal, "import"),
        replace_(arguments.Has("--replace")),
        file_(arguments.Operand(0, "-")),
        only_data_(arguments.Has("--data")),
        only_profile_(arguments.Has("--profile")) {}

  int Run() {
    std::string text;
    if (!ReadDocument(&text)) return kExitFault;
    progress_.Step("checking the document");
    DocumentError error;
    if (!ReadExportDocument(text, &document_, &error)) {
      progress_.Finish();
      stores_.Complain() << (file_ == "-" ? "standard input" : file_) << ':' << error.line << ':'
                         << error.column << ": " << error.message << "; nothing was imported\n";
      return kExitFault;
    }
    text = std::string();
    const bool data = document_.has_data && !only_profile_;
    const bool profile =
        document_.profile_member != ExportDocument::Profile::kLeftOut && !only_data_;
    if ((only_data_ && !data) || (only_profile_ && !profile) || (!data && !profile)) {
      progress_.Finish();
      stores_.Complain() << "the document holds no "
                         << (only_data_      ? "data store"
                             : only_profile_ ? "profile"
                                             : "store")
                         << "; nothing was imported\n";
      return kExitNothingThere;
    }
    if (!stores_.Open() || !Writable(data, profile)) return kExitFault;
    if (data && !ImportData()) return kExitFault;
    if (profile && !ImportProfile()) return kExitFault;
    progress_.Finish();
    return kExitSuccess;
  }

 private:
  bool ReadDocument(std::string* text) {
    progress_.Step("reading the document");
    if (file_ == "-") {
      text->assign(std::istreambuf_iterator<char>(context_.in), std::istreambuf_iterator<char>());
      return true;
    }
    FileProblem problem;
    if (context_.platform->ReadUserFile(file_, kMaxDocumentSize, text, &problem)) return true;
    progress_.Finish();
    return stores_.NamedFileFailed(file_, problem);
  }

  // Whether the store files to be written may be: one that is there but
  // cannot be read is never replaced, and nothing is imported then.
  bool Writable(bool data, bool profile) {
    if (data) {
      data_state_ = stores_.stores().ReadData();
      if (data_state_.kind == StoreState::Kind::kUnreadable) {
        return Refuse(kDataStoreFileName, data_state_);
      }
    }
    if (profile) {
      UserProfile stored;
      profile_state_ = stores_.stores().ReadProfile(&stored);
      if (profile_state_.kind == StoreState::Kind::kUnreadable) {
        return Refuse(kUserProfileFileName, profile_state_);
      }
    }
    return true;
  }

  bool Refuse(std::string_view file, const StoreState& state) {
    progress_.Finish();
    stores_.Report(file, state);
    stores_.Complain() << "nothing was imported\n";
    return false;
  }

  bool ImportData() {
    progress_.Step("saving " + std::to_string(document_.data.size()) + " entries");
    DataChange change{replace_ ? DataChange::Kind::kReplace : DataChange::Kind::kAdd,
                      std::move(document_.data)};
    const FileStatus status = stores_.stores().ChangeData(std::move(change), &data_state_);
    if (data_state_.kind == StoreState::Kind::kUnreadable) {
      return Refuse(kDataStoreFileName, data_state_);
    }
    if (status != 0) return Failed(kDataStoreFileName, status);
    TellOfDamage(kDataStoreFileName, data_state_);
    return true;
  }

  bool ImportProfile() {
    progress_.Step("saving the profile");
    FileStatus status = 0;
    if (document_.profile_member == ExportDocument::Profile::kFields) {
      status = stores_.stores().ChangeProfile(
          {replace_ ? ProfileChange::Kind::kReplace : ProfileChange::Kind::kSet, document_.profile},
          &profile_state_);
    } else if (replace_ && profile_state_.kind != StoreState::Kind::kMissing) {
      status = stores_.stores().ChangeProfile({ProfileChange::Kind::kDelete, {}});
    }
    if (status != 0) return Failed(kUserProfileFileName, status);
    TellOfDamage(kUserProfileFileName, profile_state_);
    return true;
  }

  bool Failed(std::string_view file, FileStatus status) {
    progress_.Finish();
    return stores_.SaveFailed(file, status);
  }

  // A damaged store file that the import replaced was kept aside first.
  void TellOfDamage(std::string_view file, const StoreState& state) {
    if (state.kind != StoreState::Kind::kDamaged) return;
    const std::vector<std::string> copies = stores_.stores().DamagedCopies(file);
    progress_.Finish();
    stores_.Complain() << stores_.folder().FilePath(file) << " was damaged (" << state.Problem()
                       << ")";
    if (!copies.empty()) context_.err << "; it is kept as " << copies.back();
    context_.err << '\n';
  }

  VerbContext& context_;
  VerbStores stores_;
  Progress progress_;
  const bool replace_;
  const std::string file_;
  const bool only_data_;
  const bool only_profile_;
  ExportDocument document_;
  StoreState data_state_;
  StoreState profile_state_;
};

}  // namespace

int RunImport(const VerbArguments& arguments, VerbContext& context) {
  return Import(arguments, context).Run();
}

}  // namespace zelvo::verbs
