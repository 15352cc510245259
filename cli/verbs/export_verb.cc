// zelvo export: the stores as one JSON document.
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
    document.data = stores.stores().data().Entries();
    if (const std::string* pattern = arguments.Value("--key")) {
      const std::u16string wanted = TextOfLine(*pattern);
      std::erase_if(document.data,
                    [&](const DataEntry& entry) { return !KeyMatches(wanted, entry.key()); });
    }
  }
  progress.Step("writing the document");
  const std::string text = WriteExportDocument(document);
  const std::string file = arguments.Operand(0, "-");
  std::string error;
  FileProblem problem;
  if (file == "-") {
    context.out << text << std::flush;
    if (!context.out) error = "cannot write to standard output";
  } else if (!context.platform->WriteUserFile(
                 file, text,
                 arguments.Has("--data") ? NewFileAccess::kAsUsual : NewFileAccess::kOwnerOnly,
                 &problem)) {
    error = "cannot " + problem.action + ' ' + file + ": " + problem.reason;
  }
  progress.Finish();
  if (error.empty()) return kExitSuccess;
  stores.Complain() << error << '\n';
  return kExitFault;
}

}  // namespace zelvo::verbs
