// zelvo export: the stores as one JSON document.
#include "cli/verbs/export_document.h"
#include "cli/verbs/progress.h"
#include "cli/verbs/user_file.h"
#include "cli/verbs/verb.h"
#include "cli/verbs/verb_stores.h"

namespace zelvo::verbs {

int RunExport(const VerbArguments& arguments, VerbContext& context) {
  VerbStores reader(context, "export");
  Progress progress(context.err, context.err_is_terminal, "export");
  ExportDocument document;
  if (!arguments.Has("--data")) {
    UserProfile profile;
    bool present = false;
    if (!reader.ReadProfile(&profile, &present)) return kExitFault;
    document.profile_member =
        present ? ExportDocument::Profile::kFields : ExportDocument::Profile::kNull;
    document.profile = ProfileFields::Of(profile);
  }
  if (!arguments.Has("--profile")) {
    progress.Step("reading the data store");
    if (!reader.ReadData()) return kExitFault;
    document.has_data = true;
    document.data = reader.stores().data().Entries();
  }
  progress.Step("writing the document");
  const std::string text = WriteExportDocument(document);
  const std::string file = arguments.Operand(0, "-");
  std::string error;
  if (file == "-") {
    context.out << text << std::flush;
    if (!context.out) error = "cannot write to standard output";
  } else if (!WriteUserFile(
                 file, text,
                 arguments.Has("--data") ? NewFileAccess::kAsUsual : NewFileAccess::kOwnerOnly,
                 &error)) {
    error = "cannot write " + file + ": " + error;
  }
  progress.Finish();
  if (error.empty()) return kExitSuccess;
  reader.Complain() << error << '\n';
  return kExitFault;
}

}  // namespace zelvo::verbs
