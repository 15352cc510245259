// Feeds arbitrary text to the reader of zelvo import's documents, which may
// come from anywhere. Nothing may crash or read out of bounds; a document
// it takes writes out as one it takes again, holding the same.
#include <cstdlib>
#include <string_view>

#include "cli/verbs/export_document.h"

namespace {

void Check(bool condition) {
  if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace zelvo::verbs;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  ExportDocument document;
  DocumentError error;
  if (!ReadExportDocument(text, &document, &error)) {
    Check(error.line >= 1 && error.column >= 1 && !error.message.empty());
    return 0;
  }
  const std::string written = WriteExportDocument(document);
  ExportDocument again;
  Check(ReadExportDocument(written, &again, &error));
  Check(WriteExportDocument(again) == written);
  return 0;
}
