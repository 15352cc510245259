// zelvo export: the stores as one JSON document.
#include <optional>

#include "cli/verbs/export_document.h"
#include "cli/verbs/key_pattern.h"
#include "cli/verbs/progress.h"
#include "cli/verbs/text_line.h"
#include "cli/verbs/verb.h"
#include "cli/verbs/verb_stores.h"

namespace zelvo::verbs {

int RunExport(const VerbArguments& arguments, VerbContext& context) {
  VerbStores stores(context, "export", FolderUse::kReadOnly);
  Progress progress(context.err, context.err_is_terminal, "export");
  ExportDocument document;
  if (!arguments.Has("--data")) {
    UserProfile profile;
    bool present = false;
    if (!stores.ReadProfile(&profile, &present)) return kExitFault;
    document.profile_member =
        present ? ExportDocument::Profile::kFields : ExportDocument::Profile::kNull;
    document.profile = ProfileFields::Of(profile);
  }
  if (!arguments.Has("--profile")) {
    progress.Step("reading the data store");
    if (!stores.ReadData()) return kExitFault;
    document.has_data = true;
    const DataStore& store = stores.stores().data();
    std::optional<std::u16string> wanted;
    if (const std::string* pattern = arguments.Value("--key")) wanted = TextOfLine(*pattern);
    // Called once this block is left: what it needs goes with it.
    document.each_entry = [&store, wanted](const std::function<void(DataEntry &&)>& write) {
      store.ForEachEntry([&](DataEntry&& entry) {
        if (!wanted || KeyMatches(*wanted, entry.key())) write(std::move(entry));
      });
    };
  }
  progress.Step("writing the document");
  const std::string text = WriteExportDocument(document);
  const std::string file = arguments.Operand(0, "-");
  if (file == "-") {
    context.out << text << std::flush;
    progress.Finish();
    if (context.out) return kExitSuccess;
    stores.Complain() << "cannot write to standard output\n";
    return kExitFault;
  }
  FileProblem problem;
  const bool written = context.platform->WriteUserFile(
      file, text, arguments.Has("--data") ? NewFileAccess::kAsUsual : NewFileAccess::kOwnerOnly,
      &problem);
  progress.Finish();
  if (written) return kExitSuccess;
  stores.NamedFileFailed(file, problem);
  return kExitFault;
}

}  // namespace zelvo::verbs
