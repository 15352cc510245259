// Files that the user names on the command line (an export to write, a
// document to import, a damaged copy to recover). They are the user's own:
// reached by the path as given, links and all, with the user's access.
#pragma once

#include <string>
#include <string_view>

namespace zelvo::verbs {

// Reads the whole file (or pipe, or device); false with the system's reason
// in `*error`.
bool ReadUserFile(const std::string& path, std::string* bytes, std::string* error);

// Writes `bytes` as the file's whole content. A regular file is replaced in
// one step once the new content is durable (a file beside it, then
// renamed), keeping the access of the file it replaces, so that a failure
// leaves the old file whole; anything else (a pipe, a device) is written to
// as it is. False with the system's reason in `*error`.
bool WriteUserFile(const std::string& path, std::string_view bytes, std::string* error);

}  // namespace zelvo::verbs
