// Files that the user names on the command line (an export to write, a
// document to import, a damaged copy to recover). They are the user's own:
// reached by the path as given, links and all, with the user's access.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace zelvo::verbs {

// Reads the whole file (or pipe, or device), of at most `max_bytes`; false
// with the reason in `*error`. A regular file with more than one name is not
// read: in a folder that others may write (the data folder) it may be a
// second name of anybody's file.
bool ReadUserFile(const std::string& path, uint64_t max_bytes, std::string* bytes,
                  std::string* error);

// The reasons ReadUserFile gives of its own.
std::string TooLargeReason(uint64_t max_bytes);
inline constexpr char kMoreThanOneNameReason[] =
    "it has more than one name (a hard link); copy it and name the copy";

// Whom a new file is open to.
enum class NewFileAccess {
  kAsUsual,    // as the shell's redirection would make it (the umask)
  kOwnerOnly,  // private content, such as the user profile (Linux: mode 0600)
};

// Writes `bytes` as the file's whole content. A regular file is replaced in
// one step once the new content is durable (a file beside it, then
// renamed), keeping the access of the file it replaces, so that a failure
// leaves the old file whole; a new file gets `access` (on Windows the
// folder's inherited access, always); anything else (a pipe, a device) is
// written to as it is. False with the system's reason in `*error`.
bool WriteUserFile(const std::string& path, std::string_view bytes, NewFileAccess access,
                   std::string* error);

}  // namespace zelvo::verbs
