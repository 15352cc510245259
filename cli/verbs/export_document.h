// The document of zelvo export and zelvo import: one JSON object
//   {"format": "zelvo-export", "version": 1,
//    "profile": {"firstname": T, "lastname": T, "email": T,
//                "country_id": N, "optin": B, "member_id": T} or null,
//    "data": [{"key": T, "values": [T, ...]}, ...]}
// where each T is a text in the form of json_text.h. Either store's member
// may be left out, and a profile object may hold only some fields.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/stores.h"

namespace zelvo::verbs {

inline constexpr char kExportFormat[] = "zelvo-export";
inline constexpr int kExportVersion = 1;

struct ExportDocument {
  // The "profile" member: left out, null, or an object.
  enum class Profile { kLeftOut, kNull, kFields };
  Profile profile_member = Profile::kLeftOut;
  ProfileFields profile;
  // The "data" member, with the entries in the order written: those of
  // `data`, or, where it is set, those that `each_entry` hands over one at a
  // time (so that a large store is written without a copy of it whole).
  bool has_data = false;
  std::vector<DataEntry> data;
  std::function<void(const std::function<void(DataEntry&&)>&)> each_entry;
};

// The document's text: one entry a line, ending in a line end.
std::string WriteExportDocument(const ExportDocument& document);

struct DocumentError {
  size_t line = 1;
  size_t column = 1;
  std::string message;
};

// Reads and checks a whole document in one pass: false, with where and why
// in `*error`, when it is not JSON or not such a document. The fault told
// is a fault of the JSON itself, else of "format" (a document of another
// kind would mislead with any other fault), else a missing "version", else
// the first fault in the document.
bool ReadExportDocument(std::string_view text, ExportDocument* document, DocumentError* error);

}  // namespace zelvo::verbs
